// The wallpaper watcher: where the browser writes the picture it makes the desktop
// wallpaper, whether that file has changed since it was last seen, and the copy of
// each new picture into the archive folder under the next free date-based name.
#pragma once

#include <windows.h>

#include <string>

#include "classlib/FileVersion.h"
#include "classlib/Handle.h"

// The browser's file under the user's application-data folder: a Japanese
// browser names it "Internet Explorer 壁紙.bmp", an English one
// "Internet Explorer Wallpaper.bmp", in the same folder.
extern const char kJapaneseWallFile[];
extern const char kEnglishWallFile[];

class TIEWall {
 public:
  TIEWall(bool fileExists, FILETIME fileAge, const char* wallFile = kJapaneseWallFile)
      : FFileExists(fileExists), FFileAge(fileAge), wallFile_(wallFile) {}

  std::string GetWallFileName() const;

  // Watching is possible: the browser's folder exists.
  bool IsAvailable() const;
  // The watched file has been seen for the first time or has a later last-write
  // time than the one recorded; the new state is recorded before this returns.
  bool IsUpdated();
  // Copies the picture into the folder (which ends in a backslash) under the lowest
  // free name for today and returns that name. Never replaces an existing file.
  std::string SaveWall(const std::string& folder) const;
  // The same, and makes the copy's preview of width by height in the same pass
  // (PreviewTap); `preview` is empty where LoadPreviewPicture is to read the copy.
  // `copied` is the version of the watched file that was copied.
  std::string SaveWall(const std::string& folder, int width, int height, BitmapHandle& preview,
                       FileVersion& copied) const;

  // The watcher's state, which the owner writes to the settings: the watched file
  // has been seen, and its last-write time as of the last recorded change. Both
  // change only in IsUpdated.
  bool FileSeen() const { return FFileExists; }
  FILETIME FileAge() const { return FFileAge; }

 private:
  bool WallFileExists() const;
  bool WallDirExists() const;

  bool FFileExists;
  FILETIME FFileAge;
  const char* wallFile_;
};
