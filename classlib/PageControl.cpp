#include "classlib/PageControl.h"

#include <commctrl.h>

#include "classlib/SystemLibrary.h"

namespace {

// Registers the tab strip's class with the common controls, once; false when the
// system cannot. Version 6 registers no class of its own before it is asked.
bool RegisterTabStripClass() {
  static const bool registered = [] {
    auto* initialize = CommonControls().Function<BOOL WINAPI(const INITCOMMONCONTROLSEX*)>("InitCommonControlsEx");
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES};
    return initialize && initialize(&classes);
  }();
  return registered;
}

// The tab strip's own messages.
bool IsTabStripMessage(UINT message) { return message >= TCM_FIRST && message < TCM_FIRST + 0x100; }

}  // namespace

TPageControl::TPageControl(TWinControl& parent, int left, int top, int width, int height)
    : TWinControl(parent.Dpi()) {
  SetBounds(left, top, width, height);
  SetFont(parent.DesignedFont());
  WindowParams params;
  params.className = "TPageControl";
  params.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  // The dialog manager looks into the pages for Tab and for the default button.
  params.exStyle = WS_EX_CONTROLPARENT;
  params.parent = parent.Handle();
  CreateHandle(params);
}

HWND TPageControl::TabStrip() {
  if (strip_ || !RegisterTabStripClass()) return strip_.get();
  RECT client;
  ::GetClientRect(Handle(), &client);
  strip_.reset(::CreateWindowExA(WS_EX_NOPARENTNOTIFY, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0,
                                 0, client.right, client.bottom, Handle(), nullptr, ::GetModuleHandleA(nullptr),
                                 nullptr));
  if (!strip_) return nullptr;
  // Beneath the pages, which lie over its display area.
  ::SetWindowPos(strip_.get(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::SendMessageA(strip_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  for (std::size_t i = 0; i < captions_.size(); ++i) InsertTab(i);
  ::SendMessageA(strip_.get(), TCM_SETCURSEL, static_cast<WPARAM>(activeIndex_), 0);
  LayOutPages();
  return strip_.get();
}

void TPageControl::InsertTab(std::size_t index) {
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(captions_[index].c_str());
  ::SendMessageA(strip_.get(), TCM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&item));
}

void TPageControl::DpiChanged() {
  TWinControl::DpiChanged();
  if (!strip_) return;
  ::SendMessageA(strip_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  RECT client;
  ::GetClientRect(Handle(), &client);
  ::SetWindowPos(strip_.get(), nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
  LayOutPages();
}

void TPageControl::LayOutPages() {
  // The display area is known once there are tabs; every page covers it.
  RECT display;
  ::GetClientRect(strip_.get(), &display);
  ::SendMessageA(strip_.get(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  for (TTabSheet* page : pages_) page->SetBoundsRect(display);
}

void TPageControl::SetActivePageIndex(int index) {
  activeIndex_ = index;
  if (strip_) ::SendMessageA(strip_.get(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  ShowSelectedPage();
}

void TPageControl::AddPage(TTabSheet& page, const std::string& caption) {
  pages_.push_back(&page);
  captions_.push_back(caption);
  if (strip_) {
    InsertTab(captions_.size() - 1);
    LayOutPages();
  }
  if (pages_.size() == 1) SetActivePageIndex(0);
}

void TPageControl::ShowSelectedPage() {
  TTabSheet* selected =
      activeIndex_ >= 0 && activeIndex_ < PageCount() ? pages_[static_cast<std::size_t>(activeIndex_)] : nullptr;
  if (selected == shown_) return;
  if (shown_) ::ShowWindow(shown_->Handle(), SW_HIDE);
  if (selected) ::ShowWindow(selected->Handle(), SW_SHOW);
  shown_ = selected;
}

LRESULT TPageControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsTabStripMessage(message)) {
    const HWND strip = TabStrip();
    return strip ? ::SendMessageA(strip, message, wParam, lParam) : 0;
  }
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (message == WM_NOTIFY && strip_ && header->hwndFrom == strip_.get()) {
    // The user chose a tab; its page follows.
    if (header->code == TCN_SELCHANGE) {
      activeIndex_ = static_cast<int>(::SendMessageA(strip_.get(), TCM_GETCURSEL, 0, 0));
      ShowSelectedPage();
    }
    return 0;
  }
  return TWinControl::WndProc(message, wParam, lParam);
}

TTabSheet::TTabSheet(TPageControl& pageControl, const std::string& caption) : TWinControl(pageControl.Dpi()) {
  SetFont(pageControl.DesignedFont());
  WindowParams params;
  params.className = "TTabSheet";
  params.style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  params.exStyle = WS_EX_CONTROLPARENT;
  params.parent = pageControl.Handle();
  CreateHandle(params);
  pageControl.AddPage(*this, caption);
}
