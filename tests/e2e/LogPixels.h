// The prefix's logical resolution, as Wine 8 takes it from the registry value
// "LogPixels" of HKEY_CURRENT_USER\Control Panel\Desktop (before the one of
// HKEY_CURRENT_CONFIG\Software\Fonts), read by each process as it starts.
// A driver that itself started at 96 dots per inch sees the windows of such a
// DPI-aware program in physical pixels under Wine: no scaling comes between.
#pragma once

#include <windows.h>

#include "support/TranscodedImageCache.h"

namespace e2e {

// Programs started while the object lives run at `dotsPerInch`; the old value
// comes back when it goes.  Throws HarnessError.
class LogPixelsSetting {
 public:
  explicit LogPixelsSetting(DWORD dotsPerInch);

 private:
  testsupport::DesktopValueScope saved_{"LogPixels"};
};

}  // namespace e2e
