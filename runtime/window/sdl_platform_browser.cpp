// The window in a web page: the page's canvas holds the logical display
// pixel for pixel, and the page enlarges it by a whole number of device
// pixels with nearest-neighbour sampling, centred on black, following the
// browser window's size. Waiting gives control back to the browser until
// its next animation frame (the program is built with ASYNCIFY, so a wait is
// a plain call that returns when the frame comes).
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/window/sdl_platform.h"

namespace rt::platform {
namespace {

// The page's viewport in device pixels.
EM_JS(int, viewportWidth, (), { return Math.max(1, Math.floor(window.innerWidth * window.devicePixelRatio)); });
EM_JS(int, viewportHeight, (), { return Math.max(1, Math.floor(window.innerHeight * window.devicePixelRatio)); });

// Places the canvas at (x, y) with size w x h in device pixels.
EM_JS(void, placeCanvas, (int x, int y, int w, int h), {
  var canvas = Module['canvas'];
  var ratio = window.devicePixelRatio;
  canvas.style.position = 'absolute';
  canvas.style.left = (x / ratio) + 'px';
  canvas.style.top = (y / ratio) + 'px';
  canvas.style.width = (w / ratio) + 'px';
  canvas.style.height = (h / ratio) + 'px';
});

// Until the browser's next animation frame. A hidden page gets none: there
// a timer (which the browser slows down) ends the wait instead, and a page
// hidden while waiting stops waiting.
EM_ASYNC_JS(void, nextAnimationFrame, (int timeoutMs), {
  await new Promise(function(resolve) {
    if (document.hidden) {
      setTimeout(resolve, Math.max(timeoutMs, 100));
      return;
    }
    var done = false;
    function finish() {
      if (done) return;
      done = true;
      document.removeEventListener('visibilitychange', finish);
      resolve();
    }
    requestAnimationFrame(finish);
    document.addEventListener('visibilitychange', finish);
  });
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
// memory grew or the frame moved).
EM_JS(void, putFrame, (const void* pixels, int width, int height), {
  var image = Module['korvanthImage'];
  if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== pixels || image.width !== width ||
      image.height !== height) {
    image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    Module['korvanthImage'] = image;
  }
  Module['korvanthContext'].putImageData(image, 0, 0);
});

EM_JS(void, tellPageEnded, (int status), {
  if (Module['onGameEnded']) Module['onGameEnded'](status);
});

DisplayLayout shown;  // the logical display and where the canvas stands now
std::vector<std::uint32_t> rgba;  // the frame as the canvas takes it
int placedWidth = 0, placedHeight = 0;

// Follows the viewport: the same logical display, placed anew when the
// browser window (or its full screen) changes size.
void followViewport() {
  const int w = viewportWidth(), h = viewportHeight();
  if (w == placedWidth && h == placedHeight) return;
  placedWidth = w;
  placedHeight = h;
  shown.placement = placeFrame(w, h, shown.width, shown.height);
  const Rect& d = shown.placement.dest;
  placeCanvas(d.x, d.y, d.w, d.h);
}

}  // namespace

void prepare() {
  // Our waits give control back to the browser; SDL need not do it again
  // after every frame.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
}

void holdCloseSignals() {}  // a page gets no signals

void close(Screen& s) {
  if (s.window) SDL_DestroyWindow(s.window);
  SDL_Quit();
  s = {};
}

Screen open(const char* title, std::string& error) {
  Screen s;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return s;
  }
  // The logical display for the viewport at start; later sizes only move
  // and enlarge the canvas.
  s.layout = layoutForScreen(viewportWidth(), viewportHeight());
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
  placedWidth = placedHeight = 0;
  followViewport();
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
  placedWidth = placedHeight = 0;
  followViewport();
  return true;
}

void present(Screen&, const FrameBuffer& frame) {
  // The canvas takes red, green, blue and alpha bytes in memory order: the
  // frame's 0x00RRGGBB with red and blue changing places, fully opaque.
  rgba.resize(frame.pixels.size());
  const std::uint32_t* from = frame.pixels.data();
  std::uint32_t* to = rgba.data();
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    const std::uint32_t p = from[i];
    to[i] = 0xFF000000u | (p & 0x00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
  }
  putFrame(rgba.data(), frame.width, frame.height);
}

void outputSize(const Screen& s, int& width, int& height) { SDL_GetWindowSize(s.window, &width, &height); }

void renderDeviceReset(Screen&) {}

bool pacesFrames() { return true; }

void wait(int timeoutMs) {
  nextAnimationFrame(timeoutMs);
  followViewport();
}

bool closeRequested() { return false; }

bool drawableFits(const Screen&) { return true; }

bool setFullScreen(const Screen&, bool) { return toggleDocumentFullScreen() != 0; }

void ended(int status) { tellPageEnded(status); }

}  // namespace rt::platform
