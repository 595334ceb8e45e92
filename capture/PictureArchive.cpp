#include "capture/PictureArchive.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "capture/ArchiveFolder.h"
#include "capture/HistoryFile.h"
#include "capture/ImageFormat.h"
#include "classlib/BitmapCodec.h"
#include "classlib/Exceptions.h"
#include "classlib/FileStream.h"

namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 18;

// The earlier archives of `size` bytes, opened; one that is gone, cannot be
// opened or has another size by now is left out.
std::vector<TFileSource> OpenCandidates(const std::vector<std::string>& archives, std::uint64_t size) {
  std::vector<TFileSource> candidates;
  for (const std::string& archive : archives) {
    try {
      candidates.emplace_back(archive);
    } catch (const EFOpenError&) {
      continue;
    }
    if (candidates.back().Size() != size) candidates.pop_back();
  }
  return candidates;
}

// Copies the source into `archive` and, in the same pass, drops every candidate
// at its first difference or read failure. Returns whether a candidate held
// every byte.
bool CopyBytes(TFileSource& source, std::uint64_t size, std::vector<TFileSource>& candidates, TNewFile& archive) {
  if (!source.Seek(0)) throw EReadError();
  std::vector<std::uint8_t> chunk(kChunkBytes);
  std::vector<std::uint8_t> theirs(kChunkBytes);
  std::uint64_t copied = 0;
  for (;;) {
    const std::size_t got = source.Read(chunk.data(), chunk.size());
    archive.Write(chunk.data(), got);
    copied += got;
    for (auto candidate = candidates.begin(); candidate != candidates.end();) {
      const bool same = candidate->Read(theirs.data(), got) == got && std::memcmp(chunk.data(), theirs.data(), got) == 0;
      candidate = same ? candidate + 1 : candidates.erase(candidate);
    }
    if (got < chunk.size()) break;
  }
  // Writes by others are denied while the source is open, so a difference
  // means the file could not be read to its end.
  if (copied != size) throw EReadError();
  return !candidates.empty();
}

}  // namespace

std::string ArchivePicture(const std::string& source, const std::string& folder, const std::string& historyFile) {
  TFileSource file(source);
  const std::uint64_t size = file.Size();
  if (size > bmp::kMaxPixelBytes) throw EInvalidGraphic();
  std::uint8_t head[kImageSignatureBytes];
  const std::optional<ImageFormat> format = DetectImageFormat(head, file.Read(head, sizeof head));
  if (!format) throw EUnknownGraphicFormat();
  std::vector<TFileSource> candidates = OpenCandidates(ArchivesOfSize(historyFile, size), size);
  const std::string name = WriteNewArchive(folder, ImageExtension(*format), [&](TNewFile& archive) {
    return !CopyBytes(file, size, candidates, archive);
  });
  if (name.empty()) return name;
  AppendHistory(historyFile, HistoryEntry{HistoryTimeNow(), name, source, size});
  return name;
}
