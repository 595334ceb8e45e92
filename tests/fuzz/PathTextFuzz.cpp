// Fuzzes the character-wise path rules with arbitrary bytes, as an option.ini
// holding junk or binary bytes hands them in SaveDir to the start-up's
// full-path check and to the capture step: a lead byte at the very end, lead
// bytes followed by "\" or ":", NULs. The reference decides each byte's role
// with a scan of its own: a byte begins a character exactly when the byte
// before it is no lead byte that itself begins one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "classlib/PathText.h"

namespace {

// Code page 932: the first bytes of the double-byte characters.
bool IsCp932LeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

void Require(bool condition) {
  if (!condition) std::abort();
}

// For every byte, whether a character begins there.
std::vector<char> CharacterStarts(const std::string& text) {
  std::vector<char> starts(text.size());
  bool previousWasLead = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    starts[i] = !previousWasLead;
    previousWasLead = starts[i] && IsCp932LeadByte(static_cast<unsigned char>(text[i]));
  }
  return starts;
}

// The last byte that begins a character and is one of the delimiters, or npos.
std::string::size_type ReferenceLastDelimiter(const std::string& text, const std::vector<char>& starts,
                                              const std::string& delimiters) {
  for (std::size_t i = text.size(); i-- > 0;) {
    if (starts[i] && text[i] != '\0' && delimiters.find(text[i]) != std::string::npos) return i;
  }
  return std::string::npos;
}

// A drive's root, or two backslashes, a server, a whole backslash and a share,
// read with the reference's own character starts.
bool ReferenceIsFullPath(const std::string& text, const std::vector<char>& starts) {
  if (text.find('\0') != std::string::npos) return false;
  const bool letter = !text.empty() && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
  if (letter && text.size() >= 3 && text[1] == ':' && text[2] == '\\') return true;
  if (text.size() < 2 || text[0] != '\\' || text[1] != '\\') return false;
  for (std::size_t i = 2; i < text.size(); ++i) {
    if (starts[i] && text[i] == '\\') return i > 2 && i + 1 < text.size() && text[i + 1] != '\\';
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path(reinterpret_cast<const char*>(data), size);

  const std::vector<char> starts = CharacterStarts(path);
  const auto slash = LastDelimiter(path, "\\", &IsCp932LeadByte);
  const auto either = LastDelimiter(path, "\\:", &IsCp932LeadByte);
  Require(slash == ReferenceLastDelimiter(path, starts, "\\"));
  Require(either == ReferenceLastDelimiter(path, starts, "\\:"));

  // The folder part and the name part split the path at its last delimiter.
  const std::string folder = ExtractFilePath(path, &IsCp932LeadByte);
  const std::string name = ExtractFileName(path, &IsCp932LeadByte);
  Require(folder + name == path);
  Require(folder.size() == (either == std::string::npos ? 0 : either + 1));
  // The name begins at a character, so it holds no delimiter of its own.
  Require(LastDelimiter(name, "\\:", &IsCp932LeadByte) == std::string::npos);

  // The trailing-backslash rule: one backslash is added unless the last
  // character is one. A path cut inside its last character (a lone lead byte
  // at the end) takes the added byte as that character's second byte, so it
  // ends in a whole backslash only after a second one; from then on nothing changes.
  const bool ended = EndsWithBackslash(path, &IsCp932LeadByte);
  Require(ended == (!path.empty() && slash == path.size() - 1));
  std::string once = path;
  AppendTrailingBackslash(once, &IsCp932LeadByte);
  Require(once == (ended ? path : path + "\\"));
  const bool cutShort = !path.empty() && starts.back() && IsCp932LeadByte(static_cast<unsigned char>(path.back()));
  Require(EndsWithBackslash(once, &IsCp932LeadByte) == !cutShort);
  std::string twice = once;
  AppendTrailingBackslash(twice, &IsCp932LeadByte);
  Require(twice == (cutShort ? once + "\\" : once));
  Require(EndsWithBackslash(twice, &IsCp932LeadByte));

  // The full-path rule; what follows a full path's start never takes it back.
  const bool full = IsFullPath(path, &IsCp932LeadByte);
  Require(full == ReferenceIsFullPath(path, starts));
  if (full) Require(IsFullPath(once, &IsCp932LeadByte));
  return 0;
}
