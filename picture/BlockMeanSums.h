// The box filter of the JPEG preview: each block's mean spread over the preview
// pixels that the block's area of the picture falls into, each pixel taking the
// share of its own area that the block covers. Sums and shares are kept per
// component and per preview pixel, so memory depends on the preview's size
// only; a later scan's refinement of a block adds to its sums alone. No
// platform headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/JpegSegments.h"

namespace jpeg {

class BlockMeanSums {
 public:
  // For the components of `frame`, over a preview of the given size (0 for less).
  BlockMeanSums(const Frame& frame, int previewWidth, int previewHeight);

  // Adds `value` (a block's mean less 128) for the block at column blockX and
  // row blockY of a component's blocks. `counts` is false for a refinement of a
  // block already added, whose area has counted once. Blocks wholly outside
  // the picture (the padding of the last MCUs) cover nothing.
  void Add(std::size_t component, std::uint32_t blockX, std::uint32_t blockY, double value, bool counts);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // A component's mean over a preview pixel (counted row by row from the top
  // left); 128, the neutral value, where no block was added.
  double Mean(std::size_t component, std::size_t pixel) const;

 private:
  // One direction of one component, in units that divide both a block and a
  // preview pixel evenly: a preview pixel is pixelUnits long, a block
  // blockUnits, and the picture extent long.
  struct Axis {
    std::int64_t pixelUnits;
    std::int64_t blockUnits;
    std::int64_t extent;
  };
  static Axis MakeAxis(std::uint32_t pictureSize, int sampling, int maxSampling, int previewSize);

  int width_;
  int height_;
  std::vector<Axis> across_;
  std::vector<Axis> down_;
  std::vector<std::vector<double>> sums_;
  std::vector<std::vector<double>> shares_;
};

}  // namespace jpeg
