// Loads one picture file the way the program does and exits, optionally after
// scaling it as layout snapshots and backgrounds are scaled (Resample mode 0):
// the process the image benchmarks time against reference tools. With
// --refused it succeeds when the loader refuses the file, as it must a hostile one.
//   bench_image_decode <file> <format code> [<width> <height> | --refused]
#include "RasterImage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const bool refusalExpected = argc == 4 && std::strcmp(argv[3], "--refused") == 0;
  if (argc != 3 && argc != 5 && !refusalExpected) {
    std::fprintf(stderr, "usage: %s <file> <format code> [<width> <height> | --refused]\n", argv[0]);
    return 2;
  }
  CRasterImage image(argv[1], std::strtoul(argv[2], nullptr, 10));
  if (refusalExpected) return image.IsValid() ? 1 : 0;
  if (!image.IsValid()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], image.GetLastError());
    return 1;
  }
  if (argc == 5 && !image.Resample(std::strtol(argv[3], nullptr, 10), std::strtol(argv[4], nullptr, 10), 0)) {
    std::fprintf(stderr, "%s: cannot resample\n", argv[1]);
    return 1;
  }
  return 0;
}
