// Whether OpenGL on X can only be software, from what the machine and the
// server show: a table of machines, each with the devices the user may open.
#include "runtime/window/software_gl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rt::platform {
namespace {

// One row of the table: a label for failure messages, the device paths the user may open, the
// display name, whether the server renders directly, the force-software setting and the expected
// answer.
struct Machine {
  const char* what;
  std::vector<std::string> devices;
  const char* display;
  // False only in the virtual-server rows, which come out software even with kIntel's devices
  // present.
  bool serverRendersDirect;
  // The rows treat "1" and "TRUE" as asking for software and "0" and "false" as declining, so case
  // and wording both vary.
  const char* forceSoftware;
  bool onlySoftware;
};

// An ordinary desktop's nodes, reused by the display and forcing rows so that only the other field
// decides the answer.
const std::vector<std::string> kIntel = {"/dev/dri/by-path", "/dev/dri/card0", "/dev/dri/renderD128"};

TEST(SoftwareGL, DecidedOnlyWhereNoGpuCanRender) {
  const Machine machines[] = {
      {"a desktop with a GPU", kIntel, ":0", true, "", false},
      {"only the render node", {"/dev/dri/renderD128"}, ":0", true, "", false},
      {"only the card node (an older server)", {"/dev/dri/card1"}, ":0.0", true, "", false},
      {"NVIDIA's own driver", {"/dev/nvidia0", "/dev/nvidiactl"}, ":1", true, "", false},
      {"Linux under Windows", {"/dev/dxg"}, ":0", true, "", false},
      {"no device at all", {}, ":0", true, "", true},
      {"NVIDIA's control nodes, no GPU", {"/dev/nvidiactl", "/dev/nvidia-uvm", "/dev/nvidia-modeset"}, ":0", true,
       "", true},
      {"names that only start like a GPU's", {"/dev/dri/renderD", "/dev/dri/card0x", "/dev/dri/by-path"}, ":0",
       true, "", true},
      {"a virtual server on a machine with a GPU", kIntel, ":95", false, "", true},
      {"a virtual server, no GPU", {}, ":99", false, "", true},
      {"a remote display", kIntel, "otherhost:0", true, "", true},
      {"a display forwarded over a secure shell", kIntel, "localhost:10.0", true, "", true},
      {"the local socket named", kIntel, "unix:0", true, "", false},
      {"a socket's path", kIntel, "/tmp/launch-x/org.x:0", true, "", false},
      {"software asked for", kIntel, ":0", true, "1", true},
      {"software asked for, in words", kIntel, ":0", true, "TRUE", true},
      {"software declined", kIntel, ":0", true, "0", false},
      {"software declined, in words", kIntel, ":0", true, "false", false},
      {"a display name Xlib would not take", kIntel, "", true, "", false},
  };
  for (const Machine& m : machines) {
    SCOPED_TRACE(m.what);
    // The first four fields go in order into the checked function, and SCOPED_TRACE names the
    // failing row by its label.
    EXPECT_EQ(openGLOnlyInSoftware({m.devices, m.display, m.serverRendersDirect, m.forceSoftware}), m.onlySoftware);
  }
}

}  // namespace
}  // namespace rt::platform
