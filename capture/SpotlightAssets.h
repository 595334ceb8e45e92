// Which of the files in the lock screen's asset folder are pictures to keep.
// The folder holds the lock-screen pictures among icons, tiles and other data,
// all without an extension: only a JPEG or PNG whose header states a full-screen
// size is taken, in landscape (at least 1920 by 1080) or portrait (at least 1080
// by 1920). No platform headers.
#pragma once

#include "picture/PictureSize.h"

// True for a JPEG or PNG whose header states a landscape picture of at least
// 1920 by 1080 or a portrait one of at least 1080 by 1920; false for any other
// format, a square, a smaller picture and a header that cannot be read.
bool IsSpotlightPicture(PictureBytes& bytes);
