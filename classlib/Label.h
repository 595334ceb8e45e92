// A line of text drawn by its parent, in its own font.
#pragma once

#include <string>

#include "classlib/Control.h"

enum class TAlignment { taLeftJustify, taCenter };

struct LabelStyle {
  HFONT font = nullptr;  // null: the parent's font
  TAlignment alignment = TAlignment::taLeftJustify;
  bool transparent = false;  // the parent's painting shows around the text
};

class TLabel : public TGraphicControl {
 public:
  TLabel(TWinControl& parent, int left, int top, int width, int height, std::string caption,
         const LabelStyle& style = {});

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  void Paint(HDC dc) override;

 private:
  std::string caption_;
  LabelStyle style_;
};
