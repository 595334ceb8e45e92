// Windows' copies of the desktop background and the registry values that say
// where each came from: "TranscodedWallpaper" with "TranscodedImageCache", and
// for each further monitor "Transcoded_000" with "TranscodedImageCache_000", and
// so on. No platform headers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The copy Windows keeps for the first (or every) monitor.
extern const char kTranscodedWallpaper[];

// The name of the registry value for a copy's file name; nothing for a name
// that is no copy of Windows' ("Transcoded_" must be followed by three digits).
std::optional<std::string> TranscodedCacheValueName(const std::string& copyName);

// The path of the original picture in a TranscodedImageCache value: UTF-16 code
// units from byte 24 up to the first zero unit (or the last whole unit); empty
// when the value is shorter.
std::u16string DecodeTranscodedImageCache(const std::vector<std::uint8_t>& value);
