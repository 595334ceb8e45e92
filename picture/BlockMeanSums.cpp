/*
 * Averages block values over the preview pixels they overlap, weighted by the covered fraction of
 * each pixel. The constructor fixes two axes per component and zeroes its sums; Add clips a block
 * to the picture and accumulates; Mean divides. Mean changes nothing, so it can be read between
 * calls of Add.
 */
#include "picture/BlockMeanSums.h"

#include <algorithm>

namespace jpeg {

BlockMeanSums::Axis BlockMeanSums::MakeAxis(std::uint32_t pictureSize, int sampling, int maxSampling,
                                            int previewSize) {
  // A component's sample s lies at s * maxSampling / sampling in the picture,
  // and picture position x at x * previewSize / pictureSize in the preview:
  // counting in units of 1 / (sampling * pictureSize) preview pixels makes
  // every boundary a whole number.
  Axis axis;
  // For a picture of 100, a preview of 10 and sampling 1 of 2, pixelUnits is 100, blockUnits 160
  // and extent 1000: a block spans 1.6 preview pixels.
  axis.pixelUnits = static_cast<std::int64_t>(sampling) * pictureSize;
  axis.blockUnits = std::int64_t{8} * maxSampling * previewSize;
  axis.extent = axis.pixelUnits * previewSize;
  return axis;
}

BlockMeanSums::BlockMeanSums(const Frame& frame, int previewWidth, int previewHeight)
    : width_(std::max(previewWidth, 0)), height_(std::max(previewHeight, 0)) {
  const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  for (const FrameComponent& component : frame.components) {
    across_.push_back(MakeAxis(frame.width, component.h, frame.maxH, width_));
    down_.push_back(MakeAxis(frame.height, component.v, frame.maxV, height_));
    sums_.emplace_back(pixels, 0.0);
    shares_.emplace_back(pixels, 0.0);
  }
}

void BlockMeanSums::Add(std::size_t component, std::uint32_t blockX, std::uint32_t blockY, double value,
                        bool counts) {
  const Axis& across = across_[component];
  const Axis& down = down_[component];
  const std::int64_t left = blockX * across.blockUnits;
  const std::int64_t top = blockY * down.blockUnits;
  // An empty picture or preview has extent 0 and returns here too, before any division by
  // pixelUnits.
  if (left >= across.extent || top >= down.extent) return;
  const std::int64_t right = std::min(left + across.blockUnits, across.extent);
  const std::int64_t bottom = std::min(top + down.blockUnits, down.extent);
  double* sums = sums_[component].data();
  double* shares = shares_[component].data();
  for (std::int64_t y = top / down.pixelUnits; y * down.pixelUnits < bottom; ++y) {
    const std::int64_t rowCovered =
        std::min(bottom, (y + 1) * down.pixelUnits) - std::max(top, y * down.pixelUnits);
    const double rowShare = static_cast<double>(rowCovered) / static_cast<double>(down.pixelUnits);
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    // With pixelUnits 100, a block from 160 to 320 covers 0.4, 1 and 0.2 of pixels 1, 2 and 3,
    // before rowShare.
    for (std::int64_t x = left / across.pixelUnits; x * across.pixelUnits < right; ++x) {
      const std::int64_t covered = std::min(right, (x + 1) * across.pixelUnits) - std::max(left, x * across.pixelUnits);
      const double share = rowShare * static_cast<double>(covered) / static_cast<double>(across.pixelUnits);
      const std::size_t pixel = row + static_cast<std::size_t>(x);
      sums[pixel] += share * value;
      // Counting a refinement's area again would pull the mean towards 128.
      if (counts) shares[pixel] += share;
    }
  }
}

double BlockMeanSums::Mean(std::size_t component, std::size_t pixel) const {
  const double share = shares_[component][pixel];
  // Dividing by the share keeps partly covered pixels at full strength: 20 over share 0.4 sums to
  // 8 and gives 148.
  return share > 0 ? 128 + sums_[component][pixel] / share : 128;
}

}  // namespace jpeg
