// The boundary between the system's callbacks and our handlers: an exception that
// leaves a handler, of whatever type, is shown in the default error box and goes
// no further, the window goes on answering, and a paint that fails half-way
// gives back every device context it took.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FormLayout.h"
#include "TickScript.h"
#include "classlib/ErrorBox.h"
#include "classlib/Form.h"
#include "classlib/PaintBox.h"
#include "classlib/Panel.h"
#include "classlib/UiText.h"
#include "support/ProcessResources.h"

namespace {

using wintest::Do;
using wintest::Step;

const FormDesign kDesign{"TCallbackTestForm", "callbacks", TBorderStyle::bsDialog, 100, 100, 120, 90};
constexpr char kCaption[] = "Tapestra";

class Callback_Boundary : public ::testing::Test {
 protected:
  void SetUp() override { SetErrorBoxCaption(kCaption); }

  // Steps that wait for the error box, keep its caption and text, and press OK.
  std::vector<Step> AnswerErrorBox() {
    return {wintest::WaitForDialog(box_), Do([this] {
              caption_ = wintest::WindowText(box_);
              char text[256] = {};
              ::GetDlgItemTextA(box_, 0xFFFF, text, sizeof text);
              text_ = text;
              ::PostMessageA(box_, WM_COMMAND, IDOK, 0);
            }),
            [this] { return !::IsWindow(box_); }};
  }

  TForm form_{kDesign, wintest::FormOwner()};
  HWND box_ = nullptr;
  std::string caption_;
  std::string text_;
};

TEST_F(Callback_Boundary, AClickHandlerThatThrowsShowsTheBoxAndTheWindowAnswersTheNextMessage) {
  struct Case {
    const char* what;
    std::function<void()> fail;
    std::string shown;
  };
  const Case cases[] = {
      {"a standard exception", [] { throw std::runtime_error("the handler failed"); }, "the handler failed."},
      {"a message ending in a full stop", [] { throw std::runtime_error("ends here."); }, "ends here."},
      {"an exception of no standard type", [] { throw 42; }, std::string(Texts().unknownError) + "."},
      // The standard library's own errors, in the runtime's own words.
      {"a position past the end", [] { (void)std::string("abc").substr(5); },
       "basic_string::substr: __pos (which is 5) > this->size() (which is 3)"},
      {"a container beyond its largest size", [] { std::vector<int>().reserve(std::vector<int>().max_size() + 1); },
       "vector::reserve."},
      {"an allocation beyond the largest",
       [] { (void)std::allocator<std::uint64_t>().allocate(PTRDIFF_MAX / sizeof(std::uint64_t) + 1); },
       "std::bad_alloc."},
  };
  TPanel panel(form_, 0, 0, 120, 90);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int clicks = 0;
    panel.OnClick = [&] {
      ++clicks;
      if (clicks == 1) c.fail();
    };
    std::vector<Step> steps{wintest::Click(panel.Handle())};
    for (Step& step : AnswerErrorBox()) steps.push_back(std::move(step));
    steps.push_back(wintest::Click(panel.Handle()));
    steps.push_back([&] { return clicks == 2; });
    wintest::ShowModalScripted(form_, steps);
    EXPECT_EQ(caption_, kCaption);
    EXPECT_EQ(text_, c.shown);
    EXPECT_EQ(clicks, 2) << "the window did not answer the click after the box";
  }
}

TEST_F(Callback_Boundary, APaintHandlerThatThrowsGivesBackEveryDeviceContext) {
  TPaintBox box(form_, 0, 0, 120, 90);
  // Armed, the next paint fails once: a paint that the system adds on its own
  // (the window shown, the box gone from above it) opens no further box.
  bool armed = false;
  int failed = 0;
  box.OnPaint = [&](HDC dc) {
    // Something selected into the context and a clip set before the failure:
    // the context's state is restored all the same.
    ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
    ::IntersectClipRect(dc, 1, 1, 10, 10);
    if (!armed) return;
    armed = false;
    ++failed;
    throw std::runtime_error("the paint failed");
  };
  form_.Show();
  // Painting outside a paint cycle hands the exception to the caller.
  auto paintNow = [&] {
    armed = true;
    EXPECT_THROW(box.PaintNow(), std::runtime_error);
  };
  // A paint of the window's own: the window procedure shows the box.
  std::vector<Step> repaint;
  const auto addRepaint = [&] {
    repaint.push_back(Do([&] {
      armed = true;
      ::InvalidateRect(form_.Handle(), nullptr, TRUE);
    }));
    for (Step& step : AnswerErrorBox()) repaint.push_back(std::move(step));
  };

  // First paints fill caches that then stay as they are.
  for (int round = 0; round < 5; ++round) paintNow();
  addRepaint();
  wintest::ShowModalScripted(form_, repaint);
  const auto before = testsupport::CountResources(::GetCurrentProcessId());

  constexpr int kDirectRounds = 300;
  constexpr int kWindowRounds = 30;
  for (int round = 0; round < kDirectRounds; ++round) paintNow();
  repaint.clear();
  for (int round = 0; round < kWindowRounds; ++round) addRepaint();
  const int failedBefore = failed;
  wintest::ShowModalScripted(form_, repaint);
  const auto after = testsupport::CountResources(::GetCurrentProcessId());

  EXPECT_EQ(text_, "the paint failed.");
  EXPECT_EQ(failed - failedBefore, kWindowRounds) << "the window did not repaint each time";
  ASSERT_TRUE(before && after && before->gdiObjects && after->gdiObjects) << "cannot count this process's resources";
  EXPECT_EQ(after->gdiObjects, before->gdiObjects);
}

}  // namespace
