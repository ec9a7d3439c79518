# The bilinear frame scaler, 1920x1080 down to 960x540 and up to 2560x1440,
# next to libswscale's bilinear scaler on one thread.
pkg_check_modules(LIBSWSCALE REQUIRED IMPORTED_TARGET libswscale libavutil)
add_executable(bench_frame_scaler ${CMAKE_CURRENT_SOURCE_DIR}/FrameScalerBench.cpp)
target_link_libraries(bench_frame_scaler PRIVATE vela_video vela_bench_main PkgConfig::LIBSWSCALE)

# The CPU cost of showing a 1080p clip in the preview pane, next to libvlc
# decoding it into callbacks that drop each frame (needs a display with GLX).
if(TARGET vela_shell)
  add_executable(bench_preview_play ${CMAKE_CURRENT_SOURCE_DIR}/PreviewPlayTool.cpp)
  target_link_libraries(bench_preview_play PRIVATE vela_shell PkgConfig::LIBVLC)
  add_executable(bench_preview ${CMAKE_CURRENT_SOURCE_DIR}/PreviewPlayBench.cpp)
  target_link_libraries(bench_preview PRIVATE vela_bench_main)
  target_compile_definitions(bench_preview PRIVATE VELA_PREVIEW_PLAY_TOOL="$<TARGET_FILE:bench_preview_play>")
  add_dependencies(bench_preview bench_preview_play)
endif()

# The preview's decoding left running for hours, its memory a minute at a
# time (the long soak of bench/README.md; run by hand, without sanitizers).
add_executable(bench_preview_soak ${CMAKE_CURRENT_SOURCE_DIR}/PreviewSoakTool.cpp)
target_link_libraries(bench_preview_soak PRIVATE vela_video)
