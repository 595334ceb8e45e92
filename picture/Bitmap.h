// A Windows bitmap file loaded for copying. Loading reads and checks everything
// up to the pixel data, so every load failure shows before anything is written;
// saving writes the headers anew and passes the pixel data through from the still
// open source in chunks, so a large picture is never held in memory.
#pragma once

#include <memory>
#include <string>

#include "picture/BitmapCodec.h"
#include "classlib/FileStream.h"

class TBitmap {
 public:
  // Raises EFOpenError, EInvalidGraphic or EReadError.
  void LoadFromFile(const std::string& fileName);
  // Raises EWriteError when the sink fails.
  void SaveToStream(ByteSink& sink);
  // The headers a save writes, once loaded.
  const bmp::BitmapHeaders& Headers() const { return headers_; }
  // The version of the file loaded, which stays open, writes by others denied,
  // until the picture is saved: the version that the save copies.
  FileVersion SourceVersion() const { return source_->Version(); }

 private:
  std::unique_ptr<TFileSource> source_;
  bmp::BitmapHeaders headers_;
};
