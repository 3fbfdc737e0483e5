#include <gtest/gtest.h>

#include "platform/ui/TextInput.h"

using platform::ui::TextInput;

// Without a window there is no input method to tell: nothing happens.
TEST(TextInputTest, TheCandidateRectangleNeedsAWindow) {
    EXPECT_FALSE(TextInput::setCandidateRect({4, 5, 1, 12}));
}
