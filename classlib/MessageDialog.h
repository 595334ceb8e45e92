// The program's own message boxes: modal, centred on the screen, one OK button,
// the caption and icon given by the kind.
#pragma once

#include <string>

enum class TMsgDlgType { mtWarning, mtError };

void MessageDlg(const std::string& text, TMsgDlgType type);
