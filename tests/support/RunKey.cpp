#include "support/RunKey.h"

#include <windows.h>
#include <sddl.h>

#include <vector>

#include "support/Handle.h"
#include "support/HarnessError.h"
#include "support/UserKey.h"

namespace testsupport {

namespace {

const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

RegistryKey OpenRunKey(REGSAM access) { return OpenUserKey(kRunKey, access); }

}  // namespace

std::optional<RegistryText> ReadRunValue(const std::string& name) {
  const RegistryKey key = OpenRunKey(KEY_QUERY_VALUE);
  DWORD type = 0;
  DWORD size = 0;
  if (::RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::vector<char> data(size + 1, '\0');
  if (::RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
      ERROR_SUCCESS) {
    throw HarnessError("cannot read the Run value " + name);
  }
  return RegistryText{type, std::string(data.data())};
}

void WriteRunValue(const std::string& name, const std::string& text) {
  const RegistryKey key = OpenRunKey(KEY_SET_VALUE);
  if (::RegSetValueExA(key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1)) != ERROR_SUCCESS) {
    throw HarnessError("cannot write the Run value " + name);
  }
}

void RemoveRunValue(const std::string& name) {
  const RegistryKey key = OpenRunKey(KEY_SET_VALUE);
  const LONG result = ::RegDeleteValueA(key.get(), name.c_str());
  if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) {
    throw HarnessError("cannot remove the Run value " + name);
  }
}

RunValueScope::~RunValueScope() {
  try {
    if (saved_) {
      WriteRunValue(name_, saved_->text);
    } else {
      RemoveRunValue(name_);
    }
  } catch (const HarnessError&) {
    // A destructor cannot report; the next test's own checks will.
  }
}

RunKeyReadOnlyScope::RunKeyReadOnlyScope() {
  const RegistryKey key = OpenRunKey(READ_CONTROL | WRITE_DAC);
  DWORD size = 0;
  ::RegGetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, nullptr, &size);
  saved_.resize(size);
  if (::RegGetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, saved_.data(), &size) != ERROR_SUCCESS) {
    throw HarnessError("cannot read the Run key's access list");
  }
  // Everyone may read the key and change its access list, nothing more.
  PSECURITY_DESCRIPTOR readOnly = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;KRRCWD;;;WD)", SDDL_REVISION_1, &readOnly,
                                                              nullptr)) {
    throw HarnessError("cannot make an access list");
  }
  const LONG result = ::RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, readOnly);
  ::LocalFree(readOnly);
  if (result != ERROR_SUCCESS) throw HarnessError("cannot change the Run key's access list");
}

RunKeyReadOnlyScope::~RunKeyReadOnlyScope() {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, WRITE_DAC, &key) != ERROR_SUCCESS) return;
  ::RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, saved_.data());
  ::RegCloseKey(key);
}

}  // namespace testsupport
