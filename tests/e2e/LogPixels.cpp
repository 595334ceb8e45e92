#include "LogPixels.h"

#include <string>

#include "support/HarnessError.h"

namespace e2e {

using namespace testsupport;

namespace {

constexpr char kDesktopKey[] = "Control Panel\\Desktop";
constexpr char kLogPixels[] = "LogPixels";

// An open registry key, closed when the object goes.
class DesktopKey {
 public:
  DesktopKey() {
    const LONG result = ::RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0,
                                          KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr);
    if (result != ERROR_SUCCESS) throw HarnessError("cannot open " + std::string(kDesktopKey));
  }
  ~DesktopKey() { ::RegCloseKey(key_); }
  DesktopKey(const DesktopKey&) = delete;
  DesktopKey& operator=(const DesktopKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

bool WriteLogPixels(HKEY key, DWORD dotsPerInch) {
  return ::RegSetValueExA(key, kLogPixels, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dotsPerInch),
                          sizeof dotsPerInch) == ERROR_SUCCESS;
}

}  // namespace

LogPixelsSetting::LogPixelsSetting(DWORD dotsPerInch) {
  DesktopKey key;
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  if (::RegQueryValueExA(key.get(), kLogPixels, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
          ERROR_SUCCESS &&
      type == REG_DWORD) {
    old_ = value;
  }
  if (!WriteLogPixels(key.get(), dotsPerInch)) throw HarnessError("cannot set " + std::string(kLogPixels));
}

LogPixelsSetting::~LogPixelsSetting() {
  try {
    DesktopKey key;
    if (old_) {
      WriteLogPixels(key.get(), *old_);
    } else {
      ::RegDeleteValueA(key.get(), kLogPixels);
    }
  } catch (const HarnessError&) {
    // The prefix is the test run's own and goes with it.
  }
}

}  // namespace e2e
