// A writer of the archive folder for the end-to-end tests: the watcher's own
// SaveWall in a loop, as a second copy of Tapestra archiving into the same
// folder would run it. Two of these, started together, race for the names.
//
//     tapestra_archive_writer.exe FOLDER COUNT NAMES_FILE READY_SEMAPHORE GO_EVENT
//
// It releases the semaphore once it is ready, waits for the event, archives the
// browser's wallpaper COUNT times into FOLDER (which ends in a backslash) and
// writes the names SaveWall returned, one a line, to NAMES_FILE. Exit code 0
// when every save succeeded; otherwise NAMES_FILE ends with the error.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "capture/IEWall.h"
#include "classlib/Exceptions.h"
#include "classlib/Handle.h"

namespace {

constexpr DWORD kGoTimeoutMs = 30000;

bool WriteText(const std::string& path, const std::string& text) {
  FileHandle file(
      ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file && ::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) return 2;
  const std::string folder = argv[1];
  const int count = std::atoi(argv[2]);
  const std::string namesFile = argv[3];

  KernelObject ready(::OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, argv[4]));
  KernelObject go(::OpenEventA(SYNCHRONIZE, FALSE, argv[5]));
  if (!ready || !go) return 3;
  ::ReleaseSemaphore(ready.get(), 1, nullptr);
  if (::WaitForSingleObject(go.get(), kGoTimeoutMs) != WAIT_OBJECT_0) return 4;

  const TIEWall wall(false, FILETIME{});
  std::string names;
  int status = 0;
  try {
    for (int i = 0; i < count; ++i) names += wall.SaveWall(folder) + "\n";
  } catch (const Exception& error) {
    names += "error: " + error.Message() + "\n";
    status = 1;
  }
  return WriteText(namesFile, names) ? status : 5;
}
