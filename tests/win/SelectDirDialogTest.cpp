// The folder browser component against the real shell dialog, with a counting
// allocator standing in for the shell's so that every block and reference it
// takes can be seen given back.
#include "settings/SelectDirDialog.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>

#include "TickScript.h"
#include "support/TempFolder.h"

namespace {

using wintest::Do;
using wintest::PressDialogButton;
using wintest::Step;
using wintest::WaitForDialog;

// The task allocator, counted: blocks go to and come from the system's task
// memory, as the shell's own allocator does, so the browser's identifier list
// may be freed through it.
class CountingAllocator : public IMalloc {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IMalloc)) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  void* STDMETHODCALLTYPE Alloc(SIZE_T size) override {
    lastAllocSize = size;
    if (refuseBlocks) return nullptr;
    ++allocs;
    return ::CoTaskMemAlloc(size);
  }
  void* STDMETHODCALLTYPE Realloc(void* block, SIZE_T size) override { return ::CoTaskMemRealloc(block, size); }
  void STDMETHODCALLTYPE Free(void* block) override {
    ++frees;
    ::CoTaskMemFree(block);
  }
  SIZE_T STDMETHODCALLTYPE GetSize(void*) override { return static_cast<SIZE_T>(-1); }
  int STDMETHODCALLTYPE DidAlloc(void*) override { return -1; }
  void STDMETHODCALLTYPE HeapMinimize() override {}

  ULONG references = 1;  // the test's own
  int allocs = 0;
  int frees = 0;
  SIZE_T lastAllocSize = 0;
  bool refuseBlocks = false;
  bool refuseAllocator = false;
};

CountingAllocator* theAllocator = nullptr;

HRESULT WINAPI CountingAllocatorSource(IMalloc** allocator) {
  if (theAllocator->refuseAllocator) {
    *allocator = nullptr;
    return E_FAIL;
  }
  theAllocator->AddRef();
  *allocator = theAllocator;
  return S_OK;
}

class SelectDirDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { wintest::EnsureApplication(); }
  void SetUp() override { theAllocator = &allocator_; }
  void TearDown() override { theAllocator = nullptr; }

  // Runs Execute while the steps act on the browser; `shown` tells whether a
  // browser appeared at all (it is cancelled then if the steps do not close it).
  bool Execute(std::vector<Step> steps, bool* shown = nullptr) {
    HWND seen = nullptr;
    steps.insert(steps.begin(), WaitForDialog(seen));
    wintest::TickScript script(std::move(steps), [] {});
    const bool result = dialog_.Execute();
    if (shown) *shown = seen != nullptr;
    return result;
  }

  // Chooses `path` in the browser and presses OK.
  std::vector<Step> Choose(const std::string& path) {
    return {wintest::SelectFolder(browser_, path), PressDialogButton(browser_, IDOK)};
  }

  std::vector<Step> CancelIt() {
    return {Do([this] { browser_ = wintest::ThreadDialogs().front(); }), PressDialogButton(browser_, IDCANCEL)};
  }

  CountingAllocator allocator_;
  TSelectDirDialog dialog_{&CountingAllocatorSource};
  HWND browser_ = nullptr;
  testsupport::TempFolder folder_;
  // The shell gives folder paths without the trailing backslash.
  std::string path_ = folder_.Path().substr(0, folder_.Path().size() - 1);
};

TEST_F(SelectDirDialogTest, StartsEmpty) {
  const TSelectDirDialog fresh;
  EXPECT_EQ(fresh.Caption(), "");
  EXPECT_EQ(fresh.Directory(), "");
  EXPECT_EQ(fresh.ulFlags(), TulFlags{});
}

TEST_F(SelectDirDialogTest, ChoiceGivesThePathAndEverythingIsGivenBack) {
  HWND owner = nullptr;
  std::vector<Step> steps = {Do([&] { owner = ::GetWindow(wintest::ThreadDialogs().front(), GW_OWNER); })};
  for (Step& step : Choose(path_)) steps.push_back(step);
  EXPECT_TRUE(Execute(steps));
  EXPECT_EQ(dialog_.Directory(), path_);
  EXPECT_EQ(owner, Application->Handle());
  EXPECT_EQ(allocator_.allocs, 1) << "one buffer";
  EXPECT_EQ(allocator_.lastAllocSize, static_cast<SIZE_T>(MAX_PATH));
  EXPECT_EQ(allocator_.frees, 2) << "the buffer and the chosen item's list";
  EXPECT_EQ(allocator_.references, 1u) << "the allocator is released";
}

TEST_F(SelectDirDialogTest, CancelGivesFalseAndEmptiesAnEarlierChoice) {
  ASSERT_TRUE(Execute(Choose(path_)));
  ASSERT_EQ(dialog_.Directory(), path_);
  allocator_.frees = 0;
  EXPECT_FALSE(Execute(CancelIt()));
  EXPECT_EQ(dialog_.Directory(), "");
  EXPECT_EQ(allocator_.frees, 1) << "the buffer; there is no list";
  EXPECT_EQ(allocator_.references, 1u);
}

TEST_F(SelectDirDialogTest, WithoutAllocatorOrBufferNothingIsShown) {
  struct Case {
    const char* what;
    bool refuseAllocator;
    bool refuseBlocks;
  };
  const Case cases[] = {{"no allocator", true, false}, {"no buffer", false, true}};
  for (const Case& c : cases) {
    allocator_.refuseAllocator = false;
    allocator_.refuseBlocks = false;
    ASSERT_TRUE(Execute(Choose(path_)));
    allocator_.refuseAllocator = c.refuseAllocator;
    allocator_.refuseBlocks = c.refuseBlocks;
    bool shown = true;
    EXPECT_FALSE(Execute(CancelIt(), &shown)) << c.what;
    EXPECT_FALSE(shown) << c.what;
    EXPECT_EQ(dialog_.Directory(), "") << c.what << " still starts the run afresh";
    EXPECT_EQ(allocator_.references, 1u) << c.what;
  }
}

TEST_F(SelectDirDialogTest, CaptionIsTheTextAboveTheTree) {
  dialog_.SetCaption("保存先のフォルダを選んでください");
  bool captionShown = false;
  std::vector<Step> steps = {Do([&] {
    const HWND browser = wintest::ThreadDialogs().front();
    ::EnumChildWindows(
        browser,
        [](HWND child, LPARAM found) {
          if (wintest::WindowText(child) == "保存先のフォルダを選んでください") *reinterpret_cast<bool*>(found) = true;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&captionShown));
  })};
  for (Step& step : CancelIt()) steps.push_back(step);
  EXPECT_FALSE(Execute(steps));
  EXPECT_TRUE(captionShown);
  EXPECT_EQ(dialog_.Caption(), "保存先のフォルダを選んでください");
}

TEST_F(SelectDirDialogTest, KeepsCaptionAndFlagsAcrossRuns) {
  dialog_.SetCaption("title");
  dialog_.SetulFlags({TulFlag::sRETURNONLYFSDIRS, TulFlag::sSTATUSTEXT});
  ASSERT_TRUE(Execute(Choose(path_)));
  EXPECT_EQ(dialog_.Caption(), "title");
  EXPECT_EQ(dialog_.ulFlags(), (TulFlags{TulFlag::sRETURNONLYFSDIRS, TulFlag::sSTATUSTEXT}));
}

}  // namespace
