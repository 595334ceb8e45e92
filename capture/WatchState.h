// How the wallpaper watcher updates its state on a poll that finds the file.
#pragma once

#include <cstdint>
#include <optional>

// Records a sighting of the watched file and tells whether it is a change to
// archive. The first sighting is always a change; after that, a change is a
// last-write time later than `fileAge` (unsigned comparison), which then
// replaces it. `fileTime` is empty when the file's time could not be read:
// then only the first-sighting rule applies.
bool RecordWallSighting(bool& fileExists, std::uint64_t& fileAge,
                        const std::optional<std::uint64_t>& fileTime);
