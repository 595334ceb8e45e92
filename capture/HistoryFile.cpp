#include "capture/HistoryFile.h"

#include <windows.h>

#include "capture/PublicFunctions.h"
#include "classlib/Exceptions.h"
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

std::vector<HistoryEntry> EntriesOfSize(const std::string& historyFile, std::uint64_t size) {
  std::vector<HistoryEntry> entries;
  try {
    TFileSource file(historyFile);
    ReadHistory(file, [&](const HistoryEntry& entry) {
      if (entry.size == size) entries.insert(entries.begin(), entry);
    });
  } catch (const EFOpenError&) {
    // No history yet, or none that can be read: nothing to compare with.
  }
  return entries;
}

bool AppendHistory(const std::string& historyFile, const HistoryEntry& entry) {
  FileHandle file(::CreateFileA(historyFile.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  std::string text = FormatHistoryLine(entry);
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(file.get(), &size)) return false;
  if (size.QuadPart > 0) {
    LARGE_INTEGER last;
    last.QuadPart = size.QuadPart - 1;
    char byte = 0;
    DWORD got = 0;
    if (!::SetFilePointerEx(file.get(), last, nullptr, FILE_BEGIN) ||
        !::ReadFile(file.get(), &byte, 1, &got, nullptr) || got != 1) {
      return false;
    }
    if (byte != '\n') text = "\r\n" + text;
  }
  const LARGE_INTEGER end{};
  return ::SetFilePointerEx(file.get(), end, nullptr, FILE_END) && WriteAll(file.get(), text);
}
