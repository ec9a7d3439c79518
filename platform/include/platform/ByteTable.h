// A file compiled into the program as a table of bytes: what a module resource
// is on Windows. vela_add_byte_tables() (cmake/VelaByteTables.cmake) generates
// one constant of this type per file.
#pragma once

#include <cstddef>

namespace platform {

struct ByteTable {
  const unsigned char* data;
  std::size_t size;
};

}  // namespace platform
