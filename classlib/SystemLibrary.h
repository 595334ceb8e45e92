// A DLL of the system's, loaded when a feature first needs it rather than when
// the program starts: the common controls serve only the options dialog's tab
// strip and the common dialogs only its colour chooser, and a resident program
// whose dialogs stay closed should not carry them (under Wine about 1.7 MB and
// 1 MB of private memory). It is loaded from the system folder by its full
// path, never from the folders a bare name would be searched in.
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
