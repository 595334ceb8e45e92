#include "classlib/SmallIcon.h"

// LoadImage at the system's small-icon size rather than LoadIconMetric: that one
// lives in the common controls, which a resident program whose dialogs stay
// closed does not load (under Wine they cost it about 1.8 MB of private memory),
// and with an image of each size in the resource both give the same picture.
IconHandle LoadSmallIcon(HINSTANCE module, int resourceId) {
  return IconHandle(static_cast<HICON>(::LoadImageA(module, MAKEINTRESOURCEA(resourceId), IMAGE_ICON,
                                                     ::GetSystemMetrics(SM_CXSMICON),
                                                     ::GetSystemMetrics(SM_CYSMICON), 0)));
}
