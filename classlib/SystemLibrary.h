// A DLL of the system's, loaded when a feature first needs it rather than when
// the program starts: the common dialogs serve only the options dialog's colour
// chooser, and a resident program whose dialogs stay closed should not carry
// them (under Wine about 1 MB of private memory). It is loaded from the system
// folder by its full path, never from the folders a bare name would be searched
// in; or, for a library that the program's manifest binds to a side-by-side
// assembly, by the bare name, which that binding resolves before any search.
#pragma once

#include <windows.h>

#include "classlib/Handle.h"

enum class LibraryPlace {
  SystemFolder,  // the system folder's own copy
  Manifest,      // the version the program's manifest names (the common controls, version 6)
};

class TSystemLibrary {
 public:
  // `fileName` is the DLL's name, such as "comdlg32.dll".
  explicit TSystemLibrary(const char* fileName, LibraryPlace place = LibraryPlace::SystemFolder);

  // The exported function `name`, of type F; null when the library or the
  // function is missing.
  template <class F>
  F* Function(const char* name) const {
    if (!module_) return nullptr;
    return reinterpret_cast<F*>(reinterpret_cast<void (*)()>(::GetProcAddress(module_.get(), name)));
  }

 private:
  ModuleHandle module_;
};

// The common controls in the version the manifest names, loaded once.
const TSystemLibrary& CommonControls();
