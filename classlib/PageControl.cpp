#include "classlib/PageControl.h"

#include <commctrl.h>

TPageControl::TPageControl(TWinControl& parent, int left, int top, int width, int height) {
  // The system's tab control class is registered on request.
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES};
  ::InitCommonControlsEx(&classes);
  SetBounds(left, top, width, height);
  SetFont(parent.Font());
  WindowParams params;
  params.className = WC_TABCONTROLA;
  params.systemClass = true;
  params.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  // The dialog manager looks into the pages for Tab and for the default button.
  params.exStyle = WS_EX_CONTROLPARENT;
  params.parent = parent.Handle();
  CreateHandle(params);
}

int TPageControl::ActivePageIndex() const {
  return static_cast<int>(::SendMessageA(Handle(), TCM_GETCURSEL, 0, 0));
}

void TPageControl::SetActivePageIndex(int index) {
  ::SendMessageA(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  ShowSelectedPage();
}

void TPageControl::AddPage(TTabSheet& page, const std::string& caption) {
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(caption.c_str());
  ::SendMessageA(Handle(), TCM_INSERTITEMA, pages_.size(), reinterpret_cast<LPARAM>(&item));
  pages_.push_back(&page);
  // The display area is known once there are tabs; every page covers it.
  RECT display;
  ::GetClientRect(Handle(), &display);
  ::SendMessageA(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  for (TTabSheet* each : pages_) each->SetBoundsRect(display);
  if (pages_.size() == 1) SetActivePageIndex(0);
}

void TPageControl::ShowSelectedPage() {
  const int index = ActivePageIndex();
  TTabSheet* selected = index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
  if (selected == shown_) return;
  if (shown_) ::ShowWindow(shown_->Handle(), SW_HIDE);
  if (selected) ::ShowWindow(selected->Handle(), SW_SHOW);
  shown_ = selected;
}

void TPageControl::Notify(UINT code) {
  if (code == TCN_SELCHANGE) ShowSelectedPage();
}

TTabSheet::TTabSheet(TPageControl& pageControl, const std::string& caption) {
  SetFont(pageControl.Font());
  WindowParams params;
  params.className = "TTabSheet";
  params.style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  params.exStyle = WS_EX_CONTROLPARENT;
  params.parent = pageControl.Handle();
  CreateHandle(params);
  pageControl.AddPage(*this, caption);
}
