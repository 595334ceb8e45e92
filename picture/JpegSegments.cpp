#include "picture/JpegSegments.h"

#include <algorithm>
#include <cstring>

namespace jpeg {
namespace {

std::uint16_t Get16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

}  // namespace

FrameCheck ReadFrame(const std::vector<std::uint8_t>& segment, Frame& frame) {
  // P, Y, X, Nf, then three bytes for each component.
  if (segment.size() < 6) return FrameCheck::Broken;
  frame.precision = segment[0];
  frame.height = Get16(segment, 1);
  frame.width = Get16(segment, 3);
  const std::size_t count = segment[5];
  // A height of 0 would come later in a DNL segment, which this reader does not take.
  if (frame.width == 0 || frame.height == 0 || count == 0) return FrameCheck::Broken;
  if (segment.size() < 6 + 3 * count) return FrameCheck::Broken;
  if (frame.precision != 8 || (count != 1 && count != 3)) return FrameCheck::Unreadable;
  frame.components.clear();
  frame.maxH = 1;
  frame.maxV = 1;
  for (std::size_t i = 0; i < count; ++i) {
    FrameComponent component;
    component.id = segment[6 + 3 * i];
    component.h = segment[7 + 3 * i] >> 4;
    component.v = segment[7 + 3 * i] & 0x0F;
    component.table = segment[8 + 3 * i];
    if (component.h < 1 || component.h > 4 || component.v < 1 || component.v > 4 || component.table > 3) {
      return FrameCheck::Broken;
    }
    for (const FrameComponent& other : frame.components) {
      if (other.id == component.id) return FrameCheck::Broken;
    }
    frame.maxH = std::max(frame.maxH, component.h);
    frame.maxV = std::max(frame.maxV, component.v);
    frame.components.push_back(component);
  }
  return FrameCheck::Readable;
}

std::optional<Scan> ReadScan(const std::vector<std::uint8_t>& segment, const Frame& frame) {
  if (segment.empty()) return std::nullopt;
  const std::size_t count = segment[0];
  if (count == 0 || count > frame.components.size() || segment.size() < 4 + 2 * count) return std::nullopt;
  Scan scan;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t id = segment[1 + 2 * i];
    const auto inFrame = std::find_if(frame.components.begin(), frame.components.end(),
                                      [id](const FrameComponent& c) { return c.id == id; });
    if (inFrame == frame.components.end()) return std::nullopt;
    ScanComponent component;
    component.component = static_cast<std::size_t>(inFrame - frame.components.begin());
    for (const ScanComponent& other : scan.components) {
      if (other.component == component.component) return std::nullopt;
    }
    component.dcTable = segment[2 + 2 * i] >> 4;
    component.acTable = segment[2 + 2 * i] & 0x0F;
    if (component.dcTable > 3 || component.acTable > 3) return std::nullopt;
    scan.components.push_back(component);
  }
  const std::size_t at = 1 + 2 * count;
  scan.spectralStart = segment[at];
  scan.spectralEnd = segment[at + 1];
  scan.bitHigh = segment[at + 2] >> 4;
  scan.bitLow = segment[at + 2] & 0x0F;
  return scan;
}

bool ReadQuantisers(const std::vector<std::uint8_t>& segment, DcQuantisers& tables) {
  std::size_t at = 0;
  while (at < segment.size()) {
    const int precision = segment[at] >> 4;
    const int number = segment[at] & 0x0F;
    if (precision > 1 || number > 3) return false;
    const std::size_t entryBytes = precision == 0 ? 1 : 2;
    if (segment.size() - at - 1 < 64 * entryBytes) return false;
    // The entries are in zigzag order: the first is the DC coefficient's.
    tables[static_cast<std::size_t>(number)] = precision == 0 ? segment[at + 1] : Get16(segment, at + 1);
    at += 1 + 64 * entryBytes;
  }
  return true;
}

bool ReadHuffmanTables(const std::vector<std::uint8_t>& segment, HuffmanTables& tables) {
  std::size_t at = 0;
  while (at < segment.size()) {
    const int tableClass = segment[at] >> 4;
    const int number = segment[at] & 0x0F;
    if (tableClass > 1 || number > 3 || segment.size() - at < 17) return false;
    std::uint8_t counts[16];
    std::memcpy(counts, segment.data() + at + 1, sizeof counts);
    std::size_t symbols = 0;
    for (std::uint8_t count : counts) symbols += count;
    at += 17;
    if (symbols > 256 || segment.size() - at < symbols) return false;
    std::unique_ptr<HuffmanTable>& table =
        tables.table[static_cast<std::size_t>(tableClass)][static_cast<std::size_t>(number)];
    if (!table) table = std::make_unique<HuffmanTable>();
    if (!table->Build(counts, segment.data() + at, symbols)) return false;
    at += symbols;
  }
  return true;
}

std::optional<std::uint32_t> ReadRestartInterval(const std::vector<std::uint8_t>& segment) {
  if (segment.size() < 2) return std::nullopt;
  return Get16(segment, 0);
}

std::optional<int> ReadAdobeTransform(const std::vector<std::uint8_t>& segment) {
  // "Adobe", version, two flag words, the transform.
  if (segment.size() < kAdobeSegmentBytes || std::memcmp(segment.data(), "Adobe", 5) != 0) return std::nullopt;
  return segment[11];
}

}  // namespace jpeg
