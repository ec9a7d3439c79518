#include "RasterJPG.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

// libjpeg reports fatal errors by calling error_exit, which must not return; we
// leave through longjmp. So the functions that call libjpeg hold no object with
// a destructor between setjmp and the last libjpeg call, and every buffer comes
// from libjpeg's own pools, which jpeg_destroy releases.

namespace {

constexpr std::size_t kBufferSize = 4096;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf recovery;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->recovery, 1);
}

// Warnings (a file cut short, corrupt data) are not shown to anyone.
void IgnoreMessage(j_common_ptr) {}

// A progressive file is worked over whole once for every scan, and a scan
// takes a few bytes: a file of more scans than any encoder writes is refused.
constexpr int kMaxScans = 500;

void LimitScans(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor || reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kMaxScans) return;
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::snprintf(errors->message, sizeof errors->message, "JPEG has more than %d scans", kMaxScans);
  std::longjmp(errors->recovery, 1);
}

// The smallest of 1, 2, 4 and 8 that, dividing both sides (rounded up, as
// libjpeg's scaled output is), brings the picture within `limit` pixels; 0
// when none does.
unsigned ShrinkWithin(std::uint64_t width, std::uint64_t height, std::uint64_t limit) {
  for (unsigned shrink = 1; shrink <= 8; shrink *= 2) {
    if (((width + shrink - 1) / shrink) * ((height + shrink - 1) / shrink) <= limit) return shrink;
  }
  return 0;
}

void InstallErrorManager(ErrorManager* errors) {
  jpeg_std_error(&errors->pub);
  errors->pub.error_exit = ErrorExit;
  errors->pub.output_message = IgnoreMessage;
  errors->message[0] = '\0';
}

struct SourceManager {
  jpeg_source_mgr pub;
  CByteStream* stream;
  JOCTET* buffer;
  bool startOfFile;
};

void InitSource(j_decompress_ptr cinfo) {
  reinterpret_cast<SourceManager*>(cinfo->src)->startOfFile = true;
}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* source = reinterpret_cast<SourceManager*>(cinfo->src);
  std::size_t read = source->stream->Read(source->buffer, 1, kBufferSize);
  if (read == 0) {
    if (source->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    // A file cut short: end the picture here with what has arrived.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    read = 2;
  }
  source->pub.next_input_byte = source->buffer;
  source->pub.bytes_in_buffer = read;
  source->startOfFile = false;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  auto* source = reinterpret_cast<SourceManager*>(cinfo->src);
  if (count <= 0) return;
  while (count > static_cast<long>(source->pub.bytes_in_buffer)) {
    count -= static_cast<long>(source->pub.bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  source->pub.next_input_byte += count;
  source->pub.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void AttachSource(j_decompress_ptr cinfo, CByteStream* stream) {
  auto* source = static_cast<SourceManager*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(SourceManager)));
  source->buffer = static_cast<JOCTET*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kBufferSize));
  source->stream = stream;
  source->startOfFile = true;
  source->pub.init_source = InitSource;
  source->pub.fill_input_buffer = FillInputBuffer;
  source->pub.skip_input_data = SkipInputData;
  source->pub.resync_to_restart = jpeg_resync_to_restart;
  source->pub.term_source = TermSource;
  source->pub.bytes_in_buffer = 0;
  source->pub.next_input_byte = nullptr;
  cinfo->src = &source->pub;
}

struct DestinationManager {
  jpeg_destination_mgr pub;
  CByteStream* stream;
  JOCTET* buffer;
};

void InitDestination(j_compress_ptr cinfo) {
  auto* destination = reinterpret_cast<DestinationManager*>(cinfo->dest);
  destination->pub.next_output_byte = destination->buffer;
  destination->pub.free_in_buffer = kBufferSize;
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
  auto* destination = reinterpret_cast<DestinationManager*>(cinfo->dest);
  if (destination->stream->Write(destination->buffer, 1, kBufferSize) != kBufferSize) {
    ERREXIT(cinfo, JERR_FILE_WRITE);
  }
  destination->pub.next_output_byte = destination->buffer;
  destination->pub.free_in_buffer = kBufferSize;
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  auto* destination = reinterpret_cast<DestinationManager*>(cinfo->dest);
  std::size_t filled = kBufferSize - destination->pub.free_in_buffer;
  if (filled > 0 && destination->stream->Write(destination->buffer, 1, filled) != filled) {
    ERREXIT(cinfo, JERR_FILE_WRITE);
  }
  destination->stream->Flush();
  if (destination->stream->Error() != 0) ERREXIT(cinfo, JERR_FILE_WRITE);
}

void AttachDestination(j_compress_ptr cinfo, CByteStream* stream) {
  auto* destination = static_cast<DestinationManager*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(DestinationManager)));
  destination->buffer = static_cast<JOCTET*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kBufferSize));
  destination->stream = stream;
  destination->pub.init_destination = InitDestination;
  destination->pub.empty_output_buffer = EmptyOutputBuffer;
  destination->pub.term_destination = TermDestination;
  cinfo->dest = &destination->pub;
}

// Whether every component's sampling divides the largest evenly, each by 1 or
// 2: the pictures cameras and encoders write. For these libjpeg reads a file
// the same way at an eighth of its size as whole (the same markers, tables
// and coded blocks, the chroma scaled by the inverse transform instead of
// stretched), so both take or refuse the same files.
bool PlainSampling(const jpeg_decompress_struct& cinfo) {
  for (int c = 0; c < cinfo.num_components; ++c) {
    const jpeg_component_info& component = cinfo.comp_info[c];
    for (const auto& [own, largest] : {std::pair(component.h_samp_factor, cinfo.max_h_samp_factor),
                                       std::pair(component.v_samp_factor, cinfo.max_v_samp_factor)}) {
      if (largest > 2 || (own != largest && own * 2 != largest)) return false;
    }
  }
  return true;
}

}  // namespace

bool CRasterJPG::Decode(CByteStream* stream) { return Read(stream, true); }

bool CRasterJPG::Decodes(CByteStream* stream, std::uint64_t pixelLimit, bool* refusedForSize) {
  CRasterJPG check;
  check.SetPixelLimit(pixelLimit);
  const bool decodes = check.Read(stream, false);
  if (refusedForSize != nullptr) *refusedForSize = check.RefusedForSize();
  return decodes;
}

bool CRasterJPG::Read(CByteStream* stream, bool keep) {
  if (stream == nullptr) return false;
  const long start = stream->Tell();
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
  InstallErrorManager(&errors);
  cinfo.err = &errors.pub;
  if (setjmp(errors.recovery) != 0) {
    jpeg_destroy_decompress(&cinfo);
    SetLastError(errors.message);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_progress_mgr progress{};
  progress.progress_monitor = LimitScans;
  cinfo.progress = &progress;
  AttachSource(&cinfo, stream);
  jpeg_read_header(&cinfo, TRUE);
  // Refused before libjpeg sets up buffers for a picture we would not hold.
  // Above the pixel limit (but within the cap) the picture is made smaller
  // while it is decoded, which costs less than the whole one would.
  const unsigned shrink = ShrinkWithin(cinfo.image_width, cinfo.image_height, GetPixelLimit());
  if (static_cast<std::uint64_t>(cinfo.image_width) * cinfo.image_height > kMaxPixels || shrink == 0) {
    AdmitsSize(cinfo.image_width, cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  if (!keep && !PlainSampling(cinfo)) {
    jpeg_destroy_decompress(&cinfo);
    return stream->Seek(start, SEEK_SET) && Read(stream, true);
  }

  bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
  // libjpeg-turbo delivers blue, green, red straight into our rows.
  cinfo.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR;
  cinfo.scale_num = 1;
  cinfo.scale_denom = keep ? shrink : 8;
  jpeg_start_decompress(&cinfo);
  if (!keep) {
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                cinfo.output_width * cinfo.output_components, 1);
    while (cinfo.output_scanline < cinfo.output_height) jpeg_read_scanlines(&cinfo, row, 1);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
  }

  if (Create(cinfo.output_width, cinfo.output_height, grey ? 8 : 24, RASTER_FORMAT_JPG) == nullptr) {
    jpeg_destroy_decompress(&cinfo);
    SetLastError("Can't allocate memory");
    return false;
  }
  if (grey) SetGrayPalette();
  if (cinfo.density_unit == 2) {
    SetXDPI(cinfo.X_density * 254 / 100);
    SetYDPI(cinfo.Y_density * 254 / 100);
  } else {
    SetXDPI(cinfo.X_density);
    SetYDPI(cinfo.Y_density);
  }

  JSAMPARRAY cmykRow = nullptr;
  if (cmyk) {
    cmykRow = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                         cinfo.output_width * 4, 1);
  }
  const long height = head_.height;
  while (cinfo.output_scanline < cinfo.output_height) {
    if (GetEscape() != 0) {
      jpeg_destroy_decompress(&cinfo);
      SetLastError("Cancelled");
      return false;
    }
    // The first scan line is the top row, the last of our bottom-up rows.
    JSAMPROW row = RowPointer(height - 1 - static_cast<long>(cinfo.output_scanline));
    if (!cmyk) {
      jpeg_read_scanlines(&cinfo, &row, 1);
      continue;
    }
    jpeg_read_scanlines(&cinfo, cmykRow, 1);
    const JSAMPLE* in = cmykRow[0];
    for (JDIMENSION x = 0; x < cinfo.output_width; ++x, in += 4, row += 3) {
      unsigned k = in[3];
      row[0] = static_cast<JSAMPLE>(in[2] * k / 255);
      row[1] = static_cast<JSAMPLE>(in[1] * k / 255);
      row[2] = static_cast<JSAMPLE>(in[0] * k / 255);
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

bool CRasterJPG::Encode(CByteStream* stream) {
  if (stream == nullptr || dib_ == nullptr) return false;
  bool grey = head_.bitCount == 8 && head_.clrUsed == 256 && IsGrayScale();
  if (head_.bitCount != 24 && !grey) {
    SetLastError("JPEG can save only RGB or GreyScale images");
    return false;
  }
  jpeg_compress_struct cinfo;
  ErrorManager errors;
  InstallErrorManager(&errors);
  cinfo.err = &errors.pub;
  if (setjmp(errors.recovery) != 0) {
    jpeg_destroy_compress(&cinfo);
    SetLastError(errors.message);
    return false;
  }
  jpeg_create_compress(&cinfo);
  AttachDestination(&cinfo, stream);
  cinfo.image_width = static_cast<JDIMENSION>(head_.width);
  cinfo.image_height = static_cast<JDIMENSION>(head_.height);
  cinfo.input_components = grey ? 1 : 3;
  cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, info_.jpegQuality, TRUE);
  cinfo.density_unit = 1;
  cinfo.X_density = static_cast<UINT16>(info_.xDpi > 0 && info_.xDpi <= 65535 ? info_.xDpi : 72);
  cinfo.Y_density = static_cast<UINT16>(info_.yDpi > 0 && info_.yDpi <= 65535 ? info_.yDpi : 72);
  jpeg_start_compress(&cinfo, TRUE);
  const long height = head_.height;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = RowPointer(height - 1 - static_cast<long>(cinfo.next_scanline));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}
