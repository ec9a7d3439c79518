# The load after a log-in from a controller with 16 and with 256 modals,
# through the model, next to a bare libcurl client sending the same requests
# on one kept-alive connection.
add_executable(bench_login_load ${CMAKE_CURRENT_SOURCE_DIR}/LoginLoadBench.cpp)
target_link_libraries(bench_login_load PRIVATE vela_model controller_sim vela_bench_main CURL::libcurl)
