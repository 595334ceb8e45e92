#!/usr/bin/env bash
# Writes the small JPEG, PNG, TIFF and HEIC pictures that the preview and
# capture tests read (tests/win/fixtures/): 80 by 60 pixels in four quadrants,
# red, green, blue and white from the top left, so a sampled pixel tells which
# part of the picture the preview shows where. Needs ImageMagick (with its
# HEIC coder).
set -euo pipefail
cd "$(dirname "$0")/../tests/win/fixtures"
quadrants=( \( -size 40x30 xc:'#FF0000' xc:'#00FF00' +append \) \( -size 40x30 xc:'#0000FF' xc:'#FFFFFF' +append \) -append )
# Full chroma resolution keeps the colours sharp at the quadrant borders.
convert "${quadrants[@]}" -strip -quality 95 -sampling-factor 1x1 quadrants.jpg
convert "${quadrants[@]}" -strip PNG24:quadrants.png
# An indexed PNG: the decoder gives palette pixels, which the preview converts.
convert "${quadrants[@]}" -strip -type Palette PNG8:quadrants-palette.png
# Formats that Windows takes as a background beside JPEG and PNG.
convert "${quadrants[@]}" -strip -depth 8 -compress zip quadrants.tif
convert "${quadrants[@]}" -strip -quality 90 quadrants.heic
