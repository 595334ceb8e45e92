#include "ui/GradientColor.h"

#include "ui/ColorElement.h"

namespace {

std::uint32_t LowByte(std::int32_t value) { return static_cast<std::uint32_t>(value) & 0xFFu; }

std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return red | green << 8 | blue << 16;
}

std::uint32_t BlendChannel(std::uint32_t start, std::uint32_t end, std::int32_t row,
                           double lastRow) {
  // (end - start) * row is a 32-bit product that wraps on overflow; the
  // unsigned multiplication keeps that wrap well defined.
  const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(end - start) *
                                                 static_cast<std::uint32_t>(row));
  const double exact = static_cast<double>(product) / lastRow + static_cast<double>(start);
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(exact)) & 0xFFu;
}

}  // namespace

std::uint32_t GradientRowColor(std::int32_t startColor, std::int32_t endColor, std::int32_t row,
                               std::int32_t height) {
  const std::uint32_t sR = LowByte(GetRed(startColor));
  const std::uint32_t sG = LowByte(GetGreen(startColor));
  const std::uint32_t sB = LowByte(GetBlue(startColor));
  if (height <= 1) return Rgb(sR, sG, sB);

  const std::uint32_t eR = LowByte(GetRed(endColor));
  const std::uint32_t eG = LowByte(GetGreen(endColor));
  const std::uint32_t eB = LowByte(GetBlue(endColor));
  const double lastRow = static_cast<double>(height) - 1.0;
  return Rgb(BlendChannel(sR, eR, row, lastRow), BlendChannel(sG, eG, row, lastRow),
             BlendChannel(sB, eB, row, lastRow));
}
