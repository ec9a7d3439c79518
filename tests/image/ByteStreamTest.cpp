// The memory and file streams under every codec.
#include "FileStream.h"
#include "MemStream.h"
#include "ReferencePicture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

// Lets the tests see an allocation fail (a request far beyond memory) instead of
// AddressSanitizer stopping the program.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  // The AddressSanitizer runtime looks this function up by name at startup, so nothing here calls
  // it. With the option set, an oversized malloc returns null and the stream's own failure path
  // runs.
  return "allocator_may_return_null=1";
}

namespace {

TEST(MemStream, ReadsWholeElementsOnlyAndStopsAtTheEnd) {
  std::uint8_t bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  CMemStream stream(bytes, sizeof(bytes));
  std::uint32_t word = 0;
  ASSERT_TRUE(stream.Seek(8, SEEK_SET));
  // Two bytes are left: they are copied, but no whole 4-byte element was read.
  EXPECT_EQ(stream.Read(&word, 4, 1), 0u);
  // Byte 8 of the array lands in the low byte and byte 9 above it, so a little-endian machine
  // reads 0x0908. The mask drops the two bytes that were not copied.
  EXPECT_EQ(word & 0xFFFF, 0x0908u);
  // The position moves by the bytes copied, 8 + 2 = 10, although Read counted no whole element.
  EXPECT_EQ(stream.Tell(), 10);
  EXPECT_TRUE(stream.Eof());
  EXPECT_EQ(stream.GetC(), -1);
  std::uint8_t big[100];
  ASSERT_TRUE(stream.Seek(0, SEEK_SET));
  EXPECT_EQ(stream.Read(big, 1, sizeof(big)), 10u);
}

TEST(MemStream, SeekRules) {
  std::uint8_t bytes[5] = {};
  CMemStream stream(bytes, 5);
  struct Case {
    long offset;
    int origin;
    bool ok;
    long position;  // after the call
  } cases[] = {
      {-1, SEEK_SET, false, 0}, {3, SEEK_SET, true, 3}, {-4, SEEK_CUR, false, 3}, {1, SEEK_CUR, true, 4},
      {10, SEEK_END, true, 15}, {-5, SEEK_END, true, 0}, {0, 3, false, 0}, {LONG_MAX, SEEK_END, false, 0},
  };
  // The rows share one stream, so their order matters: each starts where the one before left the
  // position. From 3, a step of -4 would give -1 and is refused, leaving 3. From the end, 5 + 10 =
  // 15 is allowed, while 5 + LONG_MAX would overflow and is refused like the unknown origin 3.
  for (const Case& c : cases) {
    EXPECT_EQ(stream.Seek(c.offset, c.origin), c.ok) << c.offset << "/" << c.origin;
    EXPECT_EQ(stream.Tell(), c.position);
  }
  // The last row left the position at 0, so it is put past the end again.
  ASSERT_TRUE(stream.Seek(10, SEEK_END));
  EXPECT_TRUE(stream.Eof());
  EXPECT_EQ(stream.Error(), 1);
  std::uint8_t byte;
  EXPECT_EQ(stream.Read(&byte, 1, 1), 0u);
}

TEST(MemStream, AGapLeftBySeekingPastTheEndReadsAsZeros) {
  CMemStream stream;
  ASSERT_TRUE(stream.Open());
  ASSERT_EQ(stream.Write("ab", 1, 2), 2u);
  ASSERT_TRUE(stream.Seek(5000, SEEK_SET));
  ASSERT_TRUE(stream.PutC('z'));
  EXPECT_EQ(stream.Size(), 5001);
  // The 0xEE filling makes sure that the zeros checked below come from the stream and not from the
  // vector.
  std::vector<std::uint8_t> all(5001, 0xEE);
  ASSERT_TRUE(stream.Seek(0, SEEK_SET));
  ASSERT_EQ(stream.Read(all.data(), 1, all.size()), all.size());
  EXPECT_EQ(all[0], 'a');
  EXPECT_EQ(all[5000], 'z');
  for (std::size_t i = 2; i < 5000; ++i) ASSERT_EQ(all[i], 0) << i;
}

TEST(MemStream, ManySmallWritesKeepEveryByte) {
  CMemStream stream;
  ASSERT_TRUE(stream.Open());
  for (int i = 0; i < 1 << 20; ++i) ASSERT_TRUE(stream.PutC(static_cast<unsigned char>(i * 7)));
  EXPECT_EQ(stream.Size(), 1 << 20);
  // Fetched only after the last write, since a growing buffer may move.
  const std::uint8_t* bytes = stream.GetBuffer();
  // The stored value wraps at 256: for i = 37, 259 becomes 3.
  for (int i = 0; i < 1 << 20; ++i) ASSERT_EQ(bytes[i], static_cast<std::uint8_t>(i * 7)) << i;
  // A buffer obtained through GetBuffer is the caller's to release, with std::free.
  std::free(stream.GetBuffer());
}

TEST(MemStream, AFailedGrowthIsReportedAndKeepsTheOldBytes) {
  CMemStream stream;
  ASSERT_TRUE(stream.Open());
  ASSERT_EQ(stream.Write("keep", 1, 4), 4u);
  // Room for this would be some exabytes: the allocation fails.
  ASSERT_TRUE(stream.Seek(LONG_MAX / 2, SEEK_SET));
  // The seek needed no memory; only a write has to fill the gap, so the failure shows here and the
  // size stays 4.
  EXPECT_EQ(stream.Write("x", 1, 1), 0u);
  EXPECT_FALSE(stream.PutC('x'));
  EXPECT_EQ(stream.Size(), 4);
  // A product of element size and count past the addressable range is refused too.
  ASSERT_TRUE(stream.Seek(0, SEEK_SET));
  // With a 64-bit size_t the product is 2^65 - 4, which does not fit. The refusal must come before
  // the source is read, as it holds only two bytes.
  EXPECT_EQ(stream.Write("x", SIZE_MAX / 2, 4), 0u);
  char back[4];
  ASSERT_EQ(stream.Read(back, 1, 4), 4u);
  EXPECT_EQ(std::memcmp(back, "keep", 4), 0);
}

TEST(MemStream, ACallersBufferIsWrittenInPlaceAndNeverFreed) {
  std::uint8_t bytes[4] = {1, 2, 3, 4};
  {
    CMemStream stream(bytes, sizeof(bytes));
    ASSERT_TRUE(stream.PutC(9));
    EXPECT_EQ(bytes[0], 9);
    // Past the end the bytes move to a buffer of the stream's own; the caller's stays.
    ASSERT_TRUE(stream.Seek(0, SEEK_END));
    ASSERT_EQ(stream.Write("xy", 1, 2), 2u);
    EXPECT_EQ(stream.Size(), 6);
    EXPECT_NE(stream.GetBuffer(), bytes);
    std::free(stream.GetBuffer());
  }
  // The array lives on the stack, so a stream that freed it would break the program before this
  // line.
  EXPECT_EQ(bytes[3], 4);
}

TEST(MemStream, AClosedStreamAnswersNeutrally) {
  CMemStream stream;
  std::uint8_t byte = 0;
  EXPECT_EQ(stream.Read(&byte, 1, 1), 0u);
  EXPECT_EQ(stream.Write(&byte, 1, 1), 0u);
  EXPECT_FALSE(stream.PutC(1));
  EXPECT_EQ(stream.GetC(), -1);
  EXPECT_FALSE(stream.Seek(0, SEEK_SET));
  EXPECT_EQ(stream.Tell(), -1);
  EXPECT_EQ(stream.Size(), -1);
  EXPECT_FALSE(stream.Flush());
  EXPECT_TRUE(stream.Eof());
  EXPECT_EQ(stream.Error(), -1);
  // Closing a stream that is not open counts as success, whereas opening one twice does not.
  EXPECT_TRUE(stream.Close());
  ASSERT_TRUE(stream.Open());
  EXPECT_FALSE(stream.Open());
}

TEST(FileStream, OwnsOnlyTheFilesItOpens) {
  imagetest::ScratchDir dir;
  std::string path = (dir / "f.bin").string();
  {
    CFileStream stream;
    ASSERT_TRUE(stream.Open(path.c_str(), "wb"));
    // A second Open is refused while a file is open.
    EXPECT_FALSE(stream.Open(path.c_str(), "wb"));
    EXPECT_EQ(stream.Write("hello", 1, 5), 5u);
    EXPECT_TRUE(stream.PutC('!'));
    EXPECT_EQ(stream.Size(), 6);
    EXPECT_EQ(stream.Tell(), 6);
  }
  // The block above has to end first: the stream's destructor closes the file, which puts the
  // buffered bytes on disk.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  {
    CFileStream stream(file);
    EXPECT_EQ(stream.GetC(), 'h');
    ASSERT_TRUE(stream.Seek(-1, SEEK_END));
    EXPECT_EQ(stream.GetC(), '!');
    EXPECT_EQ(stream.GetC(), -1);
    EXPECT_TRUE(stream.Eof());
    // Close succeeds but only lets go of a file that was handed in.
    EXPECT_TRUE(stream.Close());
  }
  // The caller's file is still open after the stream is gone.
  EXPECT_EQ(std::fseek(file, 0, SEEK_SET), 0);
  EXPECT_EQ(std::fgetc(file), 'h');
  std::fclose(file);

  CFileStream closed;
  EXPECT_EQ(closed.Size(), -1);
  EXPECT_EQ(closed.GetC(), -1);
  EXPECT_EQ(closed.Error(), -1);
  EXPECT_TRUE(closed.Eof());
}

}  // namespace
