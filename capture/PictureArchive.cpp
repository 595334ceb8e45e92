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

// The two files hold the same bytes; `source` is read from its start.
bool SameBytes(TFileSource& source, std::uint64_t size, const std::string& archive) {
  std::optional<TFileSource> other;
  try {
    other.emplace(archive);
  } catch (const EFOpenError&) {
    return false;
  }
  if (other->Size() != size || !source.Seek(0)) return false;
  std::vector<std::uint8_t> mine(kChunkBytes);
  std::vector<std::uint8_t> theirs(kChunkBytes);
  for (;;) {
    const std::size_t got = source.Read(mine.data(), mine.size());
    if (other->Read(theirs.data(), got) != got || std::memcmp(mine.data(), theirs.data(), got) != 0) return false;
    if (got < mine.size()) return other->Read(theirs.data(), 1) == 0;
  }
}

void CopyBytes(TFileSource& source, std::uint64_t size, TNewFile& archive) {
  if (!source.Seek(0)) throw EReadError();
  std::vector<std::uint8_t> chunk(kChunkBytes);
  std::uint64_t copied = 0;
  for (;;) {
    const std::size_t got = source.Read(chunk.data(), chunk.size());
    archive.Write(chunk.data(), got);
    copied += got;
    if (got < chunk.size()) break;
  }
  // Writes by others are denied while the source is open, so a difference
  // means the file could not be read to its end.
  if (copied != size) throw EReadError();
}

}  // namespace

std::string ArchivePicture(const std::string& source, const std::string& folder, const std::string& historyFile) {
  TFileSource file(source);
  const std::uint64_t size = file.Size();
  if (size > bmp::kMaxPixelBytes) throw EInvalidGraphic();
  std::uint8_t head[kImageSignatureBytes];
  const std::optional<ImageFormat> format = DetectImageFormat(head, file.Read(head, sizeof head));
  if (!format) throw EUnknownGraphicFormat();
  for (const std::string& earlier : ArchivesOfSize(historyFile, size)) {
    if (SameBytes(file, size, earlier)) return std::string();
  }
  const std::string name =
      WriteNewArchive(folder, ImageExtension(*format), [&](TNewFile& archive) { CopyBytes(file, size, archive); });
  AppendHistory(historyFile, HistoryEntry{HistoryTimeNow(), name, source, size});
  return name;
}
