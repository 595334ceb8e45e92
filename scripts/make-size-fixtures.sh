#!/usr/bin/env bash
# Writes the small pictures whose headers the size tests read
# (tests/unit/fixtures/): 260 by 257 pixels, so that width and height differ and
# each needs both bytes of a 16-bit field, in every form ImageMagick writes
# that Windows takes as a background. One colour (with a second in a corner for
# the formats that tile large pictures) keeps the files small. Needs
# ImageMagick with its HEIC and AVIF coders.
set -euo pipefail
cd "$(dirname "$0")/../tests/unit/fixtures"
rm -f size-260x257.*
picture=( -size 260x257 xc:'#3366CC' -fill '#CC6633' -draw 'rectangle 0,0 9,9' -strip -depth 8 )
convert "${picture[@]}" PNG24:size-260x257.png
convert "${picture[@]}" -colors 2 size-260x257.gif
convert "${picture[@]}" -colors 2 -type Palette -compress RLE BMP3:size-260x257.bmp
convert "${picture[@]}" -colors 2 -type Palette -compress RLE -define bmp:format=bmp4 BMP:size-260x257.v5.bmp
convert "${picture[@]}" -monochrome BMP2:size-260x257.core.bmp
convert "${picture[@]}" -quality 50 size-260x257.jpg
convert "${picture[@]}" -quality 50 -interlace JPEG size-260x257.progressive.jpg
convert "${picture[@]}" -quality 50 size-260x257.webp
convert "${picture[@]}" -define webp:lossless=true size-260x257.lossless.webp
convert "${picture[@]}" -alpha set -channel A -evaluate set 50% +channel -quality 50 size-260x257.alpha.webp
convert "${picture[@]}" -compress zip -define tiff:endian=lsb TIFF:size-260x257.tif
convert "${picture[@]}" -compress zip -define tiff:endian=msb TIFF:size-260x257.msb.tif
convert "${picture[@]}" -compress zip TIFF64:size-260x257.big.tif
convert "${picture[@]}" -quality 50 size-260x257.heic
convert "${picture[@]}" -quality 50 size-260x257.avif
