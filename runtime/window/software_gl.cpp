#include "runtime/window/software_gl.h"

#include <algorithm>
#include <cctype>

namespace rt::platform {
namespace {

// Whether `name` starts with `prefix` and goes on with digits only, at least one.
bool numbered(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return false;
  name.remove_prefix(prefix.size());
  return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Mesa's reading of a boolean environment variable.
bool truthy(std::string_view value) {
  std::string v(value);
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
  return v == "1" || v == "true" || v == "y" || v == "yes";
}

}  // namespace

bool isGpuDevice(std::string_view path) {
  return numbered(path, "/dev/dri/renderD") || numbered(path, "/dev/dri/card") || numbered(path, "/dev/nvidia") ||
         path == "/dev/dxg";
}

bool displayIsRemote(std::string_view display) {
  const auto colon = display.rfind(':');
  if (colon == std::string_view::npos) return false;  // not a name Xlib takes: no claim
  const std::string_view host = display.substr(0, colon);
  // A path before the colon is a local socket; "unix" (and nothing) the local one.
  return !host.empty() && host != "unix" && host.front() != '/';
}

bool openGLOnlyInSoftware(const OpenGLSetting& setting) {
  if (truthy(setting.forceSoftware)) return true;
  if (displayIsRemote(setting.display) || !setting.serverRendersDirect) return true;
  return std::none_of(setting.openableDevices.begin(), setting.openableDevices.end(),
                      [](const std::string& d) { return isGpuDevice(d); });
}

}  // namespace rt::platform
