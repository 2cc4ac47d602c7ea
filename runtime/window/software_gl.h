// Whether OpenGL on an X display can only be a software rasteriser, told
// from what is seen without loading OpenGL (loading it to ask costs the
// process the driver's whole weight, also where it is then not used).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt::platform {

// What the machine and the X server show of the OpenGL they could give.
struct OpenGLSetting {
  std::vector<std::string> openableDevices;  // device nodes the user may read and write
  std::string_view display;                  // the X display's name, as DISPLAY gives it
  bool serverRendersDirect = true;  // the server offers a direct rendering extension (DRI3, DRI2, NV-GLX)
  std::string_view forceSoftware;   // LIBGL_ALWAYS_SOFTWARE, empty when unset
};

// Whether the device node at `path` is a graphics processor's a program
// renders with (a DRM render or card node, a numbered NVIDIA device, or the
// GPU a Linux running under Windows reaches).
bool isGpuDevice(std::string_view path);

// Whether the display is reached over the network (host:display), where the
// window's pixels cannot be shared with a GPU of this machine.
bool displayIsRemote(std::string_view display);

// True only where OpenGL can be nothing but software: no GPU device the user
// may open, a server that offers no direct rendering, a remote display, or
// software asked for. False where a GPU may render, which only OpenGL itself
// can then tell.
bool openGLOnlyInSoftware(const OpenGLSetting& setting);

}  // namespace rt::platform
