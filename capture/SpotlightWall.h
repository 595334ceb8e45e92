// The lock screen's pictures: Windows downloads them, among icons and tiles and
// all without an extension, into an asset folder under the user's local
// application-data folder. The folder is looked at only when the system says
// that something in it changed: a change notification waited on with no
// timeout each tick. From a change on, the folder's files are followed tick by
// tick until every new version has settled; each is handled once, the pictures
// to keep (IsSpotlightPicture) reported and the rest recorded as handled too.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "capture/WatchedFolder.h"
#include "classlib/Handle.h"

class TSpotlightWall {
 public:
  // Stored state is asked for under the keys "Spotlight." and the asset's name.
  explicit TSpotlightWall(SeenLoader load);

  // The asset folder exists.
  bool IsAvailable() const;
  // Starts watching the folder when it exists and is not watched yet; its files
  // are looked at once at the next tick, so that pictures that came while
  // nobody watched are taken. False when the folder does not exist.
  bool Arm();
  // Stops watching: the notification is closed and nothing is followed.
  void Disarm();
  bool Armed() const { return static_cast<bool>(change_); }
  // The pictures to keep with a new version that settled this tick.
  std::vector<std::string> SettledPictures();
  // The key and handled version of every asset present when the folder was
  // last looked at.
  std::map<std::string, SeenFile> State() const { return folder_.State(); }
  // The folder was looked at this run, so State() covers every asset there:
  // a stored key outside it is of an asset that is gone.
  bool Listed() const { return listed_; }

 private:
  TWatchedFolder folder_;
  ChangeNotification change_;
  bool following_ = false;  // a change was signalled and not every file has settled since
  bool listed_ = false;
};

// The prefix of the keys under which the handled versions of the assets are stored.
extern const char kSpotlightKeyPrefix[];
