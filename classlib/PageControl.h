// A page control: the system's tab strip with pages. The control is a window of
// our own holding the strip and the pages; each page is a child window laid over
// the strip's display area and shown while its tab is selected, and the
// selection stays as the user left it while the control lives.
//
// The strip itself belongs to the common controls, a library that costs a
// resident program memory for as long as it runs. It is made, and the library
// loaded, only when the form is first shown or the strip is first asked
// something (any TCM_ message sent to the control goes to the strip); it takes
// the control's size then, and the control keeps its designed size.
#pragma once

#include <string>
#include <vector>

#include "classlib/Control.h"

class TTabSheet;

class TPageControl : public TWinControl {
 public:
  TPageControl(TWinControl& parent, int left, int top, int width, int height);

  // The page whose tab is selected: 0 for the first page, -1 while there is none.
  int ActivePageIndex() const { return activeIndex_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  // Selects a page and its tab, as a click on the tab does.
  void SetActivePageIndex(int index);

  void FormShowing() override { TabStrip(); }
  // The strip takes the new font and size, and the pages its new display area.
  void DpiChanged() override;

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  friend class TTabSheet;
  // Adds the page's tab at the end; the first page added is selected.
  void AddPage(TTabSheet& page, const std::string& caption);
  void ShowSelectedPage();
  // The strip, made on first use with every tab so far; the pages then cover its
  // display area.
  HWND TabStrip();
  void InsertTab(std::size_t index);
  void LayOutPages();

  WindowHandle strip_;
  std::vector<TTabSheet*> pages_;
  std::vector<std::string> captions_;
  int activeIndex_ = -1;
  TTabSheet* shown_ = nullptr;
};

// One page: a plain container for controls, in the page control's font.
class TTabSheet : public TWinControl {
 public:
  TTabSheet(TPageControl& pageControl, const std::string& caption);
};
