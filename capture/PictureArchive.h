// The archiving of a picture from a source other than the browser's bitmap file:
// its bytes exactly as they are, under the day's next name with the extension
// of the format its first bytes show, unless an earlier archive holds the same
// bytes.
#pragma once

#include <string>

// Archives the picture in the file `source` into `folder` (ending in a
// backslash) and adds the capture to the history `historyFile`. Returns the
// archive's full name, or an empty string when an archive that the history
// names holds the same bytes (then no archive file remains and no history line
// is added).
//
// Duplicates are found without reading an earlier archive again where the
// history keeps its checksum: the copy takes the checksum of the bytes as it
// goes, and only an archive of the same size and checksum is read, to confirm
// that the bytes are the same. The earlier archives without a checksum (the
// browser file's captures) are compared chunk by chunk in the copy's pass, each
// dropped at its first difference. An archive that is gone or cannot be read
// counts as different. A duplicate's copy is removed again, and its name is free
// for the next picture. The source is held open from the size check to the end
// of the comparison, with writes by others denied, so it cannot change in
// between.
//
// Raises EFOpenError (the source cannot be opened with writes denied),
// EUnknownGraphicFormat (its first bytes are no known picture format),
// EInvalidGraphic (larger than the bitmap codec takes, 256 MiB), EReadError
// (the source cannot be read to its end), EFCreateError and EWriteError. A
// failure leaves no archive file and no history line.
std::string ArchivePicture(const std::string& source, const std::string& folder, const std::string& historyFile);
