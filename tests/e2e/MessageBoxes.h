// Message boxes (MessageBoxA) shown by another process: found by caption,
// read, and answered with OK.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// The visible message boxes of process `processId`.
std::vector<HWND> VisibleMessageBoxes(DWORD processId);

// The first visible message box of the process with this caption, once it is
// shown, or nullptr when none is within `timeoutMs`.
HWND WaitForMessageBox(DWORD processId, const std::string& caption, DWORD timeoutMs);

// The box's message: the text of its static control 0xFFFF.
std::string MessageBoxText(HWND box);

// Presses the OK button, as a click would; returns at once.
void PressOk(HWND box);

}  // namespace e2e
