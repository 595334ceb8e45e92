// The creation of a new archive file: today's date, the lowest counter that no
// file of the day takes whatever its extension, created only if no file of that
// name exists, and removed again unless it was written completely and is wanted.
#pragma once

#include <functional>
#include <string>

#include "classlib/FileStream.h"

// Creates the archive file in `folder` (used exactly as given: no backslash is
// added, the folder is neither tested nor created) with `extension`, lets
// `write` fill it, keeps it and returns its full name; when `write` returns
// false the file is removed again (its name is free for the next call) and the
// result is empty. A name taken meanwhile by
// another program moves on to the next counter. Raises EFCreateError naming the
// chosen file when it cannot be created, and naming the first name of the day
// when `folder` is no full path (see IsFullPath); whatever `write` raises
// leaves no file.
std::string WriteNewArchive(const std::string& folder, const std::string& extension,
                            const std::function<bool(TNewFile&)>& write);
