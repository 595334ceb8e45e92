// A line of text drawn by its parent, in its own font.
#pragma once

#include <string>

#include "classlib/Control.h"

enum class TAlignment { taLeftJustify, taCenter };

struct LabelStyle {
  FontDesign font;  // none given: the parent's font
  TAlignment alignment = TAlignment::taLeftJustify;
  bool transparent = false;  // the parent's painting shows around the text
  // The label takes the size of its text in its font, from its designed top-left
  // corner, at every resolution and for every caption.
  bool autoSize = false;
};

class TLabel : public TGraphicControl {
 public:
  TLabel(TWinControl& parent, int left, int top, int width, int height, std::string caption,
         const LabelStyle& style = {});

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // The font at the label's resolution.
  HFONT Font() const;
  void Paint(HDC dc) override;
  void DpiChanged() override;

 private:
  void FitToText();

  std::string caption_;
  LabelStyle style_;
};
