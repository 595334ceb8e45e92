// The fixture of the tests that drive the running program through its tray
// menu and its dialogs: a copy of the program with the browser's folder and an
// archive folder that option.ini names, and the program once started. Its
// folders go when the test ends, after the program.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Harness.h"
#include "Wait.h"

#include "support/Files.h"
#include "support/Timeouts.h"
#include "support/UserFolders.h"

namespace e2e {

class TrayAppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::CreateBrowserFolder();
    archive_ = tapestra_.Folder() + "archive\\";
    testsupport::CreateFolder(archive_);
    tapestra_.WriteIni("[General]\r\nSaveDir=" + archive_ + "\r\n");
  }

  void TearDown() override {
    app_.reset();  // the program ends before its folders go
    testsupport::RemoveBrowserFolder();
  }

  // Starts the program and waits until it has its main form and waits for input.
  void Start() {
    app_.emplace(tapestra_.Folder() + "Tapestra.exe");
    ASSERT_TRUE(app_->WaitUntilIdle(testsupport::kStartTimeout));
    ASSERT_TRUE(WaitUntil([&] { return MainForm(*app_) != nullptr; }, testsupport::kStartTimeout))
        << "no main form";
  }

  Installation tapestra_;
  std::string archive_;
  std::optional<AppProcess> app_;
};

}  // namespace e2e
