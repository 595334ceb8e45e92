#include "capture/HistoryFile.h"

#include <windows.h>

#include "capture/HistoryTail.h"
#include "capture/PublicFunctions.h"
#include "classlib/FileStream.h"
#include "classlib/Handle.h"

namespace {

const char kHistoryFileName[] = "history.txt";

bool WriteAll(HANDLE file, const std::string& text) {
  DWORD written = 0;
  return ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

}  // namespace

std::string GetHistoryFileName() { return GetAppDir() + kHistoryFileName; }

std::string HistoryTimeNow() {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  return FormatHistoryTime(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
}

std::optional<AppendedLine> AppendHistory(const std::string& historyFile, const HistoryEntry& entry) {
  FileHandle file(::CreateFileA(historyFile.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  std::string text = FormatHistoryLine(entry);
  const FileVersion before = ReadFileVersion(file.get());
  std::uint64_t start = before.size;
  if (start > 0) {
    LARGE_INTEGER last;
    last.QuadPart = static_cast<LONGLONG>(start - 1);
    char byte = 0;
    DWORD got = 0;
    if (!::SetFilePointerEx(file.get(), last, nullptr, FILE_BEGIN) ||
        !::ReadFile(file.get(), &byte, 1, &got, nullptr) || got != 1) {
      return std::nullopt;
    }
    if (byte != '\n') {
      text = "\r\n" + text;
      start += 2;
    }
  }
  const LARGE_INTEGER end{};
  if (!::SetFilePointerEx(file.get(), end, nullptr, FILE_END) || !WriteAll(file.get(), text)) return std::nullopt;
  return AppendedLine{start, before};
}

std::vector<HistoryEntry> ReadRecentCaptures(const std::string& historyFile, std::size_t count) {
  std::vector<HistoryEntry> entries;
  try {
    // Sharing everything: another program that writes or replaces the file
    // meanwhile is never refused for the menu's sake.
    TFileSource file(historyFile, FileSharing::All);
    ReadHistoryTail(file, file.Size(), count,
                    [&](const HistoryLine& line, std::uint64_t) { entries.push_back(line.Entry()); });
  } catch (...) {
    // Missing, held or unreadable: the menu shows no captures.
  }
  return entries;
}
