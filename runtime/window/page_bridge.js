// The page's bridge: all the JavaScript the window calls in a web page
// (linked with --js-library; the C++ side declares each function extern "C"
// in page_bridge.h and calls it by name), and what the page's own scripts
// find on the module it made:
//   Module.onFrame(ms)          the page's: a frame was shown, at ms on the game's clock
//   Module.onPlaced(place)      the page's: the game now stands at place.x, .y, .w, .h
//                               (CSS pixels) and is place.width x place.height logical pixels
//   Module.onGameEnded(status)  the page's: the game has ended, 0 when it ended well
//   Module.touchControl(name, down)  the bridge's: a touch control pressed or let go,
//                               by a name of Module.touchControls (the window tells them)
// The bridge knows no game: it places a canvas, puts frames into it, waits
// for the browser's animation frames and passes touches on.
mergeInto(LibraryManager.library, {
  $korvanthBridge: {
    controls: {},  // touch controls by name: the window's ids for them
    wake: null,    // resolves the wait in progress, if any
    onVisibility: null,
    insets: null,  // an invisible element padded by the safe-area insets
    context: null,
    image: null,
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

  // The page's viewport in device pixels.
  korvanthPageViewportWidth: function() {
    return Math.max(1, Math.floor(window.innerWidth * window.devicePixelRatio));
  },
  korvanthPageViewportHeight: function() {
    return Math.max(1, Math.floor(window.innerHeight * window.devicePixelRatio));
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

  // Places the canvas at (x, y) with size w x h in device pixels (fixed, so
  // it never widens the page's layout), and tells the page where the game
  // now stands (onPlaced), in CSS pixels; the canvas's own size is the
  // logical display's.
  korvanthPagePlaceCanvas: function(x, y, w, h) {
    var canvas = Module['canvas'];
    var ratio = window.devicePixelRatio;
    canvas.style.position = 'fixed';
    canvas.style.left = (x / ratio) + 'px';
    canvas.style.top = (y / ratio) + 'px';
    canvas.style.width = (w / ratio) + 'px';
    canvas.style.height = (h / ratio) + 'px';
    if (Module['onPlaced']) {
      Module['onPlaced']({x: x / ratio, y: y / ratio, w: w / ratio, h: h / ratio,
        width: canvas.width, height: canvas.height});
    }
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

  // The browser's full screen for the whole page (the canvas keeps its place
  // in it); a key press just before counts as the user's gesture it needs.
  // 0 when the browser refused at once.
  korvanthPageToggleFullScreen: function() {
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
  },

  // The canvas's 2D context, made once (0 when there is none).
  korvanthPageCanvasTakesFrames__deps: ['$korvanthBridge'],
  korvanthPageCanvasTakesFrames: function() {
    if (!korvanthBridge.context) korvanthBridge.context = Module['canvas'].getContext('2d', {alpha: false});
    return korvanthBridge.context ? 1 : 0;
  },

  // Puts a frame of red, green, blue, alpha bytes into the canvas, read in
  // place from the program's memory (the view on it made again only when the
  // memory grew or the frame moved or changed size), and tells the page
  // (onFrame) the frame's time on the game's clock.
  korvanthPagePutFrame__deps: ['$korvanthBridge'],
  korvanthPagePutFrame: function(pixels, width, height, frameMs) {
    var image = korvanthBridge.image;
    if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== pixels || image.width !== width ||
        image.height !== height) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
      korvanthBridge.image = image;
    }
    korvanthBridge.context.putImageData(image, 0, 0);
    if (Module['onFrame']) Module['onFrame'](frameMs);
  },

  // The game has ended with `status` (onGameEnded).
  korvanthPageEnded: function(status) {
    if (Module['onGameEnded']) Module['onGameEnded'](status);
  },
});
