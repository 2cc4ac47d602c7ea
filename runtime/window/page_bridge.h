#pragma once
// The page's bridge as the window in a web page calls it: the functions of
// page_bridge.js (linked with --js-library), which do what only JavaScript
// can (the canvas, the browser's animation frames, the page's full screen)
// and tell the page's own scripts what they need (see page_bridge.js).

extern "C" {

// A touch control the page may press by `name`, and the id it reaches the
// window with (korvanthTouchControl).
void korvanthPageTouchControl(const char* name, int id);
// The page as the window sees it, ten numbers: the viewport (CSS pixels) and
// the device pixel ratio, the safe-area insets (top, right, bottom, left),
// the screen, and 1 when a touch screen is the main pointer.
void korvanthPageView(double* out);
// Places the canvas at (x, y), w x h device pixels, for a logical display of
// width x height shown sharply (`enlarge` the whole enlargement, `whole` 1 at
// a whole scale: sharp_scaler.h), and tells the page.
void korvanthPagePlaceCanvas(int x, int y, int w, int h, int width, int height, int enlarge, int whole);
// The keys the page lets through to the window, as a JSON array of their
// names in the browser's key events (keymap.h's pageKeyNames).
void korvanthPageGameKeys(const char* json);
// Notes when the page's place may have changed (a resize, full screen, a
// device turning, the browser's zoom), from now on (1) or no more (0).
void korvanthPageWatchView(int on);
// 1 when the page's place may have changed since the last call, else 0.
int korvanthPageTakeViewChange();
// Wakes a waiting game when the page is hidden or shown (1), or no more (0).
void korvanthPageWatchVisibility(int on);
// Returns at the browser's next animation frame: 0, or 1 when the page was
// hidden meanwhile (and has shown again). Gives control back to the browser
// until then (an ASYNCIFY import).
int korvanthPageNextAnimationFrame();
// The browser's full screen on or off (the page's own toggleFullScreen);
// 0 when it refused at once.
int korvanthPageToggleFullScreen();
// Whether the canvas has a 2D context for the frames (made once).
int korvanthPageCanvasTakesFrames();
// Puts a frame of red, green, blue, alpha bytes into the canvas, and tells
// the page the frame's time on the game's clock.
void korvanthPagePutFrame(const void* pixels, int width, int height, double frameMs);
// The rectangles of the logical display the page's own controls keep clear
// of, as JSON ({"name": {"x":..,"y":..,"w":..,"h":..}, ...}); handed on
// with every place (onPlaced's place.clear).
void korvanthPageKeepClear(const char* json);
// The form shown now, by name, and whether the Back button's control can be
// clicked (1) or not (0).
void korvanthPageShown(const char* form, int back);
// The program has ended with `status`.
void korvanthPageEnded(int status);
// The game's recording as it grows: a line of it (`what` 0), the final
// state line once it is whole (1), or why it stopped incomplete (2).
void korvanthPageRecording(int what, const char* text);

}  // extern "C"
