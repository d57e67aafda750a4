// The picture loader over Windows' own picture services: the imaging component for .bmp,
// .gif, .jpg and the artwork's .png, the metafile player of GDI for placeable .wmf files.
// Every file is recognised by its content and checked against the limits before decoding;
// a user's file is decoded in the decoder process of sandbox.cpp.
#ifndef UNICODE
#define UNICODE
#endif
// The layer's headers come first: Windows' own define some of the same names as macros.
#include "platform/common/picture_checks.h"
#include "platform/win32/system/wide_text.h"
#include "platform/errors.h"
#include "platform/pictures.h"
#include "platform/runtime.h"
#include "decode.h"
#include "platform/win32/system/paths.h"
#include "sandbox.h"
#include <windows.h>
#include <objbase.h>
#include <wincodec.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace platform {
namespace {

using Bytes = std::vector<unsigned char>;
using picture_checks::Fits_Limits;

using picture_checks::Max_Metafile_Bytes;
using picture_checks::Max_Raster_File_Bytes;
using picture_checks::Screen_Pixels_Per_Inch;

using picture_checks::Le16;
using picture_checks::Le32;

bool Starts(const Bytes& bytes, std::initializer_list<unsigned char> head) {
  return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
}

// ---- COM objects and the imaging component ----

// COM for the calling thread, for as long as a decode takes.
class Com_Scope {
 public:
  Com_Scope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~Com_Scope() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  Com_Scope(const Com_Scope&) = delete;
  Com_Scope& operator=(const Com_Scope&) = delete;

 private:
  HRESULT result_;
};

template <class T>
class Com_Ptr {
 public:
  Com_Ptr() = default;
  ~Com_Ptr() {
    if (p_) p_->Release();
  }
  Com_Ptr(const Com_Ptr&) = delete;
  Com_Ptr& operator=(const Com_Ptr&) = delete;
  T** Out() { return &p_; }
  T* operator->() const { return p_; }
  T* Get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

bool Make_Factory(Com_Ptr<IWICImagingFactory>& factory) {
  return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out())));
}

// The first frame of a file held in memory, as 32-bit pixels of the given format.
bool Decode_First_Frame(const unsigned char* bytes, size_t size, REFWICPixelFormatGUID format,
                        int& width, int& height, std::vector<uint32_t>& pixels) {
  if (!bytes || size == 0 || size > size_t(Max_Raster_File_Bytes)) return false;
  // Decoders make room for the size a file announces before they look any further.
  long long announced_width = 0, announced_height = 0;
  if (!picture_checks::Announced_Size(bytes, size, announced_width, announced_height) ||
      !Fits_Limits(announced_width, announced_height))
    return false;
  Com_Scope com;
  Com_Ptr<IWICImagingFactory> factory;
  Com_Ptr<IWICStream> stream;
  Com_Ptr<IWICBitmapDecoder> decoder;
  Com_Ptr<IWICBitmapFrameDecode> frame;
  Com_Ptr<IWICBitmapSource> converted;
  if (!Make_Factory(factory) || FAILED(factory->CreateStream(stream.Out())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes), DWORD(size))) ||
      FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.Out())))
    return false;
  GUID container{};
  if (FAILED(decoder->GetContainerFormat(&container)) ||
      (container != GUID_ContainerFormatBmp && container != GUID_ContainerFormatGif &&
       container != GUID_ContainerFormatJpeg && container != GUID_ContainerFormatPng))
    return false;
  UINT w = 0, h = 0;
  if (FAILED(decoder->GetFrame(0, frame.Out())) || FAILED(frame->GetSize(&w, &h)) || !Fits_Limits(w, h))
    return false;
  if (FAILED(WICConvertBitmapSource(format, frame.Get(), converted.Out()))) return false;
  try {
    pixels.assign(size_t(w) * size_t(h), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (FAILED(converted->CopyPixels(nullptr, w * 4, UINT(pixels.size() * 4),
                                   reinterpret_cast<BYTE*>(pixels.data()))))
    return false;
  width = int(w), height = int(h);
  return true;
}

// ---- GIF: the logical screen and its first frame ----

struct Gif_Layout {
  int screen_width = 0, screen_height = 0;
  int left = 0, top = 0, width = 0, height = 0;  // the first frame's place on the screen
};

// Walks a GIF's blocks to the end of its first frame's data; false when the file ends first
// or a block is not one a GIF has.
bool Read_Gif_Layout(const Bytes& bytes, Gif_Layout& layout) {
  size_t n = bytes.size(), at = 13;
  if (n < at) return false;
  const unsigned char* p = bytes.data();
  layout.screen_width = Le16(p + 6), layout.screen_height = Le16(p + 8);
  if (p[10] & 0x80) at += 3u << ((p[10] & 7) + 1);
  auto skip_sub_blocks = [&] {
    while (at < n && p[at] != 0) at += size_t(p[at]) + 1;
    if (at >= n) return false;
    ++at;
    return true;
  };
  while (at < n) {
    unsigned char kind = p[at++];
    if (kind == 0x21) {
      if (at >= n) return false;
      ++at;  // the extension's label
      if (!skip_sub_blocks()) return false;
    } else if (kind == 0x2C) {
      if (at + 9 > n) return false;
      layout.left = Le16(p + at), layout.top = Le16(p + at + 2);
      layout.width = Le16(p + at + 4), layout.height = Le16(p + at + 6);
      unsigned char flags = p[at + 8];
      at += 9;
      if (flags & 0x80) at += 3u << ((flags & 7) + 1);
      if (at >= n) return false;
      ++at;  // the code size
      return skip_sub_blocks();
    } else {
      return false;  // the trailer before any frame, or no GIF block at all
    }
  }
  return false;
}

// The first frame on the logical screen; where it does not reach, and where it is
// transparent, the picture is black, the colour of the stage.
Picture Decode_Gif(const Bytes& bytes) {
  Gif_Layout layout;
  if (!Read_Gif_Layout(bytes, layout) || !Fits_Limits(layout.screen_width, layout.screen_height) ||
      !Fits_Limits(layout.width, layout.height))
    return nullptr;
  int width = 0, height = 0;
  std::vector<uint32_t> frame;
  if (!Decode_First_Frame(bytes.data(), bytes.size(), GUID_WICPixelFormat32bppPBGRA, width, height, frame))
    return nullptr;
  auto picture = std::make_shared<Surface>(layout.screen_width, layout.screen_height, 0);
  for (int y = 0; y < height && layout.top + y < layout.screen_height; ++y) {
    Pixel* row = picture->Row(layout.top + y);
    for (int x = 0; x < width && layout.left + x < layout.screen_width; ++x)
      row[layout.left + x] = frame[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF;
  }
  return picture;
}

// BMP, JPEG and PNG: the frame is the picture. Transparent parts show black.
Picture Decode_Raster(const Bytes& bytes) {
  bool jpeg = Starts(bytes, {0xFF, 0xD8, 0xFF}), bmp = Starts(bytes, {'B', 'M'});
  bool png = Starts(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
  if (!jpeg && !bmp && !png) return nullptr;
  // Decoders finish a cut-off JPEG in grey and a cut-off bitmap with blank rows.
  if (jpeg && !picture_checks::Jpeg_Is_Complete(bytes.data(), bytes.size())) return nullptr;
  if (bmp && picture_checks::Check_Bmp(bytes.data(), bytes.size(), (long long)bytes.size()) !=
                 picture_checks::Bmp_Check::Complete)
    return nullptr;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  if (!Decode_First_Frame(bytes.data(), bytes.size(), GUID_WICPixelFormat32bppPBGRA, width, height, pixels))
    return nullptr;
  auto picture = std::make_shared<Surface>(width, height);
  Pixel* out = picture->Data();
  for (size_t i = 0; i < pixels.size(); ++i) out[i] = pixels[i] & 0xFFFFFF;
  return picture;
}

// ---- placeable metafiles ----

using picture_checks::Is_Metafile_Header;
using picture_checks::Metafile_Header_Bytes;
using picture_checks::Placeable_Header_Bytes;

bool Is_Metafile(const Bytes& bytes) {
  picture_checks::Placeable_Frame frame;
  return picture_checks::Read_Placeable_Frame(bytes.data(), bytes.size(), frame) ||
         Is_Metafile_Header(bytes.data(), bytes.size());
}

// The metafile after its placeable header, with the sizes in its header set to what its
// records really take, so that the player never reads past them. Nothing when a record
// runs past the end of the file.
bool Checked_Records(const Bytes& bytes, Bytes& metafile) {
  metafile.assign(bytes.begin() + long(Placeable_Header_Bytes), bytes.end());
  const unsigned char* p = metafile.data();
  size_t n = metafile.size(), at = Metafile_Header_Bytes;
  if (!Is_Metafile_Header(p, n)) return false;
  uint32_t largest = 3;
  while (at + 6 <= n) {
    uint32_t words = Le32(p + at);
    if (words < 3 || words > (n - at) / 2) return false;
    uint16_t function = Le16(p + at + 4);
    largest = std::max(largest, words);
    at += size_t(words) * 2;
    if (function == 0) break;  // the end record
  }
  metafile.resize(at);
  for (int i = 0; i < 4; ++i) {
    metafile[6 + size_t(i)] = uint8_t((at / 2) >> (8 * i));
    metafile[12 + size_t(i)] = uint8_t(largest >> (8 * i));
  }
  return true;
}

// A placeable file is its frame in inches times the screen's pixels per inch, rounded as
// the runtime rounds; its window (the records' own, else the frame) maps onto that page,
// which is white, as metafile viewers show it. A metafile without the placeable header has
// no size of its own, and the system's picture object does not take one either.
Picture Decode_Metafile(const Bytes& bytes, double pixels_per_inch) {
  picture_checks::Placeable_Frame frame;
  int width = 0, height = 0;
  if (bytes.size() > Max_Metafile_Bytes || !picture_checks::Read_Placeable_Frame(bytes.data(), bytes.size(), frame) ||
      !picture_checks::Placeable_Pixels(frame, pixels_per_inch, width, height))
    return nullptr;
  int left = frame.left, top = frame.top, right = frame.right, bottom = frame.bottom;
  Bytes metafile;
  if (!Checked_Records(bytes, metafile)) return nullptr;
  HMETAFILE player = SetMetaFileBitsEx(UINT(metafile.size()), metafile.data());
  if (!player) return nullptr;
  BITMAPINFO info = win32_pictures::Top_Down_Pixels(width, height);
  void* bits = nullptr;
  HBITMAP page = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ::HDC dc = CreateCompatibleDC(nullptr);
  Picture picture;
  if (page && dc) {
    HGDIOBJ old = SelectObject(dc, page);
    std::fill_n(static_cast<uint32_t*>(bits), size_t(width) * size_t(height), 0xFFFFFFu);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, left, top, nullptr);
    SetWindowExtEx(dc, right - left, bottom - top, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetViewportExtEx(dc, width, height, nullptr);
    PlayMetaFile(dc, player);
    GdiFlush();
    auto surface = std::make_shared<Surface>(width, height);
    const uint32_t* in = static_cast<const uint32_t*>(bits);
    Pixel* out = surface->Data();
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) out[i] = in[i] & 0xFFFFFF;
    picture = surface;
    SelectObject(dc, old);
  }
  if (dc) DeleteDC(dc);
  if (page) DeleteObject(page);
  DeleteMetaFile(player);
  return picture;
}

Picture Decode(const Bytes& bytes, double pixels_per_inch) {
  if (Is_Metafile(bytes)) return Decode_Metafile(bytes, pixels_per_inch);
  if (Starts(bytes, {'G', 'I', 'F', '8'})) return Decode_Gif(bytes);
  return Decode_Raster(bytes);
}

// ---- files ----

using win32_system::Wide;

class File_Handle {
 public:
  explicit File_Handle(HANDLE handle) : handle_(handle) {}
  ~File_Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  File_Handle(const File_Handle&) = delete;
  File_Handle& operator=(const File_Handle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

// The named file, open for reading once it has proved a disk file of a picture's size.
HANDLE Open_Picture_File(Text_View path) {
  std::wstring name = Wide(path);
  if (name.empty()) Raise(Err_File_Not_Found);
  unsigned long error;
  HANDLE file = win32_system::Open_Disk_File(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            FILE_FLAG_SEQUENTIAL_SCAN, error);
  if (file == INVALID_HANDLE_VALUE) {
    if (error == win32_system::Error_Not_A_Disk_File) Raise(Err_Invalid_Picture);
    Raise(error == ERROR_ACCESS_DENIED ? Err_Permission_Denied : Err_File_Not_Found);
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart == 0 || size.QuadPart > Max_Raster_File_Bytes) {
    CloseHandle(file);
    Raise(Err_Invalid_Picture);
  }
  return file;
}

// The whole of an open picture file, read from its start.
bool Read_Picture_File(HANDLE file, Bytes& bytes) {
  LARGE_INTEGER size{}, start{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) || size.QuadPart <= 0 ||
      size.QuadPart > Max_Raster_File_Bytes || !SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
    return false;
  bytes.resize(size_t(size.QuadPart));
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    DWORD want = DWORD(std::min<size_t>(bytes.size() - done, 1u << 30));
    if (!ReadFile(file, bytes.data() + done, want, &got, nullptr) || got == 0) break;
    done += got;
  }
  bytes.resize(done);  // the file shrank: what was read is what there is
  return done > 0;
}

}  // namespace

namespace win32_pictures {

Picture Decode_File(void* file, double pixels_per_inch) {
  Bytes bytes;
  if (!Read_Picture_File(file, bytes)) return nullptr;
  return Decode(bytes, pixels_per_inch);
}

bool Decode_Bgra(const unsigned char* bytes, size_t size, int& width, int& height,
                 std::vector<uint32_t>& pixels) {
  return Decode_First_Frame(bytes, size, GUID_WICPixelFormat32bppBGRA, width, height, pixels);
}

}  // namespace win32_pictures

Picture Load_Picture_Bytes(const unsigned char* bytes, size_t size) {
  if (!bytes || size == 0) Raise(Err_Invalid_Picture);
  Picture picture = Decode(Bytes(bytes, bytes + size), Screen_Pixels_Per_Inch());
  if (!picture) Raise(Err_Invalid_Picture);
  return picture;
}

Picture Load_Picture(Text_View path) {
  if (path.find(u'\0') != Text_View::npos) Raise(Err_Bad_File_Name);
  File_Handle file(Open_Picture_File(path));
  Picture picture = win32_pictures::Decode_In_Child(file.Get(), Screen_Pixels_Per_Inch());
  if (!picture) Raise(Err_Invalid_Picture);
  return picture;
}

bool Save_Picture(const Surface& surface, const std::vector<unsigned char>& alpha, Text_View path,
                  const char* format) {
  bool png = std::strcmp(format, "png") == 0, jpeg = std::strcmp(format, "jpeg") == 0;
  bool with_alpha = !alpha.empty();
  if ((!png && !jpeg) || (with_alpha && (jpeg || alpha.size() != size_t(surface.Width()) * size_t(surface.Height()))))
    return false;
  UINT width = UINT(surface.Width()), height = UINT(surface.Height());
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = (surface.Data()[i] & 0xFFFFFF) | uint32_t(with_alpha ? alpha[i] : 0xFF) << 24;
  Com_Scope com;
  Com_Ptr<IWICImagingFactory> factory;
  Com_Ptr<IWICStream> stream;
  Com_Ptr<IWICBitmapEncoder> encoder;
  Com_Ptr<IWICBitmapFrameEncode> frame;
  Com_Ptr<IPropertyBag2> options;
  Com_Ptr<IWICBitmap> source;
  std::wstring name = Wide(path);
  if (!Make_Factory(factory) || FAILED(factory->CreateStream(stream.Out())) ||
      FAILED(stream->InitializeFromFilename(name.c_str(), GENERIC_WRITE)) ||
      FAILED(factory->CreateEncoder(png ? GUID_ContainerFormatPng : GUID_ContainerFormatJpeg, nullptr,
                                    encoder.Out())) ||
      FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(frame.Out(), options.Out())))
    return false;
  if (jpeg) {
    PROPBAG2 quality{};
    quality.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R4;
    value.fltVal = 0.92f;
    options->Write(1, &quality, &value);
  }
  WICPixelFormatGUID pixel_format = with_alpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
  if (FAILED(frame->Initialize(options.Get())) || FAILED(frame->SetSize(width, height)) ||
      FAILED(frame->SetPixelFormat(&pixel_format)) ||
      FAILED(factory->CreateBitmapFromMemory(width, height, GUID_WICPixelFormat32bppBGRA, width * 4,
                                             UINT(pixels.size() * 4), reinterpret_cast<BYTE*>(pixels.data()),
                                             source.Out())))
    return false;
  // The encoder takes what it can write; the source is converted to that.
  Com_Ptr<IWICBitmapSource> converted;
  if (FAILED(WICConvertBitmapSource(pixel_format, source.Get(), converted.Out())) ||
      FAILED(frame->WriteSource(converted.Get(), nullptr)) || FAILED(frame->Commit()) ||
      FAILED(encoder->Commit()))
    return false;
  return true;
}

}  // namespace platform
