# Keep-alive round trips through VelaDll next to the same GET with bare libcurl.
add_executable(bench_keepalive ${CMAKE_CURRENT_SOURCE_DIR}/KeepAliveBench.cpp)
target_link_libraries(bench_keepalive PRIVATE VelaDllCore controller_sim vela_bench_main CURL::libcurl)
