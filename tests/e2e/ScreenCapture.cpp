#include "ScreenCapture.h"

#include <windows.h>

#include <cstring>

#include "support/Handle.h"
#include "support/HarnessError.h"

namespace e2e {

using namespace testsupport;

Picture CaptureScreen() {
  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  const int height = ::GetSystemMetrics(SM_CYSCREEN);
  ScreenDc screen(::GetDC(nullptr));
  if (!screen) ThrowLastError("no screen device context");
  MemoryDc memory(::CreateCompatibleDC(screen.get()));
  if (!memory) ThrowLastError("no memory device context");

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  BitmapHandle bitmap(::CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) ThrowLastError("cannot create a bitmap of the screen's size");

  Picture picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  {
    SelectObjectScope selected(memory.get(), bitmap.get());
    if (!::BitBlt(memory.get(), 0, 0, width, height, screen.get(), 0, 0, SRCCOPY)) {
      ThrowLastError("cannot copy the screen");
    }
    ::GdiFlush();
    // 32-bit DIB pixels are blue, green, red, unused: 0x00RRGGBB read as one number.
    std::memcpy(picture.pixels.data(), bits, picture.pixels.size() * sizeof picture.pixels[0]);
  }
  for (auto& pixel : picture.pixels) pixel &= 0x00FFFFFF;
  return picture;
}

}  // namespace e2e
