# Flags and helpers shared by every target of the project.

add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

if(VELA_SANITIZE)
  add_compile_options(-fsanitize=${VELA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${VELA_SANITIZE})
endif()

if(VELA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VELA_FUZZ needs clang (configure with CXX=clang++ CC=clang)")
  endif()
  # Instrument everything for coverage; the fuzzer's main() is linked into the targets only.
  # Any undefined behaviour stops the fuzzer, as it stops the sanitized tests.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# True when the wxWidgets parts are to be built.
macro(vela_require_gui)
  if(NOT VELA_GUI)
    return()
  endif()
endmacro()

# vela_link_wx(<target> <components...>): builds <target> against wxWidgets
# (GTK 3 from Debian) and hands the same to whatever links <target>.
function(vela_link_wx target)
  find_package(wxWidgets REQUIRED COMPONENTS ${ARGN})
  target_include_directories(${target} SYSTEM PUBLIC ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${target} PUBLIC ${wxWidgets_DEFINITIONS})
  target_compile_options(${target} PUBLIC ${wxWidgets_CXX_FLAGS})
  target_link_libraries(${target} PUBLIC ${wxWidgets_LIBRARIES})
endfunction()
