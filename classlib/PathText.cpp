#include "classlib/PathText.h"

#include <cstring>

namespace {

const char kPathDelimiters[] = "\\:";

bool IsDelimiter(char c, const char* delimiters) {
  return c != '\0' && std::strchr(delimiters, c) != nullptr;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string::size_type LastDelimiter(const std::string& text, const char* delimiters,
                                     LeadBytePredicate isLeadByte) {
  // The scan runs forward from the start: only there is it known which bytes
  // begin characters, since a second byte may itself look like a lead byte.
  std::string::size_type last = std::string::npos;
  for (std::string::size_type pos = 0; pos < text.size();) {
    if (isLeadByte(static_cast<unsigned char>(text[pos]))) {
      pos += 2;
    } else {
      if (IsDelimiter(text[pos], delimiters)) last = pos;
      ++pos;
    }
  }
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
