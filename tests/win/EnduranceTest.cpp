// The capture path a thousand times in one process: the watcher's SaveWall,
// the preview loaded from the archived copy, and the program's notice shown and
// painted with it, hidden now and then. Afterwards the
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
#include "app/Notice.h"
#include "capture/IEWall.h"
#include "support/Files.h"
#include "support/ProcessResources.h"
#include "support/TempFolder.h"
#include "support/UserFolders.h"

namespace {

constexpr int kRounds = 1000;
// Rounds before the first count: first paints and first loads fill caches
// that then stay as they are.
constexpr int kWarmUpRounds = 20;
constexpr int kHideEvery = 10;
// Memory the heap may take on without a leak; a leaked preview picture alone
// (123 x 91 pixels, 44 KB) a round would be a hundred times this.
constexpr std::uint64_t kMemoryTolerance = 512 * 1024;

// What the poll does with a new archive file, painted at once.
void ShowCapture(TNotice& notice, const std::string& archived) {
  notice.LoadArchivedCopy(archived);
  notice.ShowNotice();
  ::RedrawWindow(notice.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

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
  TNotice notice(wintest::FormOwner());
  std::optional<testsupport::ProcessResources> before;
  const DWORD started = ::GetTickCount();
  for (int round = 1; round <= kRounds; ++round) {
    const std::string archived = wall.SaveWall(archive_.Path());
    ShowCapture(notice, archived);
    if (round % kHideEvery == 0) notice.Hide();
    HandlePendingMessages();
    // Every round finds the folder empty and costs the same (a day of a
    // thousand names is for the real executable's endurance run). A handle to
    // the copy left open would keep it from going.
    ASSERT_TRUE(::DeleteFileA(archived.c_str())) << "round " << round << ": " << archived;
    if (round == kWarmUpRounds) before = testsupport::CountResources(::GetCurrentProcessId());
  }
  const auto after = testsupport::CountResources(::GetCurrentProcessId());
  ASSERT_TRUE(before && after && before->gdiObjects && after->gdiObjects) << "cannot count this process's resources";

  std::cout << "[ figures  ] " << kRounds << " rounds in " << (::GetTickCount() - started) / 1000.0 << " s\n"
            << "[ figures  ] after " << kWarmUpRounds << ": " << *before << "\n"
            << "[ figures  ] after " << kRounds << ": " << *after << std::endl;
  EXPECT_EQ(after->handles, before->handles);
  EXPECT_EQ(after->gdiObjects, before->gdiObjects);
  EXPECT_EQ(after->userObjects, before->userObjects);
  EXPECT_LE(after->privateBytes, before->privateBytes + kMemoryTolerance);
}

}  // namespace
