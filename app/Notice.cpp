#include "app/Notice.h"

#include <utility>

#include "classlib/Dpi.h"
#include "classlib/FileSystem.h"
#include "classlib/PathText.h"
#include "picture/PreviewPicture.h"
#include "picture/WicPreview.h"
#include "ui/Effect.h"

namespace {

const FormDesign kDesign{"TfrmMain", "frmMain", TBorderStyle::bsDialog, 844, 303, 142, 151};

const COLORREF clCream = RGB(255, 251, 240);

// Bitmaps, which the browser file gives, are read by our own bitmap preview;
// every other format an archive has, by the system's imaging component.
bool IsBitmapArchive(const std::string& archived) {
  const std::string bmp = ".bmp";
  return archived.size() >= bmp.size() &&
         ::lstrcmpiA(archived.c_str() + archived.size() - bmp.size(), bmp.c_str()) == 0;
}

PanelStyle BasePanelStyle() {
  PanelStyle style;
  style.clientEdge = true;
  return style;
}

PanelStyle MessagePanelStyle() {
  PanelStyle style;
  style.color = clCream;
  style.caption = "壁紙を保存しました";
  return style;
}

LabelStyle FileNameLabelStyle() {
  LabelStyle style;
  style.font = GetDesignFont(kDesign.fontFace, kDesign.fontHeight, FontWeight::Bold);
  style.alignment = TAlignment::taCenter;
  style.transparent = true;
  return style;
}

}  // namespace

TNotice::TNotice(HWND owner)
    : TForm(kDesign, owner),
      pnlBase(*this, 0, 0, 142, 151, BasePanelStyle()),
      pbxBase(pnlBase, 0, 0, 138, 122),
      lblFileName(pnlBase, 0, 104, 138, 17, "02041601.bmp", FileNameLabelStyle()),
      imgPreview(pnlBase, 8, 8, 123, 91, ImageScaling::Stretch),
      pnlMessage(pnlBase, 0, 122, 138, 25, MessagePanelStyle()) {
  pnlBase.SetAlign(TAlign::alClient);
  pbxBase.SetAlign(TAlign::alClient);
  pnlMessage.SetAlign(TAlign::alBottom);
  pbxBase.OnPaint = [this](HDC dc) { pbxBasePaint(dc); };
}

void TNotice::LoadArchivedCopy(const std::string& archived, BitmapHandle preview) {
  const int width = imgPreview.ClientWidth();
  const int height = imgPreview.ClientHeight();
  if (!preview) {
    preview = IsBitmapArchive(archived) ? LoadPreviewPicture(archived, width, height)
                                        : LoadWicPreview(archived, width, height);
  }
  imgPreview.SetPicture(std::move(preview));
  lblFileName.SetCaption(ExtractFileName(archived, &IsSystemLeadByte));
}

void TNotice::ShowNotice() {
  RECT work;
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  ::SetWindowPos(Handle(), HWND_TOPMOST, work.right - Scale(151), work.bottom - Scale(161), Scale(150), Scale(160),
                 0);
  Show();
}

void TNotice::pbxBasePaint(HDC dc) {
  DrawGradient(dc, 0, 0, pbxBase.ClientWidth(), pbxBase.ClientHeight(), FGrStart, FGrEnd);
}
