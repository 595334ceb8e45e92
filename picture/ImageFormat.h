// The kind of picture a file holds, told by its first bytes (never by its name),
// and whether a JPEG or PNG stream has its end marker. No platform headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// Every format Windows takes as a desktop background.
enum class ImageFormat { Jpeg, Png, Bmp, Gif, WebP, Tiff, JpegXr, Heic, Avif, JpegXl };

// Bytes enough to tell every format apart: an ISO media file (HEIF, AVIF) names
// its kind in the brands of its leading `ftyp` box, which usually fit in these.
// Bytes past them never change the answer.
constexpr std::size_t kImageSignatureBytes = 64;

// The format whose signature the file starts with; nothing for anything else
// (also for a file shorter than its format's signature). A file shorter than
// kImageSignatureBytes is told by the bytes it has.
std::optional<ImageFormat> DetectImageFormat(const std::uint8_t* head, std::size_t size);

// The archive extension, with its dot: ".jpg", ".png", ".bmp", ".gif", ".webp",
// ".tif", ".jxr", ".heic", ".avif", ".jxl".
const char* ImageExtension(ImageFormat format);

// The format's usual name, for people: "JPEG", "PNG", "TIFF", "JPEG XR"...
const char* ImageFormatName(ImageFormat format);

// Bytes from the end of a file enough to find an end marker.
constexpr std::size_t kImageTrailerBytes = 12;

// False for a JPEG whose last bytes are not the end-of-image marker and for a PNG
// whose last chunk is not IEND: the writer may not be done yet. True for the
// other formats, which carry no end marker to check. `tail` holds the file's
// last `size` bytes (fewer than kImageTrailerBytes only when the file is shorter).
bool HasEndMarker(ImageFormat format, const std::uint8_t* tail, std::size_t size);
