# Whole-process decoding of a 6000x4000 picture as JPEG, PNG, GIF and LZW TIFF,
# our loader next to djpeg, pngtopam, giftopnm and tifftopnm on the same files,
# the JPEG also in-process next to libjpeg-turbo decoding it into a buffer;
# the check of a PNG far larger than its file, next to libpng reading its header;
# and of metafiles next to libwmf's wmf2gd;
# and shrinking a 6000x4000 picture,
# our Resample next to ImageMagick's -scale on one thread.
add_executable(bench_image_decode ${CMAKE_CURRENT_SOURCE_DIR}/ImageDecodeTool.cpp)
target_link_libraries(bench_image_decode PRIVATE vela_image)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
add_executable(bench_image ${CMAKE_CURRENT_SOURCE_DIR}/ImageDecodeBench.cpp)
target_link_libraries(bench_image PRIVATE vela_image vela_bench_main JPEG::JPEG PNG::PNG)
target_compile_definitions(bench_image PRIVATE VELA_IMAGE_DECODE_TOOL="$<TARGET_FILE:bench_image_decode>"
  VELA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(bench_image bench_image_decode)
add_executable(bench_image_resample ${CMAKE_CURRENT_SOURCE_DIR}/ImageResampleBench.cpp)
target_link_libraries(bench_image_resample PRIVATE vela_image vela_bench_main)
target_compile_definitions(bench_image_resample PRIVATE VELA_IMAGE_DECODE_TOOL="$<TARGET_FILE:bench_image_decode>")
add_dependencies(bench_image_resample bench_image_decode)
