// Character-wise tests on 8-bit multibyte paths. A double-byte character is
// one character: its second byte never counts as a delimiter, even when it
// has the code of "\".
#pragma once

#include <string>

// Tells whether a byte starts a double-byte character (the system's lead-byte
// test on Windows).
using LeadBytePredicate = bool (*)(unsigned char);

// Position of the last whole single-byte character that is one of
// `delimiters`, or npos. A lead byte as the last byte of the text is a
// (truncated) double-byte character.
std::string::size_type LastDelimiter(const std::string& text, const char* delimiters,
                                     LeadBytePredicate isLeadByte);

// The last whole character is "\".
bool EndsWithBackslash(const std::string& path, LeadBytePredicate isLeadByte);

// Appends "\" unless the last character is one; an empty path becomes "\".
void AppendTrailingBackslash(std::string& path, LeadBytePredicate isLeadByte);

// Everything up to and including the last "\" or ":"; empty when there is none.
std::string ExtractFilePath(const std::string& path, LeadBytePredicate isLeadByte);

// Everything after the last "\" or ":"; the whole path when there is none.
std::string ExtractFileName(const std::string& path, LeadBytePredicate isLeadByte);

// The path means the same whatever the current drive and folder are: a drive
// letter, a colon and a backslash ("C:\..."), or a network share: two
// backslashes, a server, a backslash and a share ("\\server\share..."). An
// empty path, "pictures", "\pictures" and "C:pictures" are resolved against the
// current folder or drive. A text holding a NUL is no path at all: the system
// would see only what comes before it.
bool IsFullPath(const std::string& path, LeadBytePredicate isLeadByte);

// Two paths name the same file as the file system compares names: letters
// without regard to case, a double-byte character byte for byte (its second
// byte may have a letter's code and still is no letter).
bool SamePath(const std::string& a, const std::string& b, LeadBytePredicate isLeadByte);
