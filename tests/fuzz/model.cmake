if(TARGET vela_model)
  vela_add_fuzz_target(fuzz_url_decoder SOURCES UrlDecoderFuzz.cpp LIBS vela_model)
endif()
