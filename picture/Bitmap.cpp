#include "picture/Bitmap.h"

#include "classlib/Exceptions.h"

void TBitmap::LoadFromFile(const std::string& fileName) {
  auto source = std::make_unique<TFileSource>(fileName);
  try {
    headers_ = bmp::ReadBitmapHeaders(*source);
  } catch (const bmp::BitmapLoadError& error) {
    if (error.Failure() == bmp::LoadFailure::ReadError) throw EReadError();
    throw EInvalidGraphic();
  }
  source_ = std::move(source);
}

void TBitmap::SaveToStream(ByteSink& sink) { bmp::WriteBitmap(headers_, *source_, sink); }
