// The user's Run key, read and written by the tests themselves: the value that
// makes a program start when the user signs in, with its type and text.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct RegistryText {
  unsigned long type;  // REG_SZ, REG_EXPAND_SZ...
  std::string text;    // without its terminator

  bool operator==(const RegistryText& other) const { return type == other.type && text == other.text; }
};

// The value `name` of HKCU\Software\Microsoft\Windows\CurrentVersion\Run, or
// nothing when it is missing.
std::optional<RegistryText> ReadRunValue(const std::string& name);
// These throw HarnessError when they fail; removing a missing value succeeds.
void WriteRunValue(const std::string& name, const std::string& text);
void RemoveRunValue(const std::string& name);

// The value as it was when the scope began is put back when it ends, so that
// the next test finds the user's registry as this one did.
class RunValueScope {
 public:
  explicit RunValueScope(std::string name) : name_(std::move(name)), saved_(ReadRunValue(name_)) {}
  ~RunValueScope();
  RunValueScope(const RunValueScope&) = delete;
  RunValueScope& operator=(const RunValueScope&) = delete;

 private:
  std::string name_;
  std::optional<RegistryText> saved_;
};

// For the length of a scope, the Run key refuses changes: its access list lets
// everyone read it and no one write it. The list it had is put back at the end.
// Throws HarnessError when the list cannot be changed.
class RunKeyReadOnlyScope {
 public:
  RunKeyReadOnlyScope();
  ~RunKeyReadOnlyScope();
  RunKeyReadOnlyScope(const RunKeyReadOnlyScope&) = delete;
  RunKeyReadOnlyScope& operator=(const RunKeyReadOnlyScope&) = delete;

 private:
  std::vector<unsigned char> saved_;  // the key's security descriptor, self-relative
};

}  // namespace testsupport
