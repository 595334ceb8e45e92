#include "classlib/MessageDialog.h"

#include <windows.h>

#include "classlib/UiText.h"

void MessageDlg(const std::string& text, TMsgDlgType type) {
  const bool warning = type == TMsgDlgType::mtWarning;
  // With no owner the box is centred on the screen; task-modal keeps the
  // program's other windows disabled while it is open.
  ::MessageBoxA(nullptr, text.c_str(), warning ? Texts().warningCaption : Texts().errorCaption,
                MB_OK | MB_TASKMODAL | (warning ? MB_ICONWARNING : MB_ICONERROR));
}
