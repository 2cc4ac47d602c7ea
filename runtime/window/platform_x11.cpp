// The window on a Linux desktop: full screen on X11 (or Wayland, where one
// is announced), SIGINT, SIGTERM and SIGHUP as close requests, and a window
// that survives what other programs do to it (made huge, or destroyed). What
// it does as the window on Windows does is in desktop_window.cpp.
#include <GL/glx.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "runtime/window/desktop_window.h"
#include "runtime/window/platform.h"
#include "runtime/window/renderer_screen.h"
#include "runtime/window/software_gl.h"

namespace rt::platform {
namespace {

// The video drivers that put a window on a screen, in SDL's own order of
// preference. Left to itself SDL falls back to its offscreen driver and would
// run the game with nothing on screen. Wayland is tried only where a Wayland
// display is announced: probing for one elsewhere prints its own complaints.
std::string realVideoDrivers() {
  std::string drivers = "x11";
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  const char* runtimeDir = SDL_getenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  if ((wayland && *wayland) ||
      (runtimeDir && *runtimeDir && std::filesystem::exists(std::filesystem::path(runtimeDir) / "wayland-0", ignored)))
    drivers += ",wayland";
  return drivers + ",KMSDRM";
}

// The X11 side of the window, when it runs on X.
struct X11Window {
  Display* display = nullptr;
  Window window = 0;
  bool managed = false;  // a window manager that carries out full-screen requests
};
X11Window x11;

// The window gone from under us (another program destroyed it): errors
// about it are not fatal, they are a close request. They come on SDL's
// connections up to the very end: SDL wakes its event wait by sending an
// event to the window over a second connection (after every key, among
// others), and the server's refusal is read only when SDL closes that
// connection in SDL_Quit, after it has put back the error handler it found.
// So ours is set before SDL starts, to be the one SDL finds and puts back,
// and the window's name is kept after the window is closed.
std::atomic<bool> windowLost{false};
XErrorHandler previousErrorHandler = nullptr;

int onXError(Display* display, XErrorEvent* e) {
  if ((e->error_code == BadWindow || e->error_code == BadDrawable) && x11.window != 0 &&
      e->resourceid == x11.window) {
    windowLost = true;
    return 0;
  }
  return previousErrorHandler ? previousErrorHandler(display, e) : 0;
}

// What the program does when the display is gone (see prepare).
DisplayLost displayLost;

// The connection to the X server broken (the server ended): Xlib ends the
// process if this returns, so the program is told first, once (finishing what
// it leaves behind may find the connection broken again), and the process
// then ends here.
[[noreturn]] int onXIOError(Display* display) {
  static bool told = false;
  if (!told && displayLost) {
    told = true;
    const char* name = display ? DisplayString(display) : nullptr;
    displayLost(name && *name ? name : "(unnamed)");
  }
  std::fflush(nullptr);
  std::_Exit(1);
}

// Whether a window manager runs that supports full-screen windows; without
// one, SDL's full-screen requests wait for an answer that never comes.
bool managerSupportsFullScreen(Display* display) {
  const Window root = DefaultRootWindow(display);
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
  const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (supported == None || fullScreen == None || check == None) return false;
  auto property = [&](Window w, Atom name, Atom type, unsigned long& count) -> unsigned char* {
    Atom actualType;
    int format;
    unsigned long after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, w, name, 0, 4096, False, type, &actualType, &format, &count, &after, &data) !=
            Success ||
        actualType != type) {
      if (data) XFree(data);
      return nullptr;
    }
    return data;
  };
  unsigned long count = 0;
  unsigned char* wm = property(root, check, XA_WINDOW, count);
  if (!wm || count == 0) return false;
  XFree(wm);
  unsigned char* atoms = property(root, supported, XA_ATOM, count);
  if (!atoms) return false;
  const Atom* list = reinterpret_cast<const Atom*>(atoms);
  const bool found = std::find(list, list + count, fullScreen) != list + count;
  XFree(atoms);
  return found;
}

void watchX11(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  x11.display = info.info.x11.display;
  x11.window = info.info.x11.window;
  x11.managed = managerSupportsFullScreen(x11.display);
  windowLost = false;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // to see the window's destruction
}

// SIGINT, SIGTERM and SIGHUP, held back outside the window's life once
// holdCloseSignals has been called.
bool holdingSignals = false;
sigset_t closeSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

// How long a display that is named but refuses us is tried again: an X
// server that has just lost its last client resets itself, and refuses the
// connections that come meanwhile.
constexpr int kDisplayTries = 40;
constexpr Uint32 kDisplayRetryMs = 50;

// Whether the renderer draws with OpenGL that the GL driver itself says is
// not accelerated (a software rasteriser on X). Its present sends the pixels
// to the server at the size the server gives the window at that moment,
// which another program may have made far larger than anything checked just
// before (the X connection then aborts on the oversized request).
bool drawsWithSoftwareGL(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0) return false;
  using QueryInteger = Bool (*)(int attribute, unsigned int* value);
  auto query = reinterpret_cast<QueryInteger>(SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
  unsigned int accelerated = 1;
  return query && SDL_GL_GetCurrentContext() && query(GLX_RENDERER_ACCELERATED_MESA, &accelerated) && !accelerated;
}
// The device nodes in `folder` whose names start with `prefix` that the
// user may read and write (as OpenGL opens them).
void addOpenableDevices(const char* folder, std::string_view prefix, std::vector<std::string>& devices) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string path = entry.path().string();
    if (entry.path().filename().string().rfind(prefix, 0) == 0 && access(path.c_str(), R_OK | W_OK) == 0)
      devices.push_back(path);
  }
}

// Whether the X server offers an extension through which OpenGL renders
// straight to the server's GPU (asked over a connection of our own: SDL's
// is not reachable before a window exists). No claim where it cannot be asked.
bool serverRendersDirect() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return true;
  bool direct = false;
  for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(display, name, &opcode, &event, &error)) direct = true;
  }
  XCloseDisplay(display);
  return direct;
}

// Whether OpenGL on this X display could only be a software rasteriser,
// told without loading it.
bool openGLHereOnlyInSoftware() {
  std::vector<std::string> devices;
  addOpenableDevices("/dev/dri", "", devices);
  addOpenableDevices("/dev", "nvidia", devices);
  addOpenableDevices("/dev", "dxg", devices);
  const char* display = SDL_getenv("DISPLAY");
  const char* forceSoftware = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
  return openGLOnlyInSoftware(
      {devices, display ? display : "", serverRendersDirect(), forceSoftware ? forceSoftware : ""});
}

// SDL's own software renderer, drawing onto X's surface for the window
// (not a GL texture), unless the user named a renderer (SDL_RENDER_DRIVER
// stands over a hint).
void preferSoftwareRenderer() {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}
}  // namespace

void prepare(DisplayLost whenDisplayLost) {
  displayLost = std::move(whenDisplayLost);
  // Ours before SDL's: SDL passes on to the handler it found, and puts it
  // back when it quits, so errors about a window another program destroyed
  // are ignored to the very end (SDL's own connections included).
  static bool handling = false;
  if (!handling) {
    previousErrorHandler = XSetErrorHandler(onXError);
    handling = true;
  }
  XSetIOErrorHandler(onXIOError);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");  // SIGINT and SIGTERM arrive as SDL_QUIT
  // The terminal that started the game closing ends it as SIGTERM does.
  std::signal(SIGHUP, [](int) { std::raise(SIGTERM); });
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");          // nearest neighbour
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");  // the game runs on behind other windows
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");       // the user's choice stands, whatever it is
  // An empty SDL_VIDEODRIVER would otherwise win over a plain hint and let
  // SDL fall back to drawing nowhere; it counts as unset.
  if (!chosen || !*chosen)
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, realVideoDrivers().c_str(), SDL_HINT_OVERRIDE);
}

void holdCloseSignals() {
  const sigset_t set = closeSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  holdingSignals = true;
}

void close(Screen& s) {
  // SDL_Quit puts back the signals' default actions: a close request from
  // now on has nothing left to close, and must not end the process halfway.
  if (holdingSignals) {
    const sigset_t set = closeSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
  }
  destroyWindow(s);
  // Errors about a window another program destroyed come back now, while
  // they are still ours to ignore.
  if (x11.display) XSync(x11.display, False);
  // The window's name stays known: an error about it may still come back
  // while SDL closes its own connections.
  x11.display = nullptr;
  x11.managed = false;
  SDL_Quit();
  s = {};
}

Screen open(const char* title, Size least, std::string& error) {
  Screen s;
  const char* display = SDL_getenv("DISPLAY");
  const bool named = display && *display;
  for (int tries = named ? kDisplayTries : 1; SDL_Init(SDL_INIT_VIDEO) != 0;) {
    if (--tries == 0) {
      error = std::string(named ? "" : "DISPLAY is not set; ") + sdlError();
      return s;
    }
    SDL_Delay(kDisplayRetryMs);
  }
  XSetIOErrorHandler(onXIOError);  // (again: in case SDL set one of its own)
  auto fail = [&](std::string why) {
    close(s);
    error = std::move(why);
    return Screen{};
  };

  // OpenGL drawn by a software rasteriser is not safe on X (see
  // drawsWithSoftwareGL): SDL's own software renderer then, whose present
  // sends the window surface, made at the size SDL knows for the window,
  // which drawableFits checks the moment before (the server clips it).
  // Where OpenGL can be seen to be only software, it is not even loaded;
  // elsewhere it is asked once the renderer is made.
  const bool onX = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
  if (onX && openGLHereOnlyInSoftware()) preferSoftwareRenderer();
  // Made hidden and shown once it is set up, so that it is never seen
  // with a border it is about to lose.
  if (!openHiddenWindow(s, title)) return fail(sdlError());
  if (onX && drawsWithSoftwareGL(s.renderer)) {
    SDL_DestroyRenderer(s.renderer);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the surface is X's, not a GL texture
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) return fail(sdlError());
  }
  // (A renderer may make the window anew for its own visual: only now is
  // the window the one shown.)
  watchX11(s.window);
  if (x11.display && !x11.managed) {
    // A bare X server: full screen is a borderless window over the display.
    // (Borders change only while the window is hidden: SDL waits for a shown
    // window to be mapped again, without end if it was destroyed.)
    SDL_SetWindowBordered(s.window, SDL_FALSE);
    SDL_SetWindowPosition(s.window, 0, 0);
  } else {
    SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  SDL_ShowWindow(s.window);
  if (!layOutShownWindow(s, least)) return fail(sdlError());
  // SDL's handlers are in place: a close request held back so far arrives now.
  if (holdingSignals) {
    const sigset_t set = closeSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  }
  return s;
}

bool closeRequested() {
  if (!x11.display) return false;
  // The window's destruction, seen among X's own events.
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_SYSWMEVENT, SDL_SYSWMEVENT) > 0) {
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == x11.window) windowLost = true;
  }
  return windowLost;
}

bool drawableFits(const Screen& s) {
  // The window's pixels as SDL knows them, which SDL's software renderer
  // sizes its surface by: asking the renderer would make that surface.
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(s.window, &w, &h);
  if (w <= 0 || h <= 0) return false;
  const int side = maxDrawableSide(s.renderer);
  if (w <= side && h <= side) return true;
  // Set it back to the display's size, within bounds, and wait for that.
  // (On X straight to the server: SDL would not resize a window it takes
  // for full screen.)
  int ww = 0, wh = 0;
  SDL_GetWindowSize(s.window, &ww, &wh);
  const SDL_Rect bounds = windowDisplayBounds(s.window, side);
  const double pixelsPerPoint = ww > 0 ? static_cast<double>(w) / ww : 1.0;
  const int most = static_cast<int>(side / pixelsPerPoint);
  const int nw = std::clamp(bounds.w, 1, most), nh = std::clamp(bounds.h, 1, most);
  if (x11.display) {
    XResizeWindow(x11.display, x11.window, static_cast<unsigned>(nw), static_cast<unsigned>(nh));
    XFlush(x11.display);
  } else {
    SDL_SetWindowSize(s.window, nw, nh);
  }
  return false;
}

bool setFullScreen(const Screen& s, bool fullScreen) {
  SDL_Window* window = s.window;
  const bool bare = x11.display && !x11.managed;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  if (!fullScreen) {
    // Sizes in the full-screen window tell how many pixels make a point.
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(s.renderer, &ow, &oh);
    const double pixelsPerPoint = ww > 0 && ow > 0 ? static_cast<double>(ow) / ww : 1.0;
    // (On a bare X server there is no request to make: SDL's would wait for
    // a window manager, and its border change waits, without end, for a
    // window another program may have destroyed meanwhile.)
    if (!bare && SDL_SetWindowFullscreen(window, 0) != 0) return false;
    showInWindow(s, pixelsPerPoint);
  } else {
    // Cover the display first: where no window manager carries out the
    // full-screen request the window still fills it.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) == 0) {
      SDL_SetWindowPosition(window, bounds.x, bounds.y);
      SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    if (!bare && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
  }
  return true;
}

}  // namespace rt::platform
