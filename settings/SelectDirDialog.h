// The shell's folder browser as a small component: a title and a set of options
// go in, the file-system path of the item the user chose comes out.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <string>

#include "settings/BrowseFlags.h"

class TSelectDirDialog {
 public:
  // Where the task allocator comes from: the shell (SHGetMalloc), or a stand-in
  // that a test hands over.
  using AllocatorSource = HRESULT(WINAPI*)(IMalloc**);

  TSelectDirDialog();
  explicit TSelectDirDialog(AllocatorSource allocatorSource);

  // The text shown above the folder tree.
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& caption) { FCaption = caption; }
  // The path chosen in the last run; empty before the first run and after a run
  // that ended without a choice.
  const std::string& Directory() const { return FDirectory; }
  TulFlags ulFlags() const { return FulFlags; }
  void SetulFlags(TulFlags flags) { FulFlags = flags; }

  // Runs the browser modally, owned by the application window. True when the
  // user chose an item; false when they cancelled, and also, with no browser
  // shown, when the shell's allocator or its buffer is not to be had.
  bool Execute();

 private:
  AllocatorSource allocatorSource_;
  std::string FCaption;
  std::string FDirectory;
  TulFlags FulFlags;
};
