#include "support/UserKey.h"

#include <string>

#include "support/HarnessError.h"

namespace testsupport {

RegistryKey OpenUserKey(const char* path, REGSAM access) {
  HKEY key = nullptr;
  const LONG result =
      ::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) throw HarnessError("cannot open " + std::string(path) + ": " + std::to_string(result));
  return RegistryKey(key);
}

}  // namespace testsupport
