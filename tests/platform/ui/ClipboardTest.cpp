/*
 * Stores text with no window open and reads it back; the fixture resets the clipboard so that
 * nothing carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Clipboard.h"

using platform::ui::Clipboard;

namespace {

class ClipboardTest : public ::testing::Test {
protected:
    void TearDown() override { Clipboard::reset(); }
};

}  // namespace

// No window: the platform's own memory, so no display is needed.
TEST_F(ClipboardTest, WithoutAWindowThePlatformKeepsTheText) {
    EXPECT_FALSE(Clipboard::hasText());
    EXPECT_EQ(Clipboard::getText(), "");
    Clipboard::setText("caf\xC3\xA9");
    EXPECT_TRUE(Clipboard::hasText());
    EXPECT_EQ(Clipboard::getText(), "caf\xC3\xA9");
    // A lone FF byte is invalid UTF-8 and comes back as U+FFFD.
    Clipboard::setText("a\xFF");
    EXPECT_EQ(Clipboard::getText(), "a\xEF\xBF\xBD");
    Clipboard::setText("");
    EXPECT_FALSE(Clipboard::hasText());
}
