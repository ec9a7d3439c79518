# Controller replies: every export that reads a reply gets arbitrary bodies.
vela_add_fuzz_target(fuzz_command_replies
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/CommandRepliesFuzz.cpp
  LIBS VelaDllCore)
target_include_directories(fuzz_command_replies PRIVATE ${PROJECT_SOURCE_DIR}/VelaDll/src)
