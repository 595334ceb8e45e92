// The end-to-end tests run twice, against the 64-bit build and against the
// 32-bit product; this makes sure each pass drives the build it was meant for,
// so that a wrong path or a fallback cannot pass the product untested.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "Harness.h"

namespace e2e {
namespace {

// The word size the run asks for: TAPESTRA_E2E_BITS, 64 when unset (the build
// beside the 64-bit test executable).
std::string BitsAskedFor() {
  char bits[8] = {};
  const DWORD length = ::GetEnvironmentVariableA("TAPESTRA_E2E_BITS", bits, sizeof bits);
  return length > 0 && length < sizeof bits ? std::string(bits, length) : std::string("64");
}

TEST(E2e_BuildUnderTest, TheProgramRunsWithTheWordSizeAskedFor) {
  const std::string bits = BitsAskedFor();
  ASSERT_TRUE(bits == "32" || bits == "64") << "TAPESTRA_E2E_BITS is " << bits;
  Installation installation;
  AppProcess app = installation.Start();
  EXPECT_EQ(app.IsWow64(), bits == "32") << "the program under test is not the " << bits << "-bit build";
}

}  // namespace
}  // namespace e2e
