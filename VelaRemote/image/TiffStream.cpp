/*
 * Lets libtiff work on a CByteStream. OpenTiffStream hands libtiff a set of hooks with the stream
 * pointer as client handle, and each hook that needs the stream casts that handle back and
 * forwards the call. Error text travels through the handler's data pointer into the caller's
 * TiffMessages, so the stream and the messages must both outlive the returned TIFF.
 */
#include "TiffStream.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace raster {

namespace {

CByteStream* StreamOf(thandle_t handle) {
  return static_cast<CByteStream*>(handle);
}

tmsize_t ReadHook(thandle_t handle, void* buffer, tmsize_t size) {
  if (size <= 0) return 0;
  return static_cast<tmsize_t>(StreamOf(handle)->Read(buffer, 1, static_cast<std::size_t>(size)));
}

tmsize_t WriteHook(thandle_t handle, void* buffer, tmsize_t size) {
  if (size <= 0) return 0;
  return static_cast<tmsize_t>(StreamOf(handle)->Write(buffer, 1, static_cast<std::size_t>(size)));
}

// libtiff takes (toff_t)-1 as a failed seek; 0 would be read as a move to the
// start of the file.
toff_t SeekHook(thandle_t handle, toff_t offset, int origin) {
  constexpr toff_t kFailed = static_cast<toff_t>(-1);
  if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) return kFailed;
  // Offsets beyond what a long holds cannot be reached through the stream.
  auto signedOffset = static_cast<std::int64_t>(offset);
  // An offset above INT64_MAX would turn negative in the cast and slip past the LONG_MAX test, so
  // it is refused on its unsigned value.
  if (origin == SEEK_SET && (offset > static_cast<toff_t>(INT64_MAX) || signedOffset > LONG_MAX)) return kFailed;
  // A relative move is a signed distance in an unsigned type: -8 arrives as 2^64 - 8, and the cast
  // gives -8 back.
  if (origin != SEEK_SET && (signedOffset > LONG_MAX || signedOffset < LONG_MIN)) return kFailed;
  CByteStream* stream = StreamOf(handle);
  if (!stream->Seek(static_cast<long>(signedOffset), origin)) return kFailed;
  long position = stream->Tell();
  return position < 0 ? kFailed : static_cast<toff_t>(position);
}

// Leaves the stream open, so closing the TIFF handle does not end the caller's use of it.
int CloseHook(thandle_t) {
  return 0;
}

toff_t SizeHook(thandle_t handle) {
  long size = StreamOf(handle)->Size();
  return size < 0 ? 0 : static_cast<toff_t>(size);
}

// Answering 0 means nothing was mapped, and libtiff then goes through ReadHook.
int MapHook(thandle_t, void**, toff_t*) {
  return 0;
}

void UnmapHook(thandle_t, void*, toff_t) {}

int KeepError(TIFF*, void* data, const char* module, const char* format, va_list args) {
  auto* messages = static_cast<TiffMessages*>(data);
  char text[256];
  std::vsnprintf(text, sizeof(text), format, args);
  // Each message replaces the one before it, its text cut to 255 characters. The 1 returned below
  // keeps libtiff from passing it on to the process-wide handler.
  messages->lastError = module != nullptr && *module != '\0' ? std::string(module) + ": " + text : text;
  return 1;
}

int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list) {
  return 1;
}

}  // namespace

TIFF* OpenTiffStream(CByteStream* stream, const char* mode, TiffMessages* messages) {
  // The few messages that libtiff still sends to its process-wide handlers
  // (by default, standard error) are dropped too.
  static std::once_flag quiet;
  std::call_once(quiet, [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
  });
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) return nullptr;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxTiffAllocation);
  TIFFOpenOptionsSetErrorHandlerExtR(options, KeepError, messages);
  TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreWarning, nullptr);
  TIFF* tiff = TIFFClientOpenExt("TIFF IMAGE", mode, stream, ReadHook, WriteHook, SeekHook, CloseHook, SizeHook,
                                 MapHook, UnmapHook, options);
  // libtiff takes over the settings while opening, so the options can go whether or not the open
  // succeeded.
  TIFFOpenOptionsFree(options);
  return tiff;
}

}  // namespace raster
