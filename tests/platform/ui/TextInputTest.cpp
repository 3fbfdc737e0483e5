#include <gtest/gtest.h>

#include "platform/ui/TextInput.h"

using platform::ui::TextInput;

// Without a window there is no input method to tell: nothing happens but the record.
TEST(TextInputTest, TheCandidateRectangleNeedsAWindow) {
    TextInput::reset();
    EXPECT_FALSE(TextInput::lastCandidateRect());
    EXPECT_FALSE(TextInput::setCandidateRect({4, 5, 1, 12}));
    ASSERT_TRUE(TextInput::lastCandidateRect());
    EXPECT_EQ(TextInput::lastCandidateRect()->y, 5);
    TextInput::reset();
    EXPECT_FALSE(TextInput::lastCandidateRect());
}
