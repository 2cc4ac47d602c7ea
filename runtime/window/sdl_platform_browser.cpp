// The window in a web page: the page's canvas holds the logical display
// (or, at a scale that is not whole, the display enlarged by a whole number)
// and the browser brings it to the shown size, following the browser
// window's size and zoom; which display and where it stands on a desktop, on a small page and
// on a touch screen is runtime/forms/page_display.h. Waiting gives control
// back to the browser until its next animation frame (the functions on a
// wait's path are built with ASYNCIFY, so a wait is a plain call that
// returns when the frame comes). The page's touch controls come in as a
// gamepad of their own.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runtime/forms/page_display.h"
#include "runtime/window/sdl_platform.h"

namespace rt::platform {
namespace {

// The page as the game sees it: the viewport and the device pixel ratio,
// the safe-area insets (read from an invisible element padded by them), the
// screen, and whether a touch screen is the main pointer.
EM_JS(void, readPageView, (double* out), {
  var probe = Module['korvanthInsets'];
  if (!probe) {
    probe = document.createElement('div');
    probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
      'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) ' +
      'env(safe-area-inset-left,0px)';
    document.body.appendChild(probe);
    Module['korvanthInsets'] = probe;
  }
  var inset = getComputedStyle(probe);
  var touch = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  var values = [window.innerWidth, window.innerHeight, window.devicePixelRatio || 1,
    parseFloat(inset.paddingTop) || 0, parseFloat(inset.paddingRight) || 0, parseFloat(inset.paddingBottom) || 0,
    parseFloat(inset.paddingLeft) || 0, screen.width || 0, screen.height || 0, touch ? 1 : 0];
  for (var i = 0; i < values.length; i++) HEAPF64[(out >> 3) + i] = values[i];
});

// Places the canvas at (x, y) with size w x h in device pixels (fixed, so
// it never widens the page's layout), and tells the page where the game now
// stands, in CSS pixels, and the logical display's size. Sharp scaling: at
// a whole scale (`whole`) the canvas holds the logical display and the
// browser enlarges it with nearest-neighbour sampling; otherwise it holds
// the display enlarged `enlarge` times with nearest-neighbour sampling
// (putFrame), which the browser brings to size with linear filtering.
EM_JS(void, placeCanvas, (int x, int y, int w, int h, int width, int height, int enlarge, int whole), {
  var canvas = Module['canvas'];
  var ratio = window.devicePixelRatio;
  var k = whole ? 1 : enlarge;
  Module['korvanthEnlarge'] = k;
  if (canvas.width !== width * k || canvas.height !== height * k) {
    canvas.width = width * k;
    canvas.height = height * k;
    var context = Module['korvanthContext'];
    if (context) {
      context.imageSmoothingEnabled = false;
      // The last frame again: a canvas made larger or smaller is cleared.
      var small = Module['korvanthSmall'], image = Module['korvanthImage'];
      if (k > 1 && small) context.drawImage(small, 0, 0, canvas.width, canvas.height);
      else if (k === 1 && image && image.data.buffer === HEAPU8.buffer) context.putImageData(image, 0, 0);
    }
  }
  canvas.style.imageRendering = whole ? 'pixelated' : 'auto';
  canvas.style.position = 'fixed';
  canvas.style.left = (x / ratio) + 'px';
  canvas.style.top = (y / ratio) + 'px';
  canvas.style.width = (w / ratio) + 'px';
  canvas.style.height = (h / ratio) + 'px';
  window.dispatchEvent(new CustomEvent('korvanthplaced', {detail: {
    x: x / ratio, y: y / ratio, w: w / ratio, h: h / ratio, width: width, height: height}}));
});

// Notes when the page's place may have changed: the browser window resized
// (full screen and a device turning included) or its zoom changed (the
// ratio of device to CSS pixels: a media query on the ratio now, made again
// at every change). takeViewChange() says whether one came since it asked.
EM_JS(void, watchView, (int on), {
  if (Module['korvanthOnView']) {
    window.removeEventListener('resize', Module['korvanthOnView']);
    if (Module['korvanthRatioQuery']) Module['korvanthRatioQuery'].removeEventListener('change', Module['korvanthOnRatio']);
    Module['korvanthOnView'] = null;
  }
  if (!on) return;
  Module['korvanthViewChanged'] = 1;
  Module['korvanthOnView'] = function() { Module['korvanthViewChanged'] = 1; };
  window.addEventListener('resize', Module['korvanthOnView']);
  Module['korvanthOnRatio'] = function() {
    Module['korvanthViewChanged'] = 1;
    if (Module['korvanthRatioQuery']) Module['korvanthRatioQuery'].removeEventListener('change', Module['korvanthOnRatio']);
    Module['korvanthRatioQuery'] = null;
    if (!window.matchMedia) return;
    Module['korvanthRatioQuery'] = window.matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
    Module['korvanthRatioQuery'].addEventListener('change', Module['korvanthOnRatio']);
  };
  Module['korvanthOnRatio']();
});
EM_JS(int, takeViewChange, (), {
  var changed = Module['korvanthViewChanged'] ? 1 : 0;
  Module['korvanthViewChanged'] = 0;
  return changed;
});

// Wakes a waiting game when the page is hidden or shown: installed once a
// game, taken away when it ends.
EM_JS(void, watchVisibility, (int on), {
  if (on) {
    Module['korvanthWake'] = null;
    Module['korvanthOnVisibility'] = function() {
      var wake = Module['korvanthWake'];
      Module['korvanthWake'] = null;
      if (wake) wake();
    };
    document.addEventListener('visibilitychange', Module['korvanthOnVisibility']);
  } else if (Module['korvanthOnVisibility']) {
    document.removeEventListener('visibilitychange', Module['korvanthOnVisibility']);
    Module['korvanthOnVisibility'] = null;
  }
});

// Until the browser's next animation frame: 0. A hidden page gets no frames
// and its game stands still: from the moment it is hidden (in the middle of
// a wait too) nothing runs until it shows again, then 1.
EM_ASYNC_JS(int, nextAnimationFrame, (), {
  if (!document.hidden) {
    await new Promise(function(resolve) {
      Module['korvanthWake'] = resolve;
      requestAnimationFrame(function() {
        if (Module['korvanthWake'] !== resolve) return;
        Module['korvanthWake'] = null;
        resolve();
      });
    });
    if (!document.hidden) return 0;
  }
  while (document.hidden) {
    await new Promise(function(resolve) { Module['korvanthWake'] = resolve; });
  }
  return 1;
});

// The browser's full screen for the whole page (the canvas keeps its place
// in it); a key press just before counts as the user's gesture it needs.
EM_JS(int, toggleDocumentFullScreen, (), {
  try {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      document.documentElement.requestFullscreen().catch(function() {});
    }
    return 1;
  } catch (e) {
    return 0;
  }
});

// The canvas's 2D context, made once (false when there is none).
EM_JS(int, canvasTakesFrames, (), {
  if (!Module['korvanthContext']) Module['korvanthContext'] = Module['canvas'].getContext('2d', {alpha: false});
  return Module['korvanthContext'] ? 1 : 0;
});

// Puts a frame of red, green, blue, alpha bytes into the canvas, read in
// place from the program's memory (the view on it made again only when the
// memory grew or the frame moved or changed size), and tells the page
// (onFrame) the frame's time on the game's clock.
EM_JS(void, putFrame, (const void* pixels, int width, int height, double frameMs), {
  var image = Module['korvanthImage'];
  if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== pixels || image.width !== width ||
      image.height !== height) {
    image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    Module['korvanthImage'] = image;
  }
  var k = Module['korvanthEnlarge'] || 1;
  if (k > 1) {
    // Enlarged by k with nearest-neighbour sampling, from a canvas off the page.
    var small = Module['korvanthSmall'];
    if (!small || small.width !== width || small.height !== height) {
      small = document.createElement('canvas');
      small.width = width;
      small.height = height;
      Module['korvanthSmall'] = small;
    }
    small.getContext('2d', {alpha: false}).putImageData(image, 0, 0);
    var context = Module['korvanthContext'];
    context.imageSmoothingEnabled = false;
    context.drawImage(small, 0, 0, width * k, height * k);
  } else {
    Module['korvanthContext'].putImageData(image, 0, 0);
  }
  if (Module['onFrame']) Module['onFrame'](frameMs);
});

// Tells the page (a korvanthshown event) the form shown now, by name, and
// whether the Back button's control can be clicked.
EM_JS(void, tellPageShown, (const char* form, int back), {
  var name = String();
  for (var p = form; HEAPU8[p]; p++) name += String.fromCharCode(HEAPU8[p]);
  window.dispatchEvent(new CustomEvent('korvanthshown', {detail: {form: name, back: back !== 0}}));
});

EM_JS(void, tellPageEnded, (int status), {
  if (Module['onGameEnded']) Module['onGameEnded'](status);
});

DisplayLayout shown;  // the logical display and where the canvas stands now
bool placeWanted = true;  // placed again at the next frame whatever changed

bool touchPage = false;  // laid out for a touch screen, for the whole run

PageView pageView() {
  double v[10] = {};
  readPageView(v);
  return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9] != 0};
}

// Follows the viewport: the same logical display, placed anew by the same
// rule when the browser window (or its full screen) changes size, the
// device turns or the browser's zoom changes (the device pixels may stay
// while the CSS pixels do not).
void followViewport() {
  if (!takeViewChange() && !placeWanted) return;
  placeWanted = false;
  PageView view = pageView();
  view.touch = touchPage;
  shown.placement = placeOnPage(view, shown.width, shown.height).at;
  const Rect& d = shown.placement.dest;
  placeCanvas(d.x, d.y, d.w, d.h, shown.width, shown.height, shown.placement.enlarge, shown.placement.whole());
}

// The page's touch controls, as they reach the game: the buttons of a
// gamepad, so that a held control repeats as a held gamepad button does.
// Back is the gamepad's Back button (the control WindowOptions names); Click a
// click in the middle of the display (a tap anywhere where a click anywhere counts).
enum TouchControl {
  kTouchUp, kTouchDown, kTouchLeft, kTouchRight, kTouchFire, kTouchHyperspace, kTouchPause, kTouchBack, kTouchClick
};
// Their pad's id, which no gamepad SDL opens ever has.
constexpr SDL_JoystickID kTouchPad = -2;

}  // namespace

void prepare() {
  // Our waits give control back to the browser; SDL need not do it again
  // after every frame.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
  // (SDL hears keys on the window, as it does unless told otherwise: past
  // the page's own listener on the document, which keeps the keys the game
  // does not use from it.)
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
}

void holdCloseSignals() {}  // a page gets no signals

void close(Screen& s) {
  watchVisibility(0);
  watchView(0);
  if (s.window) SDL_DestroyWindow(s.window);
  SDL_Quit();
  s = {};
}

Screen open(const char* title, Size least, std::string& error) {
  Screen s;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return s;
  }
  // The logical display for the page at start; later sizes only move and
  // enlarge the canvas.
  const PageView view = pageView();
  touchPage = view.touch;
  s.layout = layoutForPage(view, least);
  // No renderer: frames go straight into the canvas's own pixels.
  s.window = SDL_CreateWindow(title, 0, 0, s.layout.width, s.layout.height, 0);
  if (!s.window) {
    error = SDL_GetError();
    close(s);
    return s;
  }
  if (!canvasTakesFrames()) {
    error = "the canvas has no 2D context";
    close(s);
    return s;
  }
  shown = s.layout;
  placeWanted = true;
  watchView(1);
  followViewport();
  watchVisibility(1);
  return s;
}

bool resize(Screen& s, int widthPixels, int heightPixels, std::string& error) {
  SDL_SetWindowSize(s.window, widthPixels, heightPixels);
  if (!canvasTakesFrames()) {
    error = "the canvas has no 2D context";
    return false;
  }
  s.layout.width = shown.width = widthPixels;
  s.layout.height = shown.height = heightPixels;
  placeWanted = true;
  followViewport();
  return true;
}

void present(Screen&, const FrameBuffer& frame, std::int64_t frameMs) {
  // The frame's pixels are the canvas's own bytes (frame_buffer.h).
  putFrame(frame.pixels.data(), frame.width, frame.height, static_cast<double>(frameMs));
}

void outputSize(const Screen& s, int& width, int& height) { SDL_GetWindowSize(s.window, &width, &height); }

void renderDeviceReset(Screen&) {}

bool pacesFrames() { return true; }

bool wait(int) {
  const bool stoodStill = nextAnimationFrame() != 0;
  followViewport();
  return stoodStill;
}

bool closeRequested() { return false; }

bool drawableFits(const Screen&) { return true; }

bool setFullScreen(const Screen&, bool) { return toggleDocumentFullScreen() != 0; }

void formShown(const std::string& form, bool backReachable) { tellPageShown(form.c_str(), backReachable ? 1 : 0); }

void ended(int status) { tellPageEnded(status); }

}  // namespace rt::platform

// Called by the page: a touch control pressed (down 1) or let go (0).
extern "C" EMSCRIPTEN_KEEPALIVE void korvanthTouchControl(int control, int down) {
  using namespace rt::platform;
  static constexpr SDL_GameControllerButton kButtons[] = {
      SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
      SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_X,
      SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK};
  if (control == kTouchClick) {
    // The window's points are the display's pixels: its middle.
    if (!down) return;
    SDL_Event e{};
    e.button.timestamp = SDL_GetTicks();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    e.button.x = shown.width / 2;
    e.button.y = shown.height / 2;
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    return;
  }
  if (control < kTouchUp || control > kTouchBack) return;
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = kTouchPad;
  e.cbutton.button = static_cast<Uint8>(kButtons[control]);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}
