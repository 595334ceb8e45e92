#include "classlib/PopupMenu.h"

TPopupMenu::TPopupMenu() : menu_(::CreatePopupMenu()) {}

void TPopupMenu::Add(const std::string& caption, std::function<void()> onClick) {
  if (caption == "-") {
    ::AppendMenuA(menu_.get(), MF_SEPARATOR, 0, nullptr);
    return;
  }
  handlers_.push_back(std::move(onClick));
  ::AppendMenuA(menu_.get(), MF_STRING, handlers_.size(), caption.c_str());
}

void TPopupMenu::Popup(HWND owner, POINT at) const {
  const UINT command = static_cast<UINT>(
      ::TrackPopupMenu(menu_.get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0,
                       owner, nullptr));
  if (command > 0 && command <= handlers_.size() && handlers_[command - 1]) handlers_[command - 1]();
}
