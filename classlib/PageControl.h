// The system's tab control with its pages. Each page is a child window of the
// control, laid over the control's display area and shown while its tab is
// selected; the selection stays as the user left it while the control lives.
#pragma once

#include <string>
#include <vector>

#include "classlib/Control.h"

class TTabSheet;

class TPageControl : public TWinControl {
 public:
  TPageControl(TWinControl& parent, int left, int top, int width, int height);

  // The page whose tab is selected: 0 for the first page, -1 while there is none.
  int ActivePageIndex() const;
  int PageCount() const { return static_cast<int>(pages_.size()); }

 protected:
  // The tab control tells its parent of a new selection; the page follows it.
  void Notify(UINT code) override;

 private:
  friend class TTabSheet;
  // Adds the page's tab at the end; the first page added is selected.
  void AddPage(TTabSheet& page, const std::string& caption);
  void SetActivePageIndex(int index);
  void ShowSelectedPage();

  std::vector<TTabSheet*> pages_;
  TTabSheet* shown_ = nullptr;
};

// One page: a plain container for controls, in the page control's font.
class TTabSheet : public TWinControl {
 public:
  TTabSheet(TPageControl& pageControl, const std::string& caption);
};
