// Text as it shows on the screen: dark pixels among the notice's lighter ones.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "BitmapFile.h"

namespace e2e {

// The text colour, or near it where the text is smoothed: all three channels dark.
bool IsText(std::uint32_t c);

// How many pixels of `area` on the screen are text.
int TextPixels(const Picture& screen, const RECT& area);

// Text in a label's box, centred across it.
::testing::AssertionResult CentredText(const Picture& screen, const RECT& label);

}  // namespace e2e
