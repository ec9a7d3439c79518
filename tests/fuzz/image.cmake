# Decoders of the image library and the memory stream under them.
vela_add_fuzz_target(image_bmp SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImageBmpFuzz.cpp LIBS vela_image)
vela_add_fuzz_target(image_ico SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImageIcoFuzz.cpp LIBS vela_image)
vela_add_fuzz_target(image_png SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImagePngFuzz.cpp LIBS vela_image)
vela_add_fuzz_target(image_jpeg SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImageJpegFuzz.cpp LIBS vela_image)
vela_add_fuzz_target(image_memstream SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/MemStreamFuzz.cpp LIBS vela_image)
