#include "settings/SelectDirDialog.h"

#include <shlobj.h>

#include <cstring>

#include "classlib/Application.h"

namespace {

// The allocator itself: released when the run ends, on every path.
class AllocatorRef {
 public:
  explicit AllocatorRef(IMalloc* allocator) : allocator_(allocator) {}
  ~AllocatorRef() { allocator_->Release(); }
  AllocatorRef(const AllocatorRef&) = delete;
  AllocatorRef& operator=(const AllocatorRef&) = delete;
  IMalloc* get() const { return allocator_; }

 private:
  IMalloc* allocator_;
};

// A block that the allocator handed out (the name buffer, the chosen item's
// identifier list): given back to the same allocator, on every path.
class AllocatorBlock {
 public:
  AllocatorBlock(IMalloc* allocator, void* block) : allocator_(allocator), block_(block) {}
  ~AllocatorBlock() {
    if (block_) allocator_->Free(block_);
  }
  AllocatorBlock(const AllocatorBlock&) = delete;
  AllocatorBlock& operator=(const AllocatorBlock&) = delete;
  void* get() const { return block_; }

 private:
  IMalloc* allocator_;
  void* block_;
};

}  // namespace

TSelectDirDialog::TSelectDirDialog() : TSelectDirDialog(&::SHGetMalloc) {}

TSelectDirDialog::TSelectDirDialog(AllocatorSource allocatorSource) : allocatorSource_(allocatorSource) {}

bool TSelectDirDialog::Execute() {
  FDirectory.clear();
  IMalloc* shellAllocator = nullptr;
  if (allocatorSource_(&shellAllocator) != S_OK || !shellAllocator) return false;
  const AllocatorRef allocator(shellAllocator);
  // One buffer serves twice: the browser writes the chosen item's display name
  // into it, and the path query then writes the path over it.
  const AllocatorBlock buffer(allocator.get(), allocator.get()->Alloc(MAX_PATH));
  if (!buffer.get()) return false;
  char* text = static_cast<char*>(buffer.get());

  BROWSEINFOA info{};
  info.hwndOwner = Application->Handle();
  info.pszDisplayName = text;
  info.lpszTitle = FCaption.c_str();
  info.ulFlags = BrowseInfoFlags(FulFlags);
  const AllocatorBlock chosen(allocator.get(), ::SHBrowseForFolderA(&info));
  if (!chosen.get()) return false;
  // An item outside the file system has no path; the buffer then keeps what it holds.
  ::SHGetPathFromIDListA(static_cast<LPCITEMIDLIST>(chosen.get()), text);
  FDirectory.assign(text, ::strnlen(text, MAX_PATH));
  return true;
}
