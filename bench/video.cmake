# Reading the whole input tree near the reply buffer's limit, next to jsoncpp's bare parse of the same reply.
add_executable(bench_video_tree ${CMAKE_CURRENT_SOURCE_DIR}/VideoTreeBench.cpp)
target_link_libraries(bench_video_tree PRIVATE VelaDllCore controller_sim vela_bench_main)
target_include_directories(bench_video_tree PRIVATE ${PROJECT_SOURCE_DIR}/VelaDll/src)
