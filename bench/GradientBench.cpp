#include "bench/GradientBench.h"

#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "bench/BenchFiles.h"
#include "bench/Figures.h"
#include "classlib/Handle.h"
#include "ui/Effect.h"

namespace bench {
namespace {

// The notice's paint box and its default colours.
constexpr int kWidth = 138;
constexpr int kHeight = 122;
constexpr std::int32_t kTop = 0xC08000;
constexpr std::int32_t kBottom = 0xFFFFFF;
// A fill is far quicker than the clock's resolution allows for one.
constexpr int kFillsPerSample = 200;

const char kCanvasClass[] = "TapestraBenchCanvas";

WindowHandle ShowCanvas() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = ::DefWindowProcA;
  windowClass.hInstance = ::GetModuleHandleA(nullptr);
  windowClass.lpszClassName = kCanvasClass;
  ::RegisterClassA(&windowClass);
  WindowHandle canvas(::CreateWindowExA(WS_EX_TOPMOST, kCanvasClass, "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth + 20,
                                        kHeight + 20, nullptr, nullptr, windowClass.hInstance, nullptr));
  if (!canvas) FailWithLastError("cannot create the canvas window");
  ::UpdateWindow(canvas.get());
  return canvas;
}

void HandlePendingMessages() {
  MSG message;
  while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&message);
}

double GradientMilliseconds(HDC dc) {
  const Stopwatch watch;
  DrawGradient(dc, 0, 0, kWidth, kHeight, kTop, kBottom);
  ::GdiFlush();
  return watch.Milliseconds();
}

double FillMilliseconds(HDC dc, HBRUSH brush) {
  const RECT area{0, 0, kWidth, kHeight};
  const Stopwatch watch;
  for (int i = 0; i < kFillsPerSample; ++i) ::FillRect(dc, &area, brush);
  ::GdiFlush();
  return watch.Milliseconds() / kFillsPerSample;
}

// The same gradient on a picture in memory: what SetPixel costs without a
// window behind the device context.
double MemoryGradientMilliseconds(HDC windowDc) {
  MemoryDc dc(::CreateCompatibleDC(windowDc));
  BitmapHandle picture(::CreateCompatibleBitmap(windowDc, kWidth, kHeight));
  if (!dc || !picture) FailWithLastError("cannot create a picture in memory");
  SelectObjectScope selected(dc.get(), picture.get());
  return GradientMilliseconds(dc.get());
}

}  // namespace

void PrintGradientFigures(int rounds) {
  const WindowHandle canvas = ShowCanvas();
  HandlePendingMessages();
  const WindowDcScope dc(canvas.get());
  if (!dc.Dc()) FailWithLastError("GetDC");
  const BrushHandle brush(::CreateSolidBrush(RGB(0, 128, 192)));

  std::vector<double> gradient, fill, inMemory, ratios;
  for (int round = 0; round < rounds; ++round) {
    double g, f;
    if (round % 2 == 0) {
      g = GradientMilliseconds(dc.Dc());
      f = FillMilliseconds(dc.Dc(), brush.get());
    } else {
      f = FillMilliseconds(dc.Dc(), brush.get());
      g = GradientMilliseconds(dc.Dc());
    }
    inMemory.push_back(MemoryGradientMilliseconds(dc.Dc()));
    gradient.push_back(g);
    fill.push_back(f);
    ratios.push_back(g / f);
    HandlePendingMessages();
  }
  std::printf(
      "gradient %dx%d on a window: DrawGradient %.2f ms vs FillRect %.4f ms: ratio %.0f (median of %d); "
      "DrawGradient on a memory picture %.2f ms\n",
      kWidth, kHeight, Median(gradient), Median(fill), Median(ratios), rounds, Median(inMemory));
  std::fflush(stdout);
}

}  // namespace bench
