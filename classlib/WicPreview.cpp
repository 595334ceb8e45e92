#include "classlib/WicPreview.h"

#include <objbase.h>
#include <wincodec.h>

#include <utility>

#include "classlib/Exceptions.h"
#include "classlib/PreviewPicture.h"

namespace {

// Holds one reference to a COM object and releases it.
template <class T>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() {
    if (object_) object_->Release();
  }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  // Where a creating call stores the new object.
  T** put() { return &object_; }
  void** putVoid() { return reinterpret_cast<void**>(&object_); }

 private:
  T* object_ = nullptr;
};

// The calling thread in a single-threaded apartment for the lifetime of the scope.
class ComApartment {
 public:
  ComApartment() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    // Only a successful entry (S_OK, or S_FALSE when already inside) is left again.
    if (SUCCEEDED(result_)) ::CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT result_;
};

// Decodes the open file into a new picture of width by height; empty when any step fails.
BitmapHandle Decode(HANDLE file, int width, int height) {
  ComRef<IWICImagingFactory> factory;
  ComRef<IWICBitmapDecoder> decoder;
  ComRef<IWICBitmapFrameDecode> frame;
  ComRef<IWICFormatConverter> converter;
  ComRef<IWICBitmapScaler> scaler;
  if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                factory.putVoid())) ||
      // The file is opened by us with the code page's name; the factory takes the handle.
      FAILED(factory->CreateDecoderFromFileHandle(reinterpret_cast<ULONG_PTR>(file), nullptr,
                                                  WICDecodeMetadataCacheOnDemand, decoder.put())) ||
      FAILED(decoder->GetFrame(0, frame.put())) || FAILED(factory->CreateFormatConverter(converter.put())) ||
      // Converted first, so the scaler meets one pixel format whatever the file holds.
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)) ||
      FAILED(factory->CreateBitmapScaler(scaler.put())) ||
      FAILED(scaler->Initialize(converter.get(), static_cast<UINT>(width), static_cast<UINT>(height),
                                WICBitmapInterpolationModeFant))) {
    return {};
  }
  void* bits = nullptr;
  BitmapHandle picture = NewPreviewDib(width, height, &bits);
  if (!picture) return {};
  // One row at a time: asked for a whole picture at once, a scaler may fetch
  // every source row it spans in one buffer, and the converter before it a
  // second buffer of the same size.
  const UINT stride = static_cast<UINT>(width) * 4;
  for (int y = 0; y < height; ++y) {
    const WICRect row{0, y, width, 1};
    if (FAILED(scaler->CopyPixels(&row, stride, stride, static_cast<BYTE*>(bits) + stride * static_cast<UINT>(y)))) {
      return {};
    }
  }
  return picture;
}

}  // namespace

BitmapHandle LoadWicPreview(const std::string& fileName, int width, int height) {
  FileHandle file(::CreateFileA(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw EFOpenError(fileName);
  if (width <= 0 || height <= 0) return {};
  const ComApartment apartment;
  return Decode(file.get(), width, height);
}
