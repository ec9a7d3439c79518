/*
 * Builds PutC on Write, so a stream need not supply its own.
 */
#include "ByteStream.h"

bool CByteStream::PutC(unsigned char byte) {
  return Write(&byte, 1, 1) == 1;
}
