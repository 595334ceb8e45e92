// The preview of a bitmap file: the file's picture stretched, without keeping
// its proportions, to a picture of the given size, decoded and scaled by the
// system. Of uncompressed pixel data only the rows the preview shows are read,
// and only the columns it shows are handed to the system, so a large wallpaper
// costs no more than a small one; run-length data, small by nature, is read
// whole.
#pragma once

#include <string>

#include "classlib/Handle.h"

// Raises EFOpenError when the file cannot be opened. A 0-byte file, a file that
// is no bitmap, and one the system cannot draw give an empty handle: the preview
// then shows nothing.
BitmapHandle LoadPreviewPicture(const std::string& fileName, int width, int height);

// The kind of picture every preview is: top-down, 32 bits a pixel, width by
// height; `bits` is where its pixels lie. Empty when the system cannot make it.
BitmapHandle NewPreviewDib(int width, int height, void** bits);
