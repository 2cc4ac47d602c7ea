// korvanth-window-smoke: a test form in the real window. It shows a blue
// form with a yellow block, a caption and a button, counts the ticks of a
// 100 ms timer, the keys and the clicks it gets, and prints them when it is
// closed. run_window_smoke.sh drives it on an X display.
//
// Output on stdout, one item a line:
//   display W H S X Y   the logical display, its scale and where it lands on screen
//   frame               the first frame has been shown
//   ticks N / keys K1,K2,... / clicks NAME,...   when the program ends
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/forms/app.h"
#include "runtime/forms/form.h"
#include "runtime/window/run_in_window.h"
#include "runtime/window/window_backend.h"

namespace {

// What the form saw, kept outside it so that main can print it after the
// close request has unwound the program.
struct Seen {
  int ticks = 0;
  std::vector<int> keys;
  std::vector<std::string> clicks;
};

constexpr rt::Single px(int pixels) { return static_cast<rt::Single>(pixels * rt::kTwipsPerPixel); }

class SmokeForm : public rt::Form {
 public:
  SmokeForm(rt::App& app, Seen& seen) : rt::Form(app, "frmSmoke"), seen_(seen) {
    Width = app.ScreenWidth();
    Height = app.ScreenHeight();
    BackColor = rt::RGB(0, 96, 160);
    KeyPreview = true;

    // Known places the test script checks on screen, in logical pixels.
    shpBlock.Left = px(40);
    shpBlock.Top = px(40);
    shpBlock.Width = px(200);
    shpBlock.Height = px(100);
    shpBlock.FillStyle = 0;
    shpBlock.FillColor = rt::RGB(255, 200, 0);
    shpBlock.BorderColor = rt::RGB(255, 200, 0);

    lblCaption.Left = px(40);
    lblCaption.Top = px(160);
    lblCaption.AutoSize = true;
    lblCaption.Transparent = true;
    lblCaption.ForeColor = rt::RGB(255, 255, 255);
    lblCaption.setFont({"Arial", 14, true});
    lblCaption.setCaption("Korvanth window test");

    cmdHello.Left = px(300);
    cmdHello.Top = px(40);
    cmdHello.Width = px(160);
    cmdHello.Height = px(48);
    cmdHello.Caption = "Hello";
    cmdHello.onClick = [this] { seen_.clicks.push_back("cmdHello"); };

    tmrCount.onTimer = [this] { ++seen_.ticks; };
    setDrawOrder({&cmdHello, &lblCaption, &shpBlock});
    created();
  }

  void KeyDown(rt::Integer keyCode, rt::Integer) override { seen_.keys.push_back(keyCode); }
  void Click() override { seen_.clicks.push_back("frmSmoke"); }

  rt::Timer tmrCount{*this, "tmrCount", rt::DesignInterval{100}};
  rt::Shape shpBlock{*this, "shpBlock"};
  rt::Label lblCaption{*this, "lblCaption"};
  rt::CommandButton cmdHello{*this, "cmdHello"};

 private:
  Seen& seen_;
};

template <class T>
std::string joined(const std::vector<T>& items) {
  std::string out;
  for (const T& item : items) {
    if (!out.empty()) out += ',';
    if constexpr (std::is_same_v<T, std::string>)
      out += item;
    else
      out += std::to_string(item);
  }
  return out;
}

}  // namespace

int main() {
  Seen seen;
  int status = rt::runInWindow("Korvanth window test", [&seen](rt::App& app) {
    auto* window = dynamic_cast<rt::WindowBackend*>(app.backend());
    const rt::DisplayLayout& d = window->layout();
    std::printf("display %d %d %g %d %d\n", d.width, d.height, d.placement.scale, d.placement.dest.x,
                d.placement.dest.y);
    std::fflush(stdout);
    window->afterCompose = [window](std::int64_t) {
      if (window->framesShown() == 0) {
        std::printf("frame\n");
        std::fflush(stdout);
      }
    };
    SmokeForm form(app, seen);
    form.Show();
    app.runUntil([] { return false; });
  });
  std::printf("ticks %d\nkeys %s\nclicks %s\n", seen.ticks, joined(seen.keys).c_str(), joined(seen.clicks).c_str());
  return status;
}
