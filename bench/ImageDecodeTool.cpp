// Loads one picture file the way the program does and exits: the process the
// image benchmark times against djpeg and pngtopam.
//   bench_image_decode <file> <format code>
#include "RasterImage.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <file> <format code>\n", argv[0]);
    return 2;
  }
  CRasterImage image(argv[1], std::strtoul(argv[2], nullptr, 10));
  if (!image.IsValid()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], image.GetLastError());
    return 1;
  }
  return 0;
}
