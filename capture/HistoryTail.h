// The newest lines of a capture history, read from the end of the file
// backwards, so that a long history costs no more than its last lines. No
// platform headers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "capture/History.h"
#include "classlib/ByteStream.h"

// Calls `each` for the last `count` good lines of the `size` bytes of `bytes`,
// newest first, each with the offset at which its line starts; fewer when the
// text holds fewer. The lines are those ReadHistory finds, with the same
// limit: the text is read backwards in chunks of `chunkBytes`, a line that
// runs past `maxLine` is skipped without being held, and a read that comes
// short (the file shrank) ends the search with what was found so far.
void ReadHistoryTail(RandomAccessSource& bytes, std::uint64_t size, std::size_t count, const HistoryLineHandler& each,
                     std::size_t maxLine = kMaxHistoryLine, std::size_t chunkBytes = std::size_t{1} << 12);
