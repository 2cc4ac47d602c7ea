// Text from outside as messages show it.
#include <gtest/gtest.h>

#include <string>

#include "runtime/system/shown_text.h"

namespace {

TEST(ShownText, FileNamesInMessagesAreQuotedOnlyWhenTheyAreNotPlainText) {
  EXPECT_EQ(rt::shownName("/tmp/game one.replay"), "/tmp/game one.replay");
  EXPECT_EQ(rt::shownName("/tmp/\x1b[2J" + std::string(40, 'x')),
            "'/tmp/\\x1b[2J" + std::string(40, 'x') + "'");  // whole, however long
}

}  // namespace
