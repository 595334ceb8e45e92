// Driving Tapestra's dialogs from outside, as a user would: opening them from
// the tray menu, finding their controls, clicking and typing, working the
// system's colour chooser and folder browser, and reading them back from the
// screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AppProcess.h"
#include "BitmapFile.h"


namespace e2e {

// A visible top-level window of the process, or nullptr.
HWND VisibleWindow(DWORD processId, const char* className, const char* caption = nullptr);
HWND WaitForVisibleWindow(DWORD processId, const char* className, DWORD timeoutMs);

// Chooses a tray menu entry by its access key ('p' options, 'v' About) and
// waits for the dialog of `formClass` to show; nullptr when it does not.
HWND OpenFromTray(const AppProcess& app, char accessKey, const char* formClass);

// The child windows (at any depth) of this class, in creation order; with
// `text`, only those whose text it is.
std::vector<HWND> Children(HWND parent, const char* className, const char* text = nullptr);
// The one such child; throws HarnessError when there is none or more than one.
HWND Child(HWND parent, const char* className, const char* text = nullptr);

std::string TextOf(HWND window);  // WM_GETTEXT, which reaches across processes
void SetTextOf(HWND window, const std::string& text);

// A press of the left button in the middle of the window (or at a client point), as a click delivers it.
void Click(HWND window);
void ClickAt(HWND window, POINT client);
// A key pressed while the window has the focus.
void PressKey(HWND window, WPARAM key);
// A push button pressed by a click.
void PressButton(HWND button);
// Whether the window's thread answers a message sent to it within the time:
// once it does, it has finished handling what reached it before (a click,
// and what the click made it do).
bool Answers(HWND window, DWORD timeoutMs);

// The client area of a window on the screen.
RECT ClientOnScreen(HWND window);
// The place of a child window in its parent's client area.
RECT PlaceInParent(HWND child);

// A tab of a tab control of another process, chosen with the arrow keys as a
// user moves along the tabs. A click would need the tab's place, which the
// control writes only into memory of its own process; memory that a 64-bit
// test cannot reach in a 32-bit program run by the processor emulator, whose
// addresses are not the emulator's own.
void SelectTab(HWND tabControl, int index);

// The system dialogs (class "#32770") that the process shows.
HWND WaitForSystemDialog(DWORD processId, DWORD timeoutMs);
// The colour chooser's red, green and blue boxes, as "r,g,b".
std::string ChooserColour(HWND chooser);
// Types a colour into the chooser's boxes and presses OK or Cancel.
void ChooseColour(HWND chooser, int red, int green, int blue, bool confirm);
// Selects the top of the folder browser's tree (the desktop) with the Home key,
// presses OK and waits for the browser to close.
void ChooseTopFolder(HWND browser);
void PressDialogButton(HWND dialog, int id);

// The screen's pixels in the rectangle, 0x00RRGGBB.
Picture ScreenArea(const RECT& area);

// With TAPESTRA_E2E_PICTURES naming a folder, the window and a margin around
// it are saved there as `name`.bmp, for the documentation.
void SaveDocumentationPicture(const std::string& name, HWND window);
// Whether TAPESTRA_E2E_PICTURES asks for those pictures.
bool DocumentationPicturesWanted();

}  // namespace e2e
