#include "classlib/Bevel.h"

TBevel::TBevel(TWinControl& parent, int left, int top, int width, int height) : TGraphicControl(parent) {
  SetBounds(left, top, width, height);
}

void TBevel::Paint(HDC dc) {
  RECT box{0, 0, ClientWidth(), ClientHeight()};
  // Etched: a shadow line with a highlight line under it.
  ::DrawEdge(dc, &box, EDGE_ETCHED, BF_TOP);
}
