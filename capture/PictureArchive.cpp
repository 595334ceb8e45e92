#include "capture/PictureArchive.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "capture/ArchiveFolder.h"
#include "capture/ContentChecksum.h"
#include "capture/HistoryFile.h"
#include "picture/ImageFormat.h"
#include "picture/BitmapCodec.h"
#include "classlib/Exceptions.h"
#include "classlib/FileStream.h"

namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 18;

// The file `archive` opened, when it can be and still has `size` bytes.
std::optional<TFileSource> OpenOfSize(const std::string& archive, std::uint64_t size) {
  std::optional<TFileSource> file;
  try {
    file.emplace(archive);
  } catch (const EFOpenError&) {
    return std::nullopt;
  }
  if (file->Size() != size) return std::nullopt;
  return file;
}

// Whether the next `count` bytes of `other` are `ours`; `theirs` is the buffer
// they are read into.
bool ReadsTheSame(TFileSource& other, const std::uint8_t* ours, std::size_t count, std::vector<std::uint8_t>& theirs) {
  return other.Read(theirs.data(), count) == count && std::memcmp(ours, theirs.data(), count) == 0;
}

// The earlier archives of `size` bytes that the history keeps no checksum of,
// opened; one that is gone, cannot be opened or has another size by now is left
// out.
std::vector<TFileSource> OpenUnchecked(const std::vector<HistoryEntry>& earlier, std::uint64_t size) {
  std::vector<TFileSource> candidates;
  for (const HistoryEntry& entry : earlier) {
    if (entry.checksum) continue;
    if (std::optional<TFileSource> file = OpenOfSize(entry.archive, size)) candidates.push_back(std::move(*file));
  }
  return candidates;
}

struct CopyResult {
  std::uint64_t checksum;  // of the bytes copied
  bool matched;            // a candidate held every byte
};

// Copies the source into `archive`, takes the checksum of its bytes and, in the
// same pass, drops every candidate at its first difference or read failure.
CopyResult CopyBytes(TFileSource& source, std::uint64_t size, std::vector<TFileSource>& candidates, TNewFile& archive) {
  if (!source.Seek(0)) throw EReadError();
  std::vector<std::uint8_t> chunk(kChunkBytes);
  std::vector<std::uint8_t> theirs(candidates.empty() ? 0 : kChunkBytes);
  ContentChecksum checksum;
  std::uint64_t copied = 0;
  for (;;) {
    const std::size_t got = source.Read(chunk.data(), chunk.size());
    archive.Write(chunk.data(), got);
    checksum.Add(chunk.data(), got);
    copied += got;
    for (auto candidate = candidates.begin(); candidate != candidates.end();) {
      candidate = ReadsTheSame(*candidate, chunk.data(), got, theirs) ? candidate + 1 : candidates.erase(candidate);
    }
    if (got < chunk.size()) break;
  }
  // Writes by others are denied while the source is open, so a difference
  // means the file could not be read to its end.
  if (copied != size) throw EReadError();
  return CopyResult{checksum.Value(), !candidates.empty()};
}

// Whether the file `archive` holds the source's `size` bytes; false when it is
// gone or cannot be read.
bool HoldsTheSameBytes(const std::string& archive, TFileSource& source, std::uint64_t size) {
  std::optional<TFileSource> other = OpenOfSize(archive, size);
  if (!other) return false;
  if (!source.Seek(0)) throw EReadError();
  std::vector<std::uint8_t> ours(kChunkBytes);
  std::vector<std::uint8_t> theirs(kChunkBytes);
  for (std::uint64_t compared = 0; compared < size;) {
    const std::size_t got = source.Read(ours.data(), ours.size());
    if (got == 0 || !ReadsTheSame(*other, ours.data(), got, theirs)) return false;
    compared += got;
  }
  return true;
}

}  // namespace

std::string ArchivePicture(const std::string& source, const std::string& folder, const std::string& historyFile) {
  TFileSource file(source);
  const std::uint64_t size = file.Size();
  if (size > bmp::kMaxPixelBytes) throw EInvalidGraphic();
  std::uint8_t head[kImageSignatureBytes];
  const std::optional<ImageFormat> format = DetectImageFormat(head, file.Read(head, sizeof head));
  if (!format) throw EUnknownGraphicFormat();
  const std::vector<HistoryEntry> earlier = EntriesOfSize(historyFile, size);
  std::vector<TFileSource> unchecked = OpenUnchecked(earlier, size);
  std::uint64_t checksum = 0;
  const std::string name = WriteNewArchive(folder, ImageExtension(*format), [&](TNewFile& archive) {
    const CopyResult copy = CopyBytes(file, size, unchecked, archive);
    checksum = copy.checksum;
    return !copy.matched && std::none_of(earlier.begin(), earlier.end(), [&](const HistoryEntry& entry) {
      return entry.checksum == checksum && HoldsTheSameBytes(entry.archive, file, size);
    });
  });
  if (name.empty()) return name;
  AppendHistory(historyFile, HistoryEntry{HistoryTimeNow(), name, source, size, checksum});
  return name;
}
