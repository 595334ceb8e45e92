#include "classlib/SmallIcon.h"

#include "classlib/SystemLibrary.h"

namespace {

// LoadIconMetric came with version 6 of the common controls in Windows Vista;
// our own declaration, which the system headers give only to programs that
// require Vista.
using LoadIconMetricFunction = HRESULT WINAPI(HINSTANCE, PCWSTR, int, HICON*);
const int kSmallIconMetric = 0;  // LIM_SMALL: SM_CXSMICON by SM_CYSMICON

}  // namespace

IconHandle LoadSmallIcon(HINSTANCE module, int resourceId) {
  static auto* const loadIconMetric = CommonControls().Function<LoadIconMetricFunction>("LoadIconMetric");
  HICON icon = nullptr;
  if (loadIconMetric && SUCCEEDED(loadIconMetric(module, MAKEINTRESOURCEW(resourceId), kSmallIconMetric, &icon))) {
    return IconHandle(icon);
  }
  return IconHandle(static_cast<HICON>(::LoadImageA(module, MAKEINTRESOURCEA(resourceId), IMAGE_ICON,
                                                     ::GetSystemMetrics(SM_CXSMICON),
                                                     ::GetSystemMetrics(SM_CYSMICON), 0)));
}
