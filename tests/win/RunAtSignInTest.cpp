// Starting at sign-in: the value "Tapestra" of the user's Run key, as this
// process's own executable, read, added, repointed and removed.
#include "settings/RunAtSignIn.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/RunKey.h"

namespace {

using testsupport::ReadRunValue;
using testsupport::RegistryText;
using testsupport::RemoveRunValue;
using testsupport::WriteRunValue;

std::string QuotedExecutable() {
  char path[MAX_PATH + 1] = {};
  const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
  return "\"" + std::string(path, length) + "\"";
}

class RunAtSignInTest : public ::testing::Test {
 protected:
  void SetUp() override { RemoveRunValue("Tapestra"); }

  testsupport::RunValueScope saved_{"Tapestra"};
};

TEST_F(RunAtSignInTest, TheCommandIsTheQuotedFullPathOfTheExecutable) {
  const std::string command = RunAtSignInCommand();
  EXPECT_EQ(command, QuotedExecutable());
  EXPECT_EQ(command.front(), '"');
  EXPECT_NE(command.find(":\\"), std::string::npos) << "a full path: " << command;
}

TEST_F(RunAtSignInTest, OnAddsTheValueAndOffRemovesIt) {
  EXPECT_FALSE(RunsAtSignIn());
  SetRunAtSignIn(true);
  EXPECT_EQ(ReadRunValue("Tapestra"), (RegistryText{REG_SZ, QuotedExecutable()}));
  EXPECT_TRUE(RunsAtSignIn());
  SetRunAtSignIn(true);
  EXPECT_EQ(ReadRunValue("Tapestra"), (RegistryText{REG_SZ, QuotedExecutable()})) << "on twice";

  SetRunAtSignIn(false);
  EXPECT_EQ(ReadRunValue("Tapestra"), std::nullopt);
  EXPECT_FALSE(RunsAtSignIn());
  EXPECT_NO_THROW(SetRunAtSignIn(false)) << "off with no value";
  EXPECT_EQ(ReadRunValue("Tapestra"), std::nullopt);
}

TEST_F(RunAtSignInTest, AValueNamingAnotherProgramCountsAsOnAndOnRepointsIt) {
  const std::string elsewhere = "\"C:\\Old Tapestra\\Tapestra.exe\"";
  WriteRunValue("Tapestra", elsewhere);
  EXPECT_TRUE(RunsAtSignIn());
  SetRunAtSignIn(true);
  EXPECT_EQ(ReadRunValue("Tapestra"), (RegistryText{REG_SZ, QuotedExecutable()}));

  WriteRunValue("Tapestra", elsewhere);
  SetRunAtSignIn(false);
  EXPECT_FALSE(RunsAtSignIn());
}

TEST_F(RunAtSignInTest, OtherValuesOfTheRunKeyAreLeftAlone) {
  testsupport::RunValueScope other("Tapestra test neighbour");
  WriteRunValue("Tapestra test neighbour", "\"C:\\neighbour.exe\"");
  SetRunAtSignIn(true);
  SetRunAtSignIn(false);
  EXPECT_EQ(ReadRunValue("Tapestra test neighbour"), (RegistryText{REG_SZ, "\"C:\\neighbour.exe\""}));
}

TEST_F(RunAtSignInTest, ARefusingRegistryRaisesTheJapaneseErrorAndChangesNothing) {
  std::string message;
  {
    const testsupport::RunKeyReadOnlyScope readOnly;
    EXPECT_FALSE(RunsAtSignIn()) << "reading still works";
    try {
      SetRunAtSignIn(true);
    } catch (const ERunAtSignInError& error) {
      message = error.what();
    }
  }
  EXPECT_EQ(message, "自動起動の設定を変更できません (5)") << "5: access denied";
  EXPECT_EQ(ReadRunValue("Tapestra"), std::nullopt);
  // The access list is back: the same call now works.
  SetRunAtSignIn(true);
  EXPECT_TRUE(RunsAtSignIn());
}

}  // namespace
