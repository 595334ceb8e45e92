// Windows' side of a race with the copy: a second process that rewrites or
// replaces a watched file while Tapestra copies it, as Explorer does when the
// background changes again at that moment.
//
//     tapestra_source_rewriter.exe rewrite|rename TARGET REPLACEMENT ARCHIVE REPORT
//
// It waits for ARCHIVE, the archive that the copy of TARGET is writing, to
// appear; then "rewrite" opens TARGET for writing (letting others read),
// empties it and writes the bytes of REPLACEMENT into it, and "rename" moves
// TARGET aside (to TARGET.old) and REPLACEMENT into its place. REPORT
// receives a line that says what happened. Exit code 0 when that succeeded
// while the archive was being written, before and after it; 1 when it failed;
// 2 when the copy was over before it was done (the race was lost, nothing is
// known); 3 when the archive did not appear within 30 seconds; 4 for wrong
// arguments.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/Handle.h"

namespace {

using testsupport::FileHandle;

constexpr DWORD kAppearTimeoutMs = 30000;

// The archive is open in the copy, which shares it with no one.
bool BeingWritten(const std::string& archive) {
  const FileHandle file(::CreateFileA(archive.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  return !file && ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// Rewrites `target` in place with `bytes`, as a writer that lets others read does.
bool Rewrite(const std::string& target, const std::vector<std::uint8_t>& bytes) {
  FileHandle file(
      ::CreateFileA(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING, 0, nullptr));
  DWORD written = 0;
  return file && ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

// Replaces `target` by `replacement` by renames: the old file aside, the new one in.
bool Replace(const std::string& target, const std::string& replacement) {
  return ::MoveFileExA(target.c_str(), (target + ".old").c_str(), MOVEFILE_REPLACE_EXISTING) &&
         ::MoveFileExA(replacement.c_str(), target.c_str(), 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) return 4;
  const std::string mode = argv[1];
  const std::string target = argv[2];
  const std::string replacement = argv[3];
  const std::string archive = argv[4];
  const std::optional<std::vector<std::uint8_t>> bytes = testsupport::ReadFileBytes(replacement);
  if ((mode != "rewrite" && mode != "rename") || !bytes) return 4;

  const DWORD start = ::GetTickCount();
  while (::GetFileAttributesA(archive.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (::GetTickCount() - start > kAppearTimeoutMs) return 3;
    ::Sleep(1);
  }
  const bool before = BeingWritten(archive);
  const bool done = mode == "rewrite" ? Rewrite(target, *bytes) : Replace(target, replacement);
  const DWORD error = ::GetLastError();
  const bool after = BeingWritten(archive);
  testsupport::WriteTextFile(argv[5], mode + (done ? ": done" : ": failed with error " + std::to_string(error)) +
                                          "; the archive was being written before: " + (before ? "yes" : "no") +
                                          ", after: " + (after ? "yes" : "no"));
  if (!done) return 1;
  return before && after ? 0 : 2;
}
