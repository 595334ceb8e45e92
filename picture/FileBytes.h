// The header readers' view of an open file.
#pragma once

#include "classlib/FileStream.h"
#include "picture/PictureSize.h"

class FileBytes : public PictureBytes {
 public:
  explicit FileBytes(TFileSource& file) : file_(file) {}
  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
    return file_.Seek(offset) ? file_.Read(buffer, count) : 0;
  }

 private:
  TFileSource& file_;
};
