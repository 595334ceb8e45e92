#include "classlib/PathText.h"

#include <cstring>

namespace {

const char kPathDelimiters[] = "\\:";

bool IsDelimiter(char c, const char* delimiters) {
  return c != '\0' && std::strchr(delimiters, c) != nullptr;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsAsciiLetter(char c) { return AsciiUpper(c) >= 'A' && AsciiUpper(c) <= 'Z'; }

// Hands `visit` the position of every single-byte character from `from` on,
// which must begin a character, until it answers false. The scan runs forward:
// only so is it known which bytes begin characters, since a second byte may
// itself look like a lead byte.
template <class Visit>
void ForEachSingleByteCharacter(const std::string& text, std::string::size_type from, LeadBytePredicate isLeadByte,
                                Visit visit) {
  for (std::string::size_type pos = from; pos < text.size();) {
    if (isLeadByte(static_cast<unsigned char>(text[pos]))) {
      pos += 2;
    } else {
      if (!visit(pos)) return;
      ++pos;
    }
  }
}

// Position of the first whole backslash at or after `from`; npos when there is none.
std::string::size_type NextBackslash(const std::string& text, std::string::size_type from,
                                     LeadBytePredicate isLeadByte) {
  std::string::size_type found = std::string::npos;
  ForEachSingleByteCharacter(text, from, isLeadByte, [&](std::string::size_type pos) {
    if (text[pos] != '\\') return true;
    found = pos;
    return false;
  });
  return found;
}

}  // namespace

std::string::size_type LastDelimiter(const std::string& text, const char* delimiters,
                                     LeadBytePredicate isLeadByte) {
  std::string::size_type last = std::string::npos;
  ForEachSingleByteCharacter(text, 0, isLeadByte, [&](std::string::size_type pos) {
    if (IsDelimiter(text[pos], delimiters)) last = pos;
    return true;
  });
  return last;
}

bool EndsWithBackslash(const std::string& path, LeadBytePredicate isLeadByte) {
  return !path.empty() && LastDelimiter(path, "\\", isLeadByte) == path.size() - 1;
}

void AppendTrailingBackslash(std::string& path, LeadBytePredicate isLeadByte) {
  if (!EndsWithBackslash(path, isLeadByte)) path += '\\';
}

std::string ExtractFilePath(const std::string& path, LeadBytePredicate isLeadByte) {
  const auto pos = LastDelimiter(path, kPathDelimiters, isLeadByte);
  return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

std::string ExtractFileName(const std::string& path, LeadBytePredicate isLeadByte) {
  const auto pos = LastDelimiter(path, kPathDelimiters, isLeadByte);
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

bool IsFullPath(const std::string& path, LeadBytePredicate isLeadByte) {
  if (path.find('\0') != std::string::npos) return false;
  if (path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' && path[2] == '\\') return true;
  if (path.compare(0, 2, "\\\\") != 0) return false;
  // The server's name runs to the next whole backslash: the second byte of a
  // double-byte character in it may have the code of one.
  const std::string::size_type serverEnd = NextBackslash(path, 2, isLeadByte);
  if (serverEnd == std::string::npos || serverEnd == 2) return false;
  const std::string::size_type share = serverEnd + 1;
  return share < path.size() && path[share] != '\\';
}

bool SamePath(const std::string& a, const std::string& b, LeadBytePredicate isLeadByte) {
  if (a.size() != b.size()) return false;
  for (std::string::size_type i = 0; i < a.size(); ++i) {
    if (isLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (AsciiUpper(a[i]) != AsciiUpper(b[i])) {
      return false;
    }
  }
  return true;
}
