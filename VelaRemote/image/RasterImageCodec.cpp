// Format dispatch of CRasterImage: the format code names the codec class; the
// conveniences around it load and save files, byte tables and memory buffers.
#include "RasterImage.h"

#include "FileStream.h"
#include "MemStream.h"
#include "RasterBMP.h"
#include "RasterGIF.h"
#include "RasterICO.h"
#include "RasterJPG.h"
#include "RasterPCX.h"
#include "RasterPNG.h"
#include "RasterTGA.h"
#include "RasterTIF.h"
#include "RasterWBMP.h"
#include "RasterWMF.h"

#include <platform/FileIo.h>
#include <platform/TextCodec.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUnsupported = "Unsupported operation for this format";

// The codecs that pick one frame of a multi-frame file and count the frames.
bool ChoosesFrame(unsigned long type) {
  return type == RASTER_FORMAT_GIF || type == RASTER_FORMAT_ICO || type == RASTER_FORMAT_TIF;
}

}  // namespace

// Lends this picture to a temporary codec through Ghost and lets it write the stream. The codec
// ends with the call, so its error text is handed to this object before returning.
template <class Codec>
bool CRasterImage::EncodeWith(CByteStream* stream) {
  Codec codec;
  codec.Ghost(this);
  if (codec.Encode(stream)) return true;
  SetLastError(codec.GetLastError());
  return false;
}

// Works like EncodeWith, except that the pictures to write come from `images`, with `count` giving
// their number.
template <class Codec>
bool CRasterImage::EncodePagesWith(CByteStream* stream, CRasterImage** images, long count) {
  Codec codec;
  codec.Ghost(this);
  if (codec.Encode(stream, images, count)) return true;
  SetLastError(codec.GetLastError());
  return false;
}

// The codec decodes into itself, and the result moves here only on success. After a failure the
// old pixels remain, and only the error text, the size refusal and, for some formats, the frame
// count are updated.
template <class Codec>
bool CRasterImage::DecodeWith(CByteStream* stream, unsigned long type) {
  Codec codec;
  // Frame, escape and pixel limit belong to this object, so they must reach the fresh codec before
  // Decode starts.
  codec.SetFrame(info_.frame);
  codec.SetEscape(GetEscape());
  codec.SetPixelLimit(info_.pixelLimit);
  if (codec.Decode(stream)) {
    Transfer(codec);
    // Set after Transfer, so the format asked for has the last word over whatever the codec's own
    // information carried.
    info_.type = type;
    return true;
  }
  SetLastError(codec.GetLastError());
  info_.refusedForSize = codec.RefusedForSize();
  // Lets a caller whose frame number was refused still learn how many frames the file has. The
  // other formats leave the earlier count alone.
  if (ChoosesFrame(type)) info_.frameCount = codec.GetNumFrames();
  return false;
}

// Turns the run-time format code into a codec type chosen at compile time. A new format needs a
// case here and another in Decode.
bool CRasterImage::Encode(CByteStream* stream, unsigned long type) {
  switch (type) {
    case RASTER_FORMAT_BMP: return EncodeWith<CRasterBMP>(stream);
    case RASTER_FORMAT_JPG: return EncodeWith<CRasterJPG>(stream);
    case RASTER_FORMAT_PNG: return EncodeWith<CRasterPNG>(stream);
    case RASTER_FORMAT_ICO: return EncodeWith<CRasterICO>(stream);
    case RASTER_FORMAT_GIF: return EncodeWith<CRasterGIF>(stream);
    case RASTER_FORMAT_TIF: return EncodeWith<CRasterTIF>(stream);
    case RASTER_FORMAT_TGA: return EncodeWith<CRasterTGA>(stream);
    case RASTER_FORMAT_PCX: return EncodeWith<CRasterPCX>(stream);
    case RASTER_FORMAT_WBMP: return EncodeWith<CRasterWBMP>(stream);
    case RASTER_FORMAT_WMF: return EncodeWith<CRasterWMF>(stream);
    default:
      SetLastError(kUnsupported);
      return false;
  }
}

bool CRasterImage::Encode(CByteStream* stream, CRasterImage** images, long count, unsigned long type) {
  switch (type) {
    // Only GIF and TIF write several pictures into one file.
    case RASTER_FORMAT_GIF: return EncodePagesWith<CRasterGIF>(stream, images, count);
    case RASTER_FORMAT_TIF: return EncodePagesWith<CRasterTIF>(stream, images, count);
    default:
      SetLastError(kUnsupported);
      return false;
  }
}

bool CRasterImage::Decode(CByteStream* stream, unsigned long type) {
  // Cleared before the dispatch, so an unsupported format does not report the size refusal of an
  // earlier call.
  info_.refusedForSize = false;
  switch (type) {
    case RASTER_FORMAT_BMP: return DecodeWith<CRasterBMP>(stream, type);
    case RASTER_FORMAT_JPG: return DecodeWith<CRasterJPG>(stream, type);
    case RASTER_FORMAT_PNG: return DecodeWith<CRasterPNG>(stream, type);
    case RASTER_FORMAT_ICO: return DecodeWith<CRasterICO>(stream, type);
    case RASTER_FORMAT_GIF: return DecodeWith<CRasterGIF>(stream, type);
    case RASTER_FORMAT_TIF: return DecodeWith<CRasterTIF>(stream, type);
    case RASTER_FORMAT_TGA: return DecodeWith<CRasterTGA>(stream, type);
    case RASTER_FORMAT_PCX: return DecodeWith<CRasterPCX>(stream, type);
    case RASTER_FORMAT_WBMP: return DecodeWith<CRasterWBMP>(stream, type);
    case RASTER_FORMAT_WMF: return DecodeWith<CRasterWMF>(stream, type);
    default:
      SetLastError(kUnsupported);
      return false;
  }
}

bool CRasterImage::Encode(std::FILE* file, unsigned long type) {
  CFileStream stream(file);
  return Encode(&stream, type);
}

bool CRasterImage::Encode(std::FILE* file, CRasterImage** images, long count, unsigned long type) {
  CFileStream stream(file);
  return Encode(&stream, images, count, type);
}

// `*buffer` must be null on entry, so that no block the caller still holds is overwritten. On
// success the caller owns the bytes and releases them with std::free, as SaveToUtf8Path does; on
// failure neither output is written.
bool CRasterImage::Encode(std::uint8_t** buffer, long* size, unsigned long type) {
  if (buffer == nullptr || *buffer != nullptr || size == nullptr) return false;
  CMemStream stream;
  if (!stream.Open()) return false;
  if (!Encode(&stream, type)) return false;
  *size = stream.Size();
  *buffer = stream.GetBuffer();
  return true;
}

// The file stays open for its owner: LoadFromUtf8Path closes it itself after this call.
bool CRasterImage::Decode(std::FILE* file, unsigned long type) {
  CFileStream stream(file);
  return Decode(&stream, type);
}

bool CRasterImage::Decode(const std::uint8_t* buffer, std::size_t size, unsigned long type) {
  // Decoders only read: the caller's bytes are never written through this stream.
  CMemStream stream(const_cast<std::uint8_t*>(buffer), static_cast<long>(size));
  return Decode(&stream, type);
}

// Answers whether the bytes decode without keeping a picture. JPG has its own check in its codec;
// the other formats are decoded in full into a temporary picture under the same pixel limit.
bool CRasterImage::Decodes(const std::uint8_t* buffer, std::size_t size, unsigned long type, std::uint64_t pixelLimit,
                           bool* refusedForSize) {
  CMemStream stream(const_cast<std::uint8_t*>(buffer), static_cast<long>(size));
  if (type == RASTER_FORMAT_JPG) return CRasterJPG::Decodes(&stream, pixelLimit, refusedForSize);
  CRasterImage picture;
  picture.SetPixelLimit(pixelLimit);
  const bool decoded = picture.Decode(&stream, type) && picture.IsValid();
  // Written on success as well as failure, so the caller need not initialise it. A null pointer
  // means the reason is not wanted.
  if (refusedForSize != nullptr) *refusedForSize = picture.RefusedForSize();
  return decoded;
}

// The picture is encoded whole before the file is touched: a failed encode
// leaves an existing file as it was (and creates none).
bool CRasterImage::SaveToUtf8Path(const char* path, unsigned long type) {
  if (path == nullptr || *path == '\0') return false;
  CMemStream stream;
  if (!stream.Open() || !Encode(&stream, type)) return false;
  long size = stream.Size();
  std::uint8_t* bytes = stream.GetBuffer();
  // Written beside the file and renamed over it: the old file survives any
  // failure. The pictures saved are drawn from other files (labels, display
  // numbers, snapshots of the wall) and made again when lost: no wait for the disk.
  bool replaced = platform::ReplaceFile(
      path, std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)), std::nullopt,
      platform::Durability::kCopy);
  // Encoding handed the buffer over to this function, so it is freed whether or not the
  // replacement worked.
  std::free(bytes);
  return replaced;
}

bool CRasterImage::LoadFromUtf8Path(const char* path, unsigned long type) {
  if (path == nullptr) return false;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  // The result is held in a variable so that the file is closed on both outcomes.
  bool decoded = Decode(file, type);
  std::fclose(file);
  return decoded;
}

bool CRasterImage::Save(const wchar_t* path, unsigned long type) {
  if (path == nullptr) return false;
  // The converted path is a temporary that lives until the end of this full expression, so the
  // pointer stays valid for the whole save.
  return SaveToUtf8Path(platform::NativePath(path).c_str(), type);
}

// A narrow path is read as ANSI text, not UTF-8. A path that is already UTF-8 belongs in
// SaveToUtf8Path, or its non-ASCII characters would be converted a second time.
bool CRasterImage::Save(const char* path, unsigned long type) {
  if (path == nullptr) return false;
  return SaveToUtf8Path(platform::AnsiToUtf8(path).c_str(), type);
}

bool CRasterImage::Load(const wchar_t* path, unsigned long type) {
  if (path == nullptr) return false;
  return LoadFromUtf8Path(platform::NativePath(path).c_str(), type);
}

// Null is refused here, before the conversion, because LoadFromUtf8Path only sees the converted
// string.
bool CRasterImage::Load(const char* path, unsigned long type) {
  if (path == nullptr) return false;
  return LoadFromUtf8Path(platform::AnsiToUtf8(path).c_str(), type);
}

// Sets its own message only when there is no table or no data; once decoding starts, the error
// text comes from Decode.
bool CRasterImage::LoadResource(const platform::ByteTable* resource, unsigned long type) {
  if (resource == nullptr || resource->data == nullptr) {
    SetLastError("Unable to load resource!");
    return false;
  }
  return Decode(resource->data, resource->size, type);
}

// Startup must run first, because decoding reads the frame, escape and pixel limit from this
// object. The result of Load is dropped, so callers find out through IsValid whether a picture
// arrived.
CRasterImage::CRasterImage(const char* path, unsigned long type) {
  Startup(type);
  Load(path, type);
}

CRasterImage::CRasterImage(std::FILE* file, unsigned long type) {
  Startup(type);
  Decode(file, type);
}

// Decodes with the settings Startup leaves. To choose a frame or a pixel limit, construct the
// picture another way, set them, and then call Decode.
CRasterImage::CRasterImage(CByteStream* stream, unsigned long type) {
  Startup(type);
  Decode(stream, type);
}

// The bytes are read during construction only through a local stream, and a failure shows in the
// state of the object, as with the other loading constructors.
CRasterImage::CRasterImage(const std::uint8_t* buffer, std::size_t size, unsigned long type) {
  Startup(type);
  Decode(buffer, size, type);
}
