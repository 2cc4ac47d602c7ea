// The page's bridge: all the JavaScript the window calls in a web page
// (linked with --js-library; the C++ side declares each function extern "C"
// in page_bridge.h and calls it by name), and what the page's own scripts
// find on the module it made:
//   Module.onFrame(ms)          the page's: a frame was shown, at ms on the game's clock
//   Module.onPlaced(place)      the page's: the game now stands at place.x, .y, .w, .h
//                               (CSS pixels) and is place.width x place.height logical pixels;
//                               place.clear names the rectangles of the logical display
//                               (x, y, w, h) the page's own controls keep clear of
//   Module.onShown(shown)       the page's: the form shown now is shown.form (its name),
//                               and shown.back whether the Back button's control can be clicked
//   Module.onGameEnded(status)  the page's: the game has ended, 0 when it ended well
//   Module.onGameKeys(names)    the page's: the keys the game takes, by their names in the
//                               browser's key events (KeyboardEvent.key), for the page to let through
//   Module.toggleFullScreen()   the page's: full screen on or off, false when refused at once
//   Module.onRecording(what, text)  the page's: the game's recording grows by a line
//                               (what 'line', text the line with its newline), is whole
//                               ('finished', text the state its replay ends on) or stops
//                               incomplete ('stopped', text why)
//   Module.touchControl(name, down)  the bridge's: a touch control pressed or let go,
//                               by a name of Module.touchControls (the window tells them)
// The bridge knows no game: it places a canvas, puts frames into it (sharply:
// enlarged by a whole number, brought to size by the browser), follows the
// browser's size and zoom, waits for its animation frames and passes touches
// on.
mergeInto(LibraryManager.library, {
  $korvanthBridge: {
    controls: {},  // touch controls by name: the window's ids for them
    clear: {},     // the rectangles the page's controls keep clear of, by name
    wake: null,    // resolves the wait in progress, if any
    onVisibility: null,
    insets: null,  // an invisible element padded by the safe-area insets
    context: null,
    image: null,   // the frame's pixels in the program's memory
    enlarge: 1,    // the whole number the canvas holds the frame enlarged by
    small: null,   // a canvas off the page holding the frame itself, when enlarged
    viewChanged: 0,    // the page's place may have changed since asked
    onView: null,
    onRatio: null,
    ratioQuery: null,  // a media query on the device pixel ratio of now
  },
  $korvanthBridge__postset:
    "Module['touchControls'] = korvanthBridge.controls;\n" +
    "Module['touchControl'] = function(name, down) {\n" +
    "  var id = korvanthBridge.controls[name];\n" +
    "  if (id !== undefined) Module['_korvanthTouchControl'](id, down ? 1 : 0);\n" +
    "};\n",

  // A touch control the page may press, by name, and the id it reaches the
  // window with.
  korvanthPageTouchControl__deps: ['$korvanthBridge'],
  korvanthPageTouchControl: function(name, id) {
    korvanthBridge.controls[UTF8ToString(name)] = id;
  },

  // The page as the window sees it, ten numbers into `out`: the viewport
  // and the device pixel ratio, the safe-area insets (top, right, bottom,
  // left), the screen, and whether a touch screen is the main pointer.
  korvanthPageView__deps: ['$korvanthBridge'],
  korvanthPageView: function(out) {
    var probe = korvanthBridge.insets;
    if (!probe) {
      probe = document.createElement('div');
      probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) ' +
        'env(safe-area-inset-left,0px)';
      document.body.appendChild(probe);
      korvanthBridge.insets = probe;
    }
    var inset = getComputedStyle(probe);
    var touch = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    var values = [window.innerWidth, window.innerHeight, window.devicePixelRatio || 1,
      parseFloat(inset.paddingTop) || 0, parseFloat(inset.paddingRight) || 0, parseFloat(inset.paddingBottom) || 0,
      parseFloat(inset.paddingLeft) || 0, screen.width || 0, screen.height || 0, touch ? 1 : 0];
    for (var i = 0; i < values.length; i++) HEAPF64[(out >> 3) + i] = values[i];
  },

  // The rectangles the page's own controls keep clear of, handed on with
  // every place; given before the canvas is first placed.
  korvanthPageKeepClear__deps: ['$korvanthBridge'],
  korvanthPageKeepClear: function(json) {
    korvanthBridge.clear = JSON.parse(UTF8ToString(json));
  },

  // Places the canvas at (x, y) with size w x h in device pixels (fixed, so
  // it never widens the page's layout), and tells the page where the game
  // now stands (onPlaced), in CSS pixels, and the logical display's size
  // (width x height). Sharp scaling: at a whole scale (`whole`) the canvas
  // holds the logical display and the browser enlarges it with
  // nearest-neighbour sampling; otherwise it holds the display enlarged
  // `enlarge` times with nearest-neighbour sampling (korvanthPagePutFrame),
  // which the browser brings to size with linear filtering.
  korvanthPagePlaceCanvas__deps: ['$korvanthBridge'],
  korvanthPagePlaceCanvas: function(x, y, w, h, width, height, enlarge, whole) {
    var canvas = Module['canvas'];
    var ratio = window.devicePixelRatio;
    var k = whole ? 1 : enlarge;
    korvanthBridge.enlarge = k;
    if (canvas.width !== width * k || canvas.height !== height * k) {
      // A canvas made another size is cleared: the last frame put in again
      // (from the program's memory only while the view on it still holds).
      canvas.width = width * k;
      canvas.height = height * k;
      var context = korvanthBridge.context;
      if (context) {
        context.imageSmoothingEnabled = false;
        var small = korvanthBridge.small, image = korvanthBridge.image;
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
    if (Module['onPlaced']) {
      Module['onPlaced']({x: x / ratio, y: y / ratio, w: w / ratio, h: h / ratio, width: width, height: height,
                          clear: korvanthBridge.clear});
    }
  },

  // Notes when the page's place may have changed: the browser window resized
  // (full screen and a device turning included) or its zoom changed (the
  // ratio of device to CSS pixels: a media query on the ratio of now, made
  // again at every change). Installed once a game opens (on 1), taken away
  // when it closes (0); the first place is always wanted.
  korvanthPageWatchView__deps: ['$korvanthBridge'],
  korvanthPageWatchView: function(on) {
    if (korvanthBridge.onView) {
      window.removeEventListener('resize', korvanthBridge.onView);
      if (korvanthBridge.ratioQuery) korvanthBridge.ratioQuery.removeEventListener('change', korvanthBridge.onRatio);
      korvanthBridge.ratioQuery = null;
      korvanthBridge.onView = null;
    }
    if (!on) return;
    korvanthBridge.viewChanged = 1;
    korvanthBridge.onView = function() { korvanthBridge.viewChanged = 1; };
    window.addEventListener('resize', korvanthBridge.onView);
    korvanthBridge.onRatio = function() {
      korvanthBridge.viewChanged = 1;
      if (korvanthBridge.ratioQuery) korvanthBridge.ratioQuery.removeEventListener('change', korvanthBridge.onRatio);
      korvanthBridge.ratioQuery = null;
      if (!window.matchMedia) return;
      korvanthBridge.ratioQuery = window.matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
      korvanthBridge.ratioQuery.addEventListener('change', korvanthBridge.onRatio);
    };
    korvanthBridge.onRatio();
  },

  // Whether the page's place may have changed since the last time asked: 1 or 0.
  korvanthPageTakeViewChange__deps: ['$korvanthBridge'],
  korvanthPageTakeViewChange: function() {
    var changed = korvanthBridge.viewChanged ? 1 : 0;
    korvanthBridge.viewChanged = 0;
    return changed;
  },

  // Wakes a waiting game when the page is hidden or shown: installed once a
  // game opens (on 1), taken away when it closes (0).
  korvanthPageWatchVisibility__deps: ['$korvanthBridge'],
  korvanthPageWatchVisibility: function(on) {
    if (on) {
      korvanthBridge.wake = null;
      korvanthBridge.onVisibility = function() {
        var wake = korvanthBridge.wake;
        korvanthBridge.wake = null;
        if (wake) wake();
      };
      document.addEventListener('visibilitychange', korvanthBridge.onVisibility);
    } else if (korvanthBridge.onVisibility) {
      document.removeEventListener('visibilitychange', korvanthBridge.onVisibility);
      korvanthBridge.onVisibility = null;
    }
  },

  // Until the browser's next animation frame: 0. A hidden page gets no
  // frames and its game stands still: from the moment it is hidden (in the
  // middle of a wait too) nothing runs until it shows again, then 1. The
  // game's stack is put aside meanwhile (ASYNCIFY: this is one of the
  // imports that may do so, see CMakeLists.txt).
  korvanthPageNextAnimationFrame__deps: ['$korvanthBridge'],
  korvanthPageNextAnimationFrame: function() {
    return Asyncify.handleAsync(async function() {
      if (!document.hidden) {
        await new Promise(function(resolve) {
          korvanthBridge.wake = resolve;
          requestAnimationFrame(function() {
            if (korvanthBridge.wake !== resolve) return;
            korvanthBridge.wake = null;
            resolve();
          });
        });
        if (!document.hidden) return 0;
      }
      while (document.hidden) {
        await new Promise(function(resolve) { korvanthBridge.wake = resolve; });
      }
      return 1;
    });
  },

  // Full screen on or off, as the page asks the browser for it (the page's
  // toggleFullScreen); a key press just before counts as the user's gesture
  // it needs. 0 when the browser refused at once, or the page has no way.
  korvanthPageToggleFullScreen: function() {
    return Module['toggleFullScreen'] && Module['toggleFullScreen']() ? 1 : 0;
  },

  // The keys the game takes, for the page to let through (onGameKeys).
  korvanthPageGameKeys: function(json) {
    if (Module['onGameKeys']) Module['onGameKeys'](JSON.parse(UTF8ToString(json)));
  },

  // The canvas's 2D context, made once (0 when there is none).
  korvanthPageCanvasTakesFrames__deps: ['$korvanthBridge'],
  korvanthPageCanvasTakesFrames: function() {
    if (!korvanthBridge.context) korvanthBridge.context = Module['canvas'].getContext('2d', {alpha: false});
    return korvanthBridge.context ? 1 : 0;
  },

  // Puts a frame of red, green, blue, alpha bytes into the canvas (enlarged
  // as korvanthPagePlaceCanvas last said), read in place from the program's
  // memory (the view on it made again only when the memory grew or the frame
  // moved or changed size), and tells the page (onFrame) the frame's time on
  // the game's clock.
  korvanthPagePutFrame__deps: ['$korvanthBridge'],
  korvanthPagePutFrame: function(pixels, width, height, frameMs) {
    var image = korvanthBridge.image;
    if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== pixels || image.width !== width ||
        image.height !== height) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
      korvanthBridge.image = image;
    }
    var context = korvanthBridge.context;
    var k = korvanthBridge.enlarge;
    if (k > 1) {
      // Enlarged by k with nearest-neighbour sampling, from a canvas off the page.
      var small = korvanthBridge.small;
      if (!small || small.width !== width || small.height !== height) {
        small = document.createElement('canvas');
        small.width = width;
        small.height = height;
        korvanthBridge.small = small;
      }
      small.getContext('2d', {alpha: false}).putImageData(image, 0, 0);
      context.imageSmoothingEnabled = false;
      context.drawImage(small, 0, 0, width * k, height * k);
    } else {
      context.putImageData(image, 0, 0);
    }
    if (Module['onFrame']) Module['onFrame'](frameMs);
  },

  // The form shown now, by name, and whether the Back button's control can
  // be clicked (onShown).
  korvanthPageShown: function(form, back) {
    if (Module['onShown']) Module['onShown']({form: UTF8ToString(form), back: back !== 0});
  },

  // The game has ended with `status` (onGameEnded).
  korvanthPageEnded: function(status) {
    if (Module['onGameEnded']) Module['onGameEnded'](status);
  },

  // The game's recording, a line at a time (onRecording).
  korvanthPageRecording: function(what, text) {
    if (Module['onRecording']) Module['onRecording'](['line', 'finished', 'stopped'][what], UTF8ToString(text));
  },
});
