/*
 * Reads one chosen frame of a GIF into the image and writes one image or a series of them as a
 * GIF. Decoding walks the file block by block; for the chosen frame, bytes flow from
 * SubBlockReader through LzwDecoder to RowSink, which packs them into the bitmap's rows. Encoding
 * runs the other way: pixels go through LzwEncoder into GifWriter, which buffers them until
 * WriteEnd flushes. Indexed pictures become one image block, true-colour ones a grid of small
 * blocks with their own colour tables. Encoder and decoder must widen their codes at the same
 * moment, or everything after that point is misread.
 */
#include "RasterGIF.h"

#include "LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr int kMaxCodes = 4096;  // 12-bit codes
constexpr int kMaxCodeWidth = 12;
constexpr long kCellWidth = 17;  // 17 x 15 = 255 pixels, so a cell's colours fit one table
constexpr long kCellHeight = 15;

constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImageDescriptor = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kGraphicControl = 0xF9;
constexpr std::uint8_t kCommentLabel = 0xFE;
constexpr std::uint8_t kApplicationLabel = 0xFF;

// The data sub-blocks that follow an extension label or an image's code size:
// a length byte and that many bytes, until a block of length 0.
class SubBlockReader {
 public:
  explicit SubBlockReader(CByteStream* stream) : stream_(stream) {}

  // The next data byte, or -1 at the end of the blocks (or of the stream).
  int Next() {
    // A loop, because an exhausted block only leads to the next length byte. Once ended_ is set
    // the stream is not touched again, so calling Next or SkipRest after the end cannot swallow
    // the start of the following block.
    while (at_ == size_) {
      if (ended_) return -1;
      long length = stream_->GetC();
      if (length <= 0) {
        ended_ = true;
        return -1;
      }
      // A stream that ends inside a block still delivers the bytes that came; an empty read ends
      // the data.
      size_ = stream_->Read(block_, 1, static_cast<std::size_t>(length));
      at_ = 0;
      if (size_ == 0) ended_ = true;
    }
    return block_[at_++];
  }

  void SkipRest() {
    while (Next() >= 0) {
      // Next has just loaded a block, or given a byte of one; dropping what is left of it makes
      // the following call fetch the next block.
      at_ = size_;
    }
  }

 private:
  CByteStream* stream_;
  std::uint8_t block_[255];
  std::size_t size_ = 0;
  std::size_t at_ = 0;
  bool ended_ = false;
};

// Takes decoded pixels and fills the frame's rows from the top, in the four
// passes of an interlaced frame when asked. Values are cut to the bits a pixel
// of the frame holds, so that no index points past its palette.
class RowSink {
 public:
  // The mask follows the pixel size: 0x0F for 4 bits, 0x01 for 1 bit, so an index of 9 in a 1-bit
  // frame is stored as 1.
  RowSink(CRasterImage& image, bool interlaced)
      : image_(image), width_(image.GetWidth()), height_(image.GetHeight()), interlaced_(interlaced),
        mask_(static_cast<std::uint8_t>((1u << image.GetBpp()) - 1)), row_(static_cast<std::size_t>(width_)) {}

  // False once every row has been filled.
  bool Put(std::uint8_t value) {
    // Further pixels are refused once the picture is full, which keeps StoreRow from being called
    // with a row outside the bitmap.
    if (y_ >= height_) return false;
    row_[x_++] = value & mask_;
    if (x_ == width_) StoreRow();
    return y_ < height_;
  }
  // A row begun when the data ended is kept, black after its last pixel.
  void Finish() {
    if (x_ == 0 || y_ >= height_) return;
    std::fill(row_.begin() + x_, row_.end(), 0);
    StoreRow();
  }

 private:
  void StoreRow() {
    // The bitmap keeps its bottom row first: in a frame 10 rows high, row 0 of the file goes to
    // stored row 9.
    long stored = height_ - 1 - y_;
    std::uint8_t* out = image_.GetBits() + static_cast<std::size_t>(stored) * image_.GetEffWidth();
    const std::uint8_t* in = row_.data();
    switch (image_.GetBpp()) {
      case 8:
        std::memcpy(out, in, static_cast<std::size_t>(width_));
        break;
      case 4:
        // Two pixels to a byte, the left one in the high half: 3 and 10 give 0x3A. An odd width
        // leaves the last low half 0.
        for (long x = 0; x < width_; x += 2) {
          std::uint8_t low = x + 1 < width_ ? in[x + 1] : 0;
          out[x >> 1] = static_cast<std::uint8_t>((in[x] << 4) | low);
        }
        break;
      default:
        // The row is cleared first because the pixels are then set with OR. Pixel 10 lands in byte
        // 1, bit 7 - 2 = 5.
        std::memset(out, 0, static_cast<std::size_t>((width_ + 7) / 8));
        for (long x = 0; x < width_; ++x) out[x >> 3] |= static_cast<std::uint8_t>(in[x] << (7 - (x & 7)));
        break;
    }
    x_ = 0;
    if (!interlaced_) {
      ++y_;
      return;
    }
    static constexpr long kStart[4] = {0, 4, 2, 1};
    static constexpr long kStep[4] = {8, 8, 4, 2};
    // With 10 rows the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. The loop after this
    // can pass over a whole pass: with 3 rows, pass 1 would start at row 4, so row 2 follows row
    // 0. After the last pass y_ stays at or above the height, which tells Put that the frame is
    // full.
    y_ += kStep[pass_];
    while (y_ >= height_ && pass_ < 3) y_ = kStart[++pass_];
  }

  CRasterImage& image_;
  long width_;
  long height_;
  bool interlaced_;
  std::uint8_t mask_;
  std::vector<std::uint8_t> row_;
  long x_ = 0;
  long y_ = 0;
  int pass_ = 0;
};

enum class LzwResult { kDone, kBadCodeSize, kCancelled };

// The LZW decoder. Codes grow from minSize + 1 bits to 12; a code beyond the
// next free one is a bad code and read as 0. Every string is unwound through a
// stack that a chain of the table can never overrun.
class LzwDecoder {
 public:
  // Each code stands for a string of pixels, stored as a last pixel (suffix_) and the code of the
  // string before it (prefix_). Codes below clear are the pixels themselves, clear empties the
  // table, and end or exhausted data finishes the run. A picture filled before the end code also
  // counts as done.
  LzwResult Run(SubBlockReader& in, int minSize, RowSink& out, const CRasterImage& image) {
    if (minSize < 2 || minSize > 8) return LzwResult::kBadCodeSize;
    const int clear = 1 << minSize;
    const int end = clear + 1;
    for (int i = 0; i < clear; ++i) {
      prefix_[i] = 0;
      suffix_[i] = static_cast<std::uint8_t>(i);
    }
    int width = minSize + 1;
    int next = clear + 2;
    int previous = -1;
    std::uint8_t first = 0;
    long delivered = 0;
    for (;;) {
      int code = ReadCode(in, width);
      if (code < 0 || code == end) break;
      if (code == clear) {
        // Old entries need no wiping: codes above next are rejected, so a stale entry cannot be
        // reached before it is written again.
        width = minSize + 1;
        next = clear + 2;
        previous = -1;
        continue;
      }
      if (code > next) {
        ++badCodes_;
        code = 0;
      }
      int incoming = code;
      std::size_t depth = 0;
      if (previous < 0) {
        // The first code after a clear is a plain pixel (a larger one has no string yet).
        if (code >= clear) code = 0;
        incoming = code;
        first = static_cast<std::uint8_t>(code);
        stack_[depth++] = first;
      } else {
        // The code may name the very entry this step is about to add. Its string is the previous
        // one plus that string's own first pixel. With minSize 2, pixels 1 1 1 arrive as 4
        // (clear), 1, 6, 5 (end): 6 equals next, so first (1) is pushed, then the string of code
        // 1, and two pixels come out.
        if (code == next) {
          stack_[depth++] = first;
          code = previous;
        }
        // Walks from the last pixel to the first, which is why the stack is emptied in reverse
        // below. An entry's prefix is a lower code than its own, so the walk ends at a plain
        // pixel.
        while (code >= clear && depth < kMaxCodes) {
          stack_[depth++] = suffix_[code];
          code = prefix_[code];
        }
        first = suffix_[code];
        stack_[depth++] = first;
        // A full table is not an error: codes keep their 12 bits and no entries are added until a
        // clear code arrives.
        if (next < kMaxCodes) {
          prefix_[next] = static_cast<std::uint16_t>(previous);
          suffix_[next] = first;
          ++next;
          // Grows as soon as the next free code needs another bit: at width 3, when next becomes
          // 8.
          if (next == (1 << width) && width < kMaxCodeWidth) ++width;
        }
      }
      // The code as it was read, not the one the walk ended on, is the prefix of the next entry.
      previous = incoming;
      while (depth > 0) {
        if (!out.Put(stack_[--depth])) return LzwResult::kDone;
      }
      // Counts codes, not pixels, so cancelling is looked at once in 65536 codes.
      if (((delivered += 1) & 0xFFFF) == 0 && image.GetEscape() != 0) return LzwResult::kCancelled;
    }
    return LzwResult::kDone;
  }

  long BadCodes() const { return badCodes_; }

 private:
  // Codes are packed from the low bit up and may straddle bytes and sub-blocks. At most 11 bits
  // are waiting when a byte is added, so the 32-bit accumulator has room to spare. Leftover bits
  // too few for a code are dropped when the data ends.
  int ReadCode(SubBlockReader& in, int width) {
    while (bits_ < width) {
      int byte = in.Next();
      if (byte < 0) return -1;
      accumulator_ |= static_cast<std::uint32_t>(byte) << bits_;
      bits_ += 8;
    }
    int code = static_cast<int>(accumulator_ & ((1u << width) - 1));
    accumulator_ >>= width;
    bits_ -= width;
    return code;
  }

  std::uint16_t prefix_[kMaxCodes] = {};
  std::uint8_t suffix_[kMaxCodes] = {};
  // One more than the codes: the walk stops at kMaxCodes entries and the string's first pixel is
  // pushed after it.
  std::uint8_t stack_[kMaxCodes + 1] = {};
  std::uint32_t accumulator_ = 0;
  int bits_ = 0;
  long badCodes_ = 0;
};

// The file stores red, green, blue and RgbQuad starts with blue, hence the reversed order. The
// table is left alone when the read falls short; entries must not exceed 256, the size of the
// local buffer.
bool ReadColorTable(CByteStream* stream, unsigned entries, std::vector<RgbQuad>* table) {
  std::uint8_t rgb[256 * 3];
  if (stream->Read(rgb, 3, entries) != entries) return false;
  table->resize(entries);
  for (unsigned i = 0; i < entries; ++i) (*table)[i] = RgbQuad{rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i], 0};
  return true;
}

}  // namespace

// Buffered output to the stream; the first failed write is remembered.
class raster::GifWriter {
 public:
  explicit GifWriter(CByteStream* stream) : stream_(stream) {}
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // Flushing as soon as the buffer is full keeps a free byte for the next call.
  void Byte(std::uint8_t value) {
    buffer_[size_++] = value;
    if (size_ == sizeof(buffer_)) Flush();
  }
  void Word(std::uint16_t value) {
    Byte(static_cast<std::uint8_t>(value & 0xFF));
    Byte(static_cast<std::uint8_t>(value >> 8));
  }
  void Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) Byte(bytes[i]);
  }
  // Writes exactly the announced number of entries, black after the first count, because a reader
  // finds the next block by the table's size.
  void ColorTable(const RgbQuad* palette, unsigned count, unsigned entries) {
    for (unsigned i = 0; i < entries; ++i) {
      RgbQuad color = i < count ? palette[i] : RgbQuad{};
      Byte(color.red);
      Byte(color.green);
      Byte(color.blue);
    }
  }
  // After a failure nothing more is written, but the buffer is still emptied so that Byte cannot
  // run past it. Callers may therefore ignore errors until the last Flush. There is no flush on
  // destruction: bytes still held are lost unless WriteEnd is reached.
  bool Flush() {
    if (size_ != 0 && ok_) ok_ = stream_->Write(buffer_, 1, size_) == size_;
    size_ = 0;
    return ok_;
  }

 private:
  CByteStream* stream_;
  std::uint8_t buffer_[4096];
  std::size_t size_ = 0;
  bool ok_ = true;
};

namespace {

// The LZW encoder: a string table in an open-addressed hash of (prefix, pixel)
// keys; when the table is full a clear code starts it again. Codes are packed
// from the low bit up and sent in sub-blocks of 255 bytes.
class LzwEncoder {
 public:
  LzwEncoder(raster::GifWriter& out, int minSize)
      : out_(out), minSize_(minSize), clear_(1 << minSize), end_((1 << minSize) + 1) {
    // Reset comes first because it sets the width that the opening clear code is sent with.
    Reset();
    Emit(clear_, false);
  }

  // Extends the current string while the table knows it, and sends a code only when it does not.
  // With minSize 2, pixels 1 1 1: the second sends code 1 and adds entry 6 for (1, 1), the third
  // finds that entry, and Finish sends 6 and the end code 5.
  void Put(std::uint8_t pixel) {
    if (prefix_ < 0) {
      prefix_ = pixel;
      return;
    }
    std::uint32_t key = (static_cast<std::uint32_t>(prefix_) << 8) | pixel;
    std::size_t slot = Slot(key);
    if (keys_[slot] == key + 1) {
      prefix_ = codes_[slot];
      return;
    }
    Emit(prefix_, true);
    if (next_ < kMaxCodes) {
      keys_[slot] = key + 1;
      codes_[slot] = static_cast<std::uint16_t>(next_++);
    } else {
      // The clear code must go out at the old width, since the decoder changes its width only
      // after reading it. Resetting first would send it too short.
      Emit(clear_, false);
      Reset();
    }
    prefix_ = pixel;
  }

  // Sends the pending string, the end code, the last bits padded with zeros, and the block of
  // length 0 that closes the data. It must be called once, after the last pixel; without it the
  // tail of the picture is missing.
  void Finish() {
    if (prefix_ >= 0) Emit(prefix_, true);
    Emit(end_, false);
    if (bits_ > 0) PutByte(static_cast<std::uint8_t>(accumulator_ & 0xFF));
    FlushPacket();
    out_.Byte(0);
  }

 private:
  static constexpr std::size_t kSlots = 8192;  // twice the codes: short probes

  std::size_t Slot(std::uint32_t key) const {
    // The shift by 19 leaves 13 bits, just enough for 8192 slots. Probing steps to the next slot
    // until it meets the key or a free one. It ends because at most 4090 entries (4096 less the 6
    // codes taken at minSize 2) are ever held.
    std::size_t slot = (key * 2654435761u) >> 19 & (kSlots - 1);
    while (keys_[slot] != 0 && keys_[slot] != key + 1) slot = (slot + 1) & (kSlots - 1);
    return slot;
  }

  void Reset() {
    std::fill(std::begin(keys_), std::end(keys_), 0u);
    width_ = minSize_ + 1;
    next_ = clear_ + 2;
  }

  // After a code the width grows once the next free code no longer fits it,
  // exactly when the decoder, one entry behind, grows its own.
  void Emit(int code, bool mayGrow) {
    // Fewer than 8 bits wait here between calls, so a 12-bit code brings the accumulator to 19
    // bits at most.
    accumulator_ |= static_cast<std::uint32_t>(code) << bits_;
    bits_ += width_;
    while (bits_ >= 8) {
      PutByte(static_cast<std::uint8_t>(accumulator_ & 0xFF));
      accumulator_ >>= 8;
      bits_ -= 8;
    }
    // Starting from 9 bits, the code sent while next_ is 512 is the last of that width; the
    // decoder's own next reaches 512 on reading it. Put adds its entry after this call, and moving
    // that before it would break the match.
    if (mayGrow && next_ > (1 << width_) - 1 && width_ < kMaxCodeWidth) ++width_;
  }

  void PutByte(std::uint8_t byte) {
    packet_[packetSize_++] = byte;
    // The length is a single byte, so a packet is sent when it holds 255. FlushPacket skips an
    // empty one because a length of 0 would end the data.
    if (packetSize_ == 255) FlushPacket();
  }

  void FlushPacket() {
    if (packetSize_ == 0) return;
    out_.Byte(static_cast<std::uint8_t>(packetSize_));
    out_.Bytes(packet_, packetSize_);
    packetSize_ = 0;
  }

  raster::GifWriter& out_;
  int minSize_;
  int clear_;
  int end_;
  int width_ = 0;
  int next_ = 0;
  int prefix_ = -1;
  std::uint32_t keys_[kSlots];  // key + 1; 0 = free
  std::uint16_t codes_[kSlots];
  std::uint32_t accumulator_ = 0;
  int bits_ = 0;
  std::uint8_t packet_[255];
  std::size_t packetSize_ = 0;
};

void WriteGraphicControl(raster::GifWriter& out, std::uint8_t disposal, long transIndex, unsigned long delay) {
  out.Byte(kExtension);
  out.Byte(kGraphicControl);
  out.Byte(4);
  // Disposal sits above bit 1 and bit 0 says that a transparent index follows: disposal 2 with
  // transparency gives 9.
  out.Byte(static_cast<std::uint8_t>((disposal << 2) | (transIndex >= 0 ? 1 : 0)));
  out.Word(static_cast<std::uint16_t>(std::min<unsigned long>(delay, 0xFFFF)));
  out.Byte(static_cast<std::uint8_t>(transIndex >= 0 ? transIndex : 0));
  out.Byte(0);
}

void WriteDescriptor(raster::GifWriter& out, long left, long top, long width, long height, std::uint8_t flags) {
  out.Byte(kImageDescriptor);
  out.Word(static_cast<std::uint16_t>(left));
  out.Word(static_cast<std::uint16_t>(top));
  out.Word(static_cast<std::uint16_t>(width));
  out.Word(static_cast<std::uint16_t>(height));
  out.Byte(flags);
}

// Logical screen flags: a global table of 2^bpp entries, or none.
std::uint8_t ScreenFlags(const CRasterImage& image) {
  if (!image.IsIndexed()) return 0x11;
  // The low three bits n stand for a table of 2 << n entries: 0x80 announces 2, 0xE3 (4 bits) 16
  // and 0xE7 (8 bits) 256.
  if (image.GetBpp() == 1) return 0x80;
  return static_cast<std::uint8_t>(0xE0 + image.GetBpp() - 1);
}

// True lets a frame rely on the global table. Whole entries are compared, the fourth byte
// included; a difference there merely costs the frame a table of its own.
bool SamePalette(const CRasterImage& a, const CRasterImage& b) {
  return a.IsIndexed() && a.GetNumColors() == b.GetNumColors() &&
         std::memcmp(a.GetPalette(), b.GetPalette(), a.GetPaletteSize()) == 0;
}

void WriteHeader(raster::GifWriter& out, const CRasterImage& image) {
  out.Bytes("GIF89a", 6);
  out.Word(static_cast<std::uint16_t>(image.GetWidth()));
  out.Word(static_cast<std::uint16_t>(image.GetHeight()));
  out.Byte(ScreenFlags(image));
  out.Byte(0);  // background index
  out.Byte(0);  // aspect ratio
  if (image.IsIndexed()) out.ColorTable(image.GetPalette(), image.GetNumColors(), image.GetNumColors());
}

}  // namespace

// Text that is too long is cut to fit. Null or empty text clears the comment, and WriteEnd then
// writes no comment block.
void CRasterGIF::SetComment(const char* text) {
  std::snprintf(comment_, sizeof(comment_), "%s", text != nullptr ? text : "");
}

// Only the frame numbered info_.frame is decoded, the others being skipped by their block lengths.
// Damage after that frame still gives true. When the number is too high the result is false, but
// frameCount has been set to the frames found.
bool CRasterGIF::Decode(CByteStream* stream) {
  if (stream == nullptr) return false;
  std::uint8_t screen[13];
  if (stream->Read(screen, sizeof(screen), 1) != 1 || std::memcmp(screen, "GIF8", 4) != 0) {
    SetLastError("Not a GIF");
    return false;
  }
  std::vector<RgbQuad> global;
  // The low three bits n of the flags give 2 << n entries, from 2 to 256.
  if ((screen[10] & 0x80) != 0 && !ReadColorTable(stream, 2u << (screen[10] & 7), &global)) {
    SetLastError("Corrupted GIF");
    return false;
  }

  long frames = 0;
  bool decoded = false;
  long transIndex = -1;
  unsigned long delay = 0;
  std::uint8_t disposal = 0;
  std::size_t commentSize = 0;
  comment_[0] = '\0';
  // Every block is read to the trailer: the frames are counted and a comment
  // written after the last frame is found.
  for (;;) {
    long block = stream->GetC();
    if (block < 0 || block == kTrailer) break;
    if (block == kExtension) {
      long label = stream->GetC();
      if (label < 0) break;
      SubBlockReader data(stream);
      if (label == kGraphicControl) {
        std::uint8_t control[4];
        int got = 0;
        for (int byte; got < 4 && (byte = data.Next()) >= 0; ++got) control[got] = static_cast<std::uint8_t>(byte);
        if (got == 4) {
          disposal = (control[0] >> 2) & 7;
          delay = raster::ReadLe16(control + 1);
          transIndex = (control[0] & 1) != 0 ? control[3] : -1;
        }
      } else if (label == kCommentLabel) {
        for (int byte; (byte = data.Next()) >= 0;) {
          // Bytes beyond the room are still read, to reach the end of the block. commentSize is
          // kept across blocks, so several comments are joined.
          if (commentSize < sizeof(comment_) - 1) comment_[commentSize++] = static_cast<char>(byte);
        }
        comment_[commentSize] = '\0';
      } else if (label == kApplicationLabel) {
        // "NETSCAPE2.0" with a sub-block of 1 and the loop count.
        std::uint8_t application[14];
        int got = 0;
        for (int byte; got < 14 && (byte = data.Next()) >= 0; ++got) application[got] = static_cast<std::uint8_t>(byte);
        // Fourteen bytes are the 11 of the name, the 1, and the two of the count; SubBlockReader
        // hides the length byte between them.
        if (got == 14 && std::memcmp(application, "NETSCAPE2.0", 11) == 0 && application[11] == 1) {
          loops_ = raster::ReadLe16(application + 12);
        }
      }
      data.SkipRest();
      continue;
    }
    if (block != kImageDescriptor) break;  // the rest of the file is damaged: keep what was found

    std::uint8_t descriptor[9];
    if (stream->Read(descriptor, sizeof(descriptor), 1) != 1) break;
    std::vector<RgbQuad> local;
    if ((descriptor[8] & 0x80) != 0 && !ReadColorTable(stream, 2u << (descriptor[8] & 7), &local)) break;
    if (frames == info_.frame && !decoded) {
      // A frame's own table wins over the global one. With neither, the empty palette makes
      // DecodeFrame use greys.
      if (!DecodeFrame(stream, descriptor, local.empty() ? global : local, transIndex)) {
        info_.frameCount = frames + 1;
        return false;
      }
      decoded = true;
      info_.frameDelay = delay;
      disposal_ = disposal;
    } else {
      // The code size stands before the sub-blocks and is not a length, so it has to be taken off
      // first.
      stream->GetC();  // code size
      SubBlockReader(stream).SkipRest();
    }
    ++frames;
    // A graphic control extension applies to the one frame after it; without this its values would
    // leak into later frames.
    transIndex = -1;
    delay = 0;
    disposal = 0;
  }
  info_.frameCount = frames;
  if (!decoded) {
    SetLastError(frames == 0 ? "Corrupted GIF" : "GIF frame not present");
    return false;
  }
  return true;
}

bool CRasterGIF::DecodeFrame(CByteStream* stream, const std::uint8_t* descriptor, const std::vector<RgbQuad>& palette,
                             long transIndex) {
  long left = raster::ReadLe16(descriptor);
  long top = raster::ReadLe16(descriptor + 2);
  long width = raster::ReadLe16(descriptor + 4);
  long height = raster::ReadLe16(descriptor + 6);
  bool interlaced = (descriptor[8] & 0x40) != 0;
  std::size_t colors = palette.size();
  // Rounded up to a depth the bitmap supports: 2 colours take 1 bit, 4 to 16 take 4, and 32 to 256
  // take 8.
  long bpp = colors == 0 ? 8 : colors <= 2 ? 1 : colors <= 16 ? 4 : 8;
  if (width == 0 || height == 0) {
    SetLastError("Corrupted GIF");
    return false;
  }
  long minSize = stream->GetC();
  // Checked before Create, so a bad code size is refused before a new picture is made.
  if (minSize < 2 || minSize > 8) {
    SetLastError("Bad GIF code size");
    return false;
  }
  if (!AdmitsSize(width, height)) return false;
  if (Create(width, height, bpp, RASTER_FORMAT_GIF) == nullptr) {
    SetLastError("Can't allocate memory");
    return false;
  }
  if (colors == 0) {
    SetGrayPalette();
  } else {
    SetPalette(palette.data(), static_cast<unsigned long>(colors));
  }
  info_.transIndex = transIndex;
  SetOffset(left, top);

  // The decoder's tables take about 16 KB, so it lives on the heap instead of the stack.
  auto decoder = std::make_unique<LzwDecoder>();
  SubBlockReader data(stream);
  RowSink rows(*this, interlaced);
  LzwResult result = decoder->Run(data, static_cast<int>(minSize), rows, *this);
  if (result == LzwResult::kCancelled) {
    SetLastError("Cancelled");
    return false;
  }
  rows.Finish();
  // Data past the last row (or a file that ends early) is passed over.
  data.SkipRest();
  return true;
}

// The comment (when there is one) and the trailer end every file.
bool CRasterGIF::WriteEnd(raster::GifWriter& out) {
  if (comment_[0] != '\0') {
    std::size_t length = std::strlen(comment_);
    out.Byte(kExtension);
    out.Byte(kCommentLabel);
    out.Byte(static_cast<std::uint8_t>(length));
    out.Bytes(comment_, length);
    out.Byte(0);
  }
  out.Byte(kTrailer);
  if (!out.Flush()) {
    SetLastError("Can't write GIF");
    return false;
  }
  return true;
}

bool CRasterGIF::Encode(CByteStream* stream) {
  if (stream == nullptr || dib_ == nullptr) {
    SetLastError("Can't open GIF for writing");
    return false;
  }
  if (head_.width > 0xFFFF || head_.height > 0xFFFF) {
    SetLastError("Can't write GIF");  // sizes are 16-bit numbers in the file
    return false;
  }
  raster::GifWriter out(stream);
  WriteHeader(out, *this);
  if (IsIndexed()) {
    // WriteHeader has just written this image's palette as the global table, so the frame needs
    // none.
    WriteFrame(out, *this, disposal_, true);
  } else {
    WriteCells(out, *this, disposal_);
  }
  return WriteEnd(out);
}

bool CRasterGIF::Encode(CByteStream* stream, CRasterImage** images, long count) {
  if (stream == nullptr) {
    SetLastError("invalid file pointer");
    return false;
  }
  if (images == nullptr || count <= 0 || images[0] == nullptr || !images[0]->IsValid()) {
    SetLastError("multipage GIF, no images!");
    return false;
  }
  const CRasterImage& first = *images[0];
  raster::GifWriter out(stream);
  // The first image sets the screen size and the global table for the whole series.
  WriteHeader(out, first);
  out.Byte(kExtension);
  out.Byte(kApplicationLabel);
  out.Byte(11);
  out.Bytes("NETSCAPE2.0", 11);
  // Three bytes: the 1 and the 16-bit loop count, the form that Decode looks for.
  out.Byte(3);
  out.Byte(1);
  out.Word(loops_);
  out.Byte(0);
  for (long i = 0; i < count; ++i) {
    const CRasterImage* image = images[i];
    // Images are checked as they are reached, so earlier frames may already be in the stream when
    // this returns false. The caller should treat that output as incomplete.
    if (image == nullptr || !image->IsValid()) {
      SetLastError("Bad image pointer");
      return false;
    }
    if (image->GetWidth() > 0xFFFF || image->GetHeight() > 0xFFFF) {
      SetLastError("Can't write GIF");
      return false;
    }
    // A GIF in the series brings its own disposal; images of other classes get the one held by
    // this object.
    const auto* gif = dynamic_cast<const CRasterGIF*>(image);
    std::uint8_t disposal = gif != nullptr ? gif->disposal_ : disposal_;
    if (image->IsIndexed()) {
      WriteFrame(out, *image, disposal, SamePalette(*image, first));
    } else {
      WriteCells(out, *image, disposal);
    }
  }
  return WriteEnd(out);
}

void CRasterGIF::WriteFrame(raster::GifWriter& out, const CRasterImage& image, std::uint8_t disposal, bool globalTable) {
  long x0 = 0, y0 = 0;
  image.GetOffset(&x0, &y0);
  unsigned bpp = image.GetBpp();
  WriteGraphicControl(out, disposal, image.GetTransIndex(), image.GetFrameDelay());
  if (globalTable) {
    WriteDescriptor(out, x0, y0, image.GetWidth(), image.GetHeight(), 0);
  } else {
    // Bit 7 announces a local table and the low bits its size: 4 bits per pixel give 0x83, for 16
    // entries.
    WriteDescriptor(out, x0, y0, image.GetWidth(), image.GetHeight(), static_cast<std::uint8_t>(0x80 | (bpp - 1)));
    out.ColorTable(image.GetPalette(), image.GetNumColors(), 1u << bpp);
  }
  // The format has no code size below 2, so 1-bit pictures use 2 as well.
  int minSize = std::max<int>(static_cast<int>(bpp), 2);
  out.Byte(static_cast<std::uint8_t>(minSize));
  auto encoder = std::make_unique<LzwEncoder>(out, minSize);
  // Stored rows run bottom-up and the file runs top-down, so the last stored row goes first.
  for (long y = image.GetHeight() - 1; y >= 0; --y) {
    for (long x = 0; x < image.GetWidth(); ++x) encoder->Put(image.GetPixelIndex(x, y));
  }
  encoder->Finish();
}

// A true-colour picture as cells of at most 17 x 15 pixels, each an image
// block with its own table of the cell's colours; index 0 is the transparent
// colour when the picture has one.
void CRasterGIF::WriteCells(raster::GifWriter& out, const CRasterImage& image, std::uint8_t disposal) {
  const long width = image.GetWidth();
  const long height = image.GetHeight();
  const bool transparent = image.IsTransparent();
  const RgbQuad key = image.GetTransColor();
  auto same = [](const RgbQuad& a, const RgbQuad& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
  };
  // Kept outside the loops so that the cells reuse one allocation.
  std::vector<std::uint8_t> indexes;
  for (long top = 0; top < height; top += kCellHeight) {
    for (long left = 0; left < width; left += kCellWidth) {
      long cellWidth = std::min(kCellWidth, width - left);
      long cellHeight = std::min(kCellHeight, height - top);
      RgbQuad table[256] = {};
      unsigned used = transparent ? 1 : 0;
      if (transparent) table[0] = key;
      indexes.clear();
      for (long y = top; y < top + cellHeight; ++y) {
        for (long x = left; x < left + cellWidth; ++x) {
          RgbQuad color = image.GetPixelColor(x, height - 1 - y);
          unsigned index = 0;
          if (!(transparent && same(color, key))) {
            // The search starts behind the transparent entry. A cell has at most 255 pixels, so
            // even with that entry the table holds no more than 256 colours and index fits a byte.
            index = transparent ? 1 : 0;
            while (index < used && !same(table[index], color)) ++index;
            if (index == used) table[used++] = color;
          }
          indexes.push_back(static_cast<std::uint8_t>(index));
        }
      }
      bool last = top + kCellHeight >= height && left + kCellWidth >= width;
      // Only the last cell carries the picture's delay; giving it to each cell would make the
      // pause add up across the grid.
      WriteGraphicControl(out, disposal, transparent ? 0 : -1, last ? image.GetFrameDelay() : 0);
      // 0x87 announces a local table of 256 entries, which is why the used colours are padded to
      // 256.
      WriteDescriptor(out, left, top, cellWidth, cellHeight, 0x87);
      out.ColorTable(table, used, 256);
      out.Byte(8);
      auto encoder = std::make_unique<LzwEncoder>(out, 8);
      for (std::uint8_t index : indexes) encoder->Put(index);
      encoder->Finish();
    }
  }
}
