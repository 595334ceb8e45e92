#include "bench/BenchFiles.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "classlib/Handle.h"
#include "support/UserFolders.h"

namespace bench {

void WriteTestPicture(const std::string& path, const TestPicture& picture) {
  FileHandle file(
      ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) FailWithLastError("cannot create " + path);
  const auto write = [&](const void* bytes, std::size_t count) {
    DWORD written = 0;
    if (!::WriteFile(file.get(), bytes, static_cast<DWORD>(count), &written, nullptr) || written != count) {
      FailWithLastError("cannot write " + path);
    }
  };
  const std::vector<std::uint8_t> headers = TestBitmapHeaders(picture);
  write(headers.data(), headers.size());
  std::vector<std::uint8_t> chunk(1 << 20);
  for (std::uint64_t at = 0, total = picture.PixelBytes(); at < total;) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), total - at));
    FillTestPixels(chunk.data(), n, at);
    write(chunk.data(), n);
    at += n;
  }
}

std::string PrepareWatchedFile() {
  testsupport::MakeBrowserFolderPath();
  return testsupport::WatchedFile();
}

namespace {

WIN32_FILE_ATTRIBUTE_DATA Attributes(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) FailWithLastError("cannot read " + path);
  return data;
}

}  // namespace

FILETIME LastWriteTime(const std::string& path) { return Attributes(path).ftLastWriteTime; }

std::uint64_t FileBytes(const std::string& path) {
  const WIN32_FILE_ATTRIBUTE_DATA data = Attributes(path);
  return static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

void FailWithLastError(const std::string& what) {
  throw std::runtime_error(what + " (error " + std::to_string(::GetLastError()) + ")");
}

}  // namespace bench
