// The capture path a thousand times in one process: the watcher's SaveWall,
// the preview loaded from the archived copy, and a notice of the program's
// make-up shown and painted with it, hidden now and then. Afterwards the
// process holds no more handles, GDI objects, USER objects or memory than it
// did after the first few rounds.
#include <windows.h>

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "FormLayout.h"
#include "WinTestSupport.h"
#include "capture/IEWall.h"
#include "classlib/FileSystem.h"
#include "classlib/Form.h"
#include "classlib/Image.h"
#include "classlib/Label.h"
#include "classlib/PaintBox.h"
#include "classlib/Panel.h"
#include "classlib/PathText.h"
#include "classlib/PreviewPicture.h"
#include "support/Files.h"
#include "support/ProcessResources.h"
#include "support/TempFolder.h"
#include "support/UserFolders.h"
#include "ui/Effect.h"

namespace {

constexpr int kRounds = 1000;
// Rounds before the first count: first paints and first loads fill caches
// that then stay as they are.
constexpr int kWarmUpRounds = 20;
constexpr int kHideEvery = 10;
// Memory the heap may take on without a leak; a leaked preview picture alone
// (123 x 91 pixels, 44 KB) a round would be a hundred times this.
constexpr std::uint64_t kMemoryTolerance = 512 * 1024;

// A notice made up as the program's: the gradient in a paint box, the file
// name, the preview and the message strip.
class Notice : public TForm {
 public:
  Notice()
      : TForm(FormDesign{"TEnduranceNotice", "notice", TBorderStyle::bsDialog, 844, 303, 142, 151},
              wintest::FormOwner()),
        pnlBase(*this, 0, 0, 142, 151, BaseStyle()),
        pbxBase(pnlBase, 0, 0, 138, 122),
        lblFileName(pnlBase, 0, 104, 138, 17, ""),
        imgPreview(pnlBase, 8, 8, 123, 91, ImageScaling::Stretch),
        pnlMessage(pnlBase, 0, 122, 138, 25, MessageStyle()) {
    pnlBase.SetAlign(TAlign::alClient);
    pbxBase.SetAlign(TAlign::alClient);
    pnlMessage.SetAlign(TAlign::alBottom);
    pbxBase.OnPaint = [this](HDC dc) {
      DrawGradient(dc, 0, 0, pbxBase.ClientWidth(), pbxBase.ClientHeight(), 0xC08000, 0xFFFFFF);
    };
  }

  // What the poll does with a new archive file, painted at once.
  void ShowCapture(const std::string& archived) {
    imgPreview.SetPicture(LoadPreviewPicture(archived, imgPreview.ClientWidth(), imgPreview.ClientHeight()));
    lblFileName.SetCaption(ExtractFileName(archived, &IsSystemLeadByte));
    ::SetWindowPos(Handle(), HWND_TOPMOST, 100, 100, 150, 160, 0);
    Show();
    ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }

 private:
  static PanelStyle BaseStyle() {
    PanelStyle style;
    style.clientEdge = true;
    return style;
  }
  static PanelStyle MessageStyle() {
    PanelStyle style;
    style.color = RGB(255, 251, 240);
    style.caption = "壁紙を保存しました";
    return style;
  }

  TPanel pnlBase;
  TPaintBox pbxBase;
  TLabel lblFileName;
  TImage imgPreview;
  TPanel pnlMessage;
};

void HandlePendingMessages() {
  MSG message;
  while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
}

class Endurance_CapturePath : public ::testing::Test {
 protected:
  void SetUp() override {
    wallFile_ = TIEWall(false, FILETIME{}).GetWallFileName();
    testsupport::WriteFileBytes(wallFile_, wintest::SmallBitmap(61, 37, 7));
  }
  void TearDown() override { ::DeleteFileA(wallFile_.c_str()); }

  testsupport::BrowserFolderScope browserFolder_;
  std::string wallFile_;
  testsupport::TempFolder archive_;
};

TEST_F(Endurance_CapturePath, AThousandCapturesAndNoticesLeaveTheResourcesAsTheyWere) {
  const TIEWall wall(true, FILETIME{});
  Notice notice;
  std::optional<testsupport::ProcessResources> before;
  const DWORD started = ::GetTickCount();
  for (int round = 1; round <= kRounds; ++round) {
    const std::string archived = wall.SaveWall(archive_.Path());
    notice.ShowCapture(archived);
    if (round % kHideEvery == 0) notice.Hide();
    HandlePendingMessages();
    // Every round finds the folder empty and costs the same (a day of a
    // thousand names is for the real executable's endurance run). A handle to
    // the copy left open would keep it from going.
    ASSERT_TRUE(::DeleteFileA(archived.c_str())) << "round " << round << ": " << archived;
    if (round == kWarmUpRounds) before = testsupport::CountResources(::GetCurrentProcessId());
  }
  const auto after = testsupport::CountResources(::GetCurrentProcessId());
  ASSERT_TRUE(before && after) << "cannot count this process's resources";

  std::cout << "[ figures  ] " << kRounds << " rounds in " << (::GetTickCount() - started) / 1000.0 << " s\n"
            << "[ figures  ] after " << kWarmUpRounds << ": " << *before << "\n"
            << "[ figures  ] after " << kRounds << ": " << *after << std::endl;
  EXPECT_EQ(after->handles, before->handles);
  EXPECT_EQ(after->gdiObjects, before->gdiObjects);
  EXPECT_EQ(after->userObjects, before->userObjects);
  EXPECT_LE(after->privateBytes, before->privateBytes + kMemoryTolerance);
}

}  // namespace
