# Sorting 100,000 grid rows by their texts, next to std::sort of the same
# strings; and a paint at the end of a 100,000-row grid, next to the same
# paint at the end of a 100-row grid (the visible cells are the same).
add_executable(bench_grid ${CMAKE_CURRENT_SOURCE_DIR}/DataGridBench.cpp)
target_link_libraries(bench_grid PRIVATE vela_controls vela_bench_main)
