// A DLL of the system's, loaded when a feature first needs it rather than when
// the program starts: the common dialogs serve only the colour chooser, and a
// resident program that never opens it should not carry them (about a megabyte
// under Wine). It is loaded from the system folder by its full path, never from
// the folders a bare name would be searched in.
#pragma once

#include <windows.h>

#include "classlib/Handle.h"

class TSystemLibrary {
 public:
  // `fileName` is the DLL's name in the system folder, such as "comdlg32.dll".
  explicit TSystemLibrary(const char* fileName);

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
