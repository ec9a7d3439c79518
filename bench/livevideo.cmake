# The bilinear frame scaler, 1920x1080 down to 960x540 and up to 2560x1440,
# next to libswscale's bilinear scaler on one thread.
pkg_check_modules(LIBSWSCALE REQUIRED IMPORTED_TARGET libswscale libavutil)
add_executable(bench_frame_scaler ${CMAKE_CURRENT_SOURCE_DIR}/FrameScalerBench.cpp)
target_link_libraries(bench_frame_scaler PRIVATE vela_video vela_bench_main PkgConfig::LIBSWSCALE)
