# The RTSP client of live video: whatever a server sends to its reader, and the
# times it gives the packets it passes on; the libraries' words about a stream,
# made one line to show.
if(TARGET vela_video)
  vela_add_fuzz_target(fuzz_rtsp_reader SOURCES ${CMAKE_CURRENT_LIST_DIR}/RtspReaderFuzz.cpp LIBS vela_video)
  vela_add_fuzz_target(fuzz_packet_timeline SOURCES ${CMAKE_CURRENT_LIST_DIR}/PacketTimelineFuzz.cpp LIBS vela_video)
  vela_add_fuzz_target(fuzz_library_text SOURCES ${CMAKE_CURRENT_LIST_DIR}/LibraryTextFuzz.cpp LIBS vela_video)
endif()
