#include "capture/PictureArchive.h"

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
#include "classlib/FileVersion.h"

namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 18;

// How many earlier archives without a checksum the copy's pass compares with
// at most: the newest of the size and extension. Each costs an open and a read
// of a chunk or more (under Wine a quarter of a millisecond), which a long
// history of the browser file's captures of one screen size would otherwise
// multiply. A picture's exact size is rarely another's, so the newest are its
// own earlier archives; an older one of the same bytes costs a duplicate
// archive, never a picture.
constexpr std::size_t kUncheckedCompared = 2;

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

// The history's entries of the lines at `offsets` that are still those of
// archives of `size` bytes, as the index said.
std::vector<HistoryEntry> EntriesOfSize(const CaptureHistory& history, const std::vector<std::uint64_t>& offsets,
                                        std::uint64_t size) {
  std::vector<HistoryEntry> entries;
  for (std::optional<HistoryEntry>& entry : history.EntriesAt(offsets)) {
    if (entry && entry->size == size) entries.push_back(std::move(*entry));
  }
  return entries;
}

// The newest earlier archives of `size` bytes and of the picture's extension
// that the history keeps no checksum of, opened; one that is gone, cannot be
// opened or has another size by now is left out.
std::vector<TFileSource> OpenUnchecked(CaptureHistory& history, std::uint64_t size, const char* extension) {
  std::vector<TFileSource> candidates;
  for (const HistoryEntry& entry :
       EntriesOfSize(history, history.Index().LinesWithoutChecksum(size, extension, kUncheckedCompared), size)) {
    if (entry.checksum) continue;
    if (std::optional<TFileSource> file = OpenOfSize(entry.archive, size)) candidates.push_back(std::move(*file));
  }
  return candidates;
}

struct CopyResult {
  std::uint64_t copied;    // bytes
  std::uint64_t checksum;  // of the bytes copied
  bool matched;            // a candidate held every byte
};

// Copies the source into `archive`, takes the checksum of its bytes and, in the
// same pass, drops every candidate at its first difference or read failure.
CopyResult CopyBytes(TFileSource& source, std::vector<TFileSource>& candidates, TNewFile& archive) {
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
  return CopyResult{copied, checksum.Value(), !candidates.empty()};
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

// Whether an earlier archive that the history keeps with this size and
// checksum holds the source's bytes.
bool HasCheckedTwin(CaptureHistory& history, TFileSource& source, std::uint64_t size, std::uint64_t checksum) {
  for (const HistoryEntry& entry : EntriesOfSize(history, history.Index().LinesWithChecksum(size, checksum), size)) {
    if (entry.checksum == checksum && HoldsTheSameBytes(entry.archive, source, size)) return true;
  }
  return false;
}

}  // namespace

ArchiveResult ArchivePicture(const std::string& source, const std::string& folder, CaptureHistory& history) {
  TFileSource file(source, FileSharing::All);
  const FileVersion before = file.Version();
  const std::uint64_t size = before.size;
  if (size > bmp::kMaxPixelBytes) throw EInvalidGraphic();
  std::uint8_t head[kImageSignatureBytes];
  const std::optional<ImageFormat> format = DetectImageFormat(head, file.Read(head, sizeof head));
  if (!format) throw EUnknownGraphicFormat();
  std::vector<TFileSource> unchecked = OpenUnchecked(history, size, ImageExtension(*format));
  std::uint64_t checksum = 0;
  bool changed = false;
  const std::string name = WriteNewArchive(folder, ImageExtension(*format), [&](TNewFile& archive) {
    const CopyResult copy = CopyBytes(file, unchecked, archive);
    checksum = copy.checksum;
    const bool duplicate = copy.matched || HasCheckedTwin(history, file, size, checksum);
    // Once every byte is read: the open file's version tells a rewrite in
    // place, the version of what the path names now a file renamed or created
    // in its place.
    changed = file.Version() != before || ReadFileVersion(source) != before;
    if (changed) return false;
    if (copy.copied != size) throw EReadError();
    return !duplicate;
  });
  if (changed) return ArchiveResult{ArchiveResult::Kind::Changed, ""};
  if (name.empty()) return ArchiveResult{ArchiveResult::Kind::Duplicate, ""};
  history.Append(HistoryEntry{HistoryTimeNow(), name, source, size, checksum, SeenFile{true, size, before.time}});
  return ArchiveResult{ArchiveResult::Kind::Archived, name};
}
