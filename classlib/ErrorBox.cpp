#include "classlib/ErrorBox.h"

#include <windows.h>

#include <exception>

#include "classlib/Exceptions.h"
#include "classlib/UiText.h"

namespace {

std::string& Caption() {
  static std::string caption;
  return caption;
}

void ShowErrorBox(const char* message) noexcept {
  std::string text;
  const char* shown = message;
  try {
    text = ErrorBoxText(message);
    shown = text.c_str();
  } catch (...) {
    // Out of memory: the message without its full stop is better than no box.
  }
  // With no owner the box is centred on the screen; task-modal keeps the
  // program's other windows disabled while it is open.
  ::MessageBoxA(nullptr, shown, Caption().c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace

void SetErrorBoxCaption(const std::string& caption) { Caption() = caption; }

void ShowException(const std::exception& error) noexcept { ShowErrorBox(error.what()); }

void ShowCurrentException() noexcept {
  try {
    throw;
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    ShowErrorBox(Texts().unknownError);
  }
}
