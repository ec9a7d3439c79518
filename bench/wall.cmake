# A repaint of a 4 x 4 wall with 256 windows next to the same repaint with 16
# (needs a display).
if(TARGET vela_wall_wx)
  add_executable(bench_wall_paint ${CMAKE_CURRENT_SOURCE_DIR}/WallPaintBench.cpp)
  target_link_libraries(bench_wall_paint PRIVATE vela_wall_wx vela_bench_main)
endif()
