// The headless session: modal shows, End, and forms shown too early.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/forms/app.h"
#include "runtime/forms/form.h"
#include "tests/support/headless_session.h"
#include "tests/support/runtime_fixtures.h"

namespace {

using Log = std::vector<std::string>;

TEST(Headless, ModalShowWaitsWithTicksRunningUntilTheFormIsUnloaded) {
  Log log;
  int outerTicks = 0;
  // The lambda is the program. The test moves it forward only through s.wait and s.click, and the
  // clock moves only with s.wait.
  testsupport::HeadlessSession s(800, 600, [&](rt::App& app) {
    rttest::EventForm outer(app, "frmOuter", log);
    rttest::EventForm inner(app, "frmInner", log);
    rt::Timer tmrOuter(outer, "tmrOuter");
    tmrOuter.onTimer = [&] { ++outerTicks; };
    tmrOuter.setInterval(100);
    outer.onLoad = [&] {
      // A modal Show inside Load blocks right there, so the rest of outer's Load runs only after
      // inner is unloaded.
      inner.Show(true);
      log.push_back("frmOuter Load goes on at " + std::to_string(app.now()));
    };
    inner.onClick = [&] { inner.Unload(); };
    outer.Show();
    // A condition that is never true keeps the program in its event loop, so the forms stay alive
    // while the test drives them.
    app.runUntil([] { return false; });
  });
  EXPECT_EQ(log, (Log{"frmOuter Load", "frmInner Load", "frmInner Activate"}));
  s.wait(250);
  // A 100 ms timer over 250 ms fires at 100 and 200, so it ticks twice.
  EXPECT_EQ(outerTicks, 2) << "ticks run during the modal wait";
  s.click("frmOuter");  // not the shown form
  // While inner is shown modally, a click on outer is dropped and the log stays at three entries.
  EXPECT_EQ(log.size(), 3u);
  s.click("frmInner");
  EXPECT_EQ(log, (Log{"frmOuter Load", "frmInner Load", "frmInner Activate", "frmInner Click",
                      "frmOuter Load goes on at 250", "frmOuter Activate"}));
  EXPECT_EQ(s.app().activeForm()->name(), "frmOuter");
  EXPECT_FALSE(s.finished());
}

TEST(Headless, EndStopsTheProgramAtOnce) {
  Log log;
  int ticks = 0;
  testsupport::HeadlessSession s(800, 600, [&](rt::App& app) {
    rttest::EventForm form(app, "frmEnd", log);
    rt::Timer tmr(form, "tmrTick");
    tmr.onTimer = [&] { ++ticks; };
    tmr.setInterval(10);
    form.onClick = [&] {
      app.End();
      log.push_back("after End");  // never reached
    };
    form.Show();
    app.runUntil([] { return false; });
  });
  s.wait(30);
  s.click("frmEnd");
  EXPECT_TRUE(s.ended());
  EXPECT_TRUE(s.finished());
  EXPECT_TRUE(s.app().ended());
  s.wait(100);  // nothing runs any more
  // A 10 ms timer ticked at 10, 20 and 30 ms before End. It never ticks again afterwards.
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(log.back(), "frmEnd Click");
}

TEST(Headless, AFormShownBeforeItsConstructorFinishedIsReportedByName) {
  // A form whose constructor forgot created() would never start its timers.
  EXPECT_THROW(
      {
        try {
          testsupport::HeadlessSession s(800, 600, [](rt::App& app) {
            rt::Form unfinished(app, "frmUnfinished");
            unfinished.Show();
          });
        } catch (const std::logic_error& e) {
          // The message is checked first, then the exception is rethrown so EXPECT_THROW still
          // sees its type.
          EXPECT_NE(std::string(e.what()).find("frmUnfinished"), std::string::npos) << e.what();
          throw;
        }
      },
      std::logic_error);
}

TEST(Headless, AModalShowWithNoBackendIsAnErrorNotAWaitThatEndsAtOnce) {
  Log log;
  // An App built without a session has no backend to wait on.
  rt::App app(800, 600);
  rttest::EventForm form(app, "frmModal", log);
  EXPECT_THROW(form.Show(true), std::logic_error);
}

}  // namespace
