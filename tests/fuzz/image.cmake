# Decoders of the image library and the memory stream under them.
vela_add_fuzz_target(image_bmp SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImageBmpFuzz.cpp LIBS vela_image)
vela_add_fuzz_target(image_ico SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImageIcoFuzz.cpp LIBS vela_image)
vela_add_fuzz_target(image_png SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImagePngFuzz.cpp LIBS vela_image)
vela_add_fuzz_target(image_jpeg SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImageJpegFuzz.cpp LIBS vela_image)
vela_add_fuzz_target(image_memstream SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/MemStreamFuzz.cpp LIBS vela_image)
vela_add_fuzz_target(image_gif SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImageGifFuzz.cpp LIBS vela_image)
vela_add_fuzz_target(image_tiff SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImageTiffFuzz.cpp LIBS vela_image)
vela_add_fuzz_target(image_tga SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImageTgaFuzz.cpp LIBS vela_image)
vela_add_fuzz_target(image_pcx SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImagePcxFuzz.cpp LIBS vela_image)
vela_add_fuzz_target(image_wbmp SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImageWbmpFuzz.cpp LIBS vela_image)
vela_add_fuzz_target(image_wmf SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImageWmfFuzz.cpp LIBS vela_image)
# Decoded pictures through every transform and the drawing, with fuzzed arguments.
vela_add_fuzz_target(image_transform SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImageTransformFuzz.cpp LIBS vela_image)
