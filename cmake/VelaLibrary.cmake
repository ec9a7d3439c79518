# How a library of Vela is declared, and the layering rules the configuration enforces.
#
#   vela_add_library(<name> [STATIC | OBJECT | SHARED] [WX_FREE]
#     SOURCES <files...>
#     [INCLUDE <dirs...>]              include folders its users get (under its own folder)
#     [PRIVATE_INCLUDE <dirs...>]      include folders of its own sources only
#     [MAY_USE <libraries...>]         linked, and passed on to whatever links it
#     [MAY_USE_PRIVATELY <libraries...>])  linked for its own sources only
#
# A new library is declared in its own folder's CMakeLists.txt, after the paragraph that
# says what it is for; a new subsystem folder is named in the top-level list, in layer
# order, and a folder below it (wx/) is added by its parent. Every source file is listed
# (the test command fails on a .cpp that no target compiles). For example:
#
#   # VelaRemote/controls/CMakeLists.txt
#   vela_add_library(vela_controls STATIC WX_FREE
#     SOURCES TreeModel.cpp ListModel.cpp
#     INCLUDE ${CMAKE_CURRENT_SOURCE_DIR}
#     MAY_USE vela_model vela_resources)
#   if(VELA_GUI)
#     add_subdirectory(wx)
#   endif()
#
#   # VelaRemote/controls/wx/CMakeLists.txt
#   vela_add_library(vela_controls_wx STATIC
#     SOURCES TreeCtrl.cpp
#     INCLUDE ${CMAKE_CURRENT_SOURCE_DIR}
#     MAY_USE vela_controls vela_image_wx wx::core wx::base)
#
# The two MAY_USE lists are the only libraries it links: targets of Vela, imported
# targets of outside packages (JPEG::JPEG, PkgConfig::JSONCPP, Threads::Threads...) and
# wxWidgets as wx::<component> (wx::core, wx::base, wx::aui, wx::gl, wx::propgrid...).
# The configuration stops, with a message naming the rule, when
#   - a name in MAY_USE is not a library declared before this one: a library may use
#     only the layers below it, in the order of the top-level list, so nothing low links
#     vela_shell or the dialogs;
#   - the library links anything else afterwards (a target_link_libraries call anywhere);
#   - it adds an include folder outside its own folder (the headers of another library
#     come with that library, through MAY_USE);
#   - a WX_FREE library reaches wxWidgets, through its own lists or a library it uses;
#   - a product library is made with plain add_library, out of reach of these checks;
#   - a file in a library's folder includes ("...") a header from the folder of a library
#     it does not reach through its lists: a lower layer's file naming a higher layer's
#     header, by its name or by a path relative to itself (_vela_check_includes).
# A library that does not reach wxWidgets through its lists fails to compile any
# #include <wx/...> with an error that says so; the same holds for the jsoncpp and
# libcurl headers. Libraries that link wxWidgets are compiled with its headers
# precompiled, test programs with GoogleTest's (vela_precompile_headers).

set(VELA_LAYERING_DIR ${CMAKE_BINARY_DIR}/layering)
add_custom_target(vela_sources_alone)  # each library source compiled by itself (_vela_unity_library)
set_property(GLOBAL PROPERTY VELA_LIBRARIES "")

# wxWidgets' compile flags (VELA_WX_INCLUDE_DIRS, VELA_WX_DEFINITIONS, VELA_WX_CXX_FLAGS)
# and, by vela_make_wx_targets, each component's libraries (VELA_WX_LIBRARIES_<component>),
# kept in the cache: every question to wx-config (a shell script) costs a fraction of a
# second, FindwxWidgets asks eleven per call, and the configuration once spent most of
# its minute there. The answers are asked again when wx-config changes.
function(_vela_find_wx)
  find_program(VELA_WX_CONFIG NAMES wx-config DOC "wxWidgets' wx-config")
  set(stamp "")
  if(VELA_WX_CONFIG)
    file(REAL_PATH ${VELA_WX_CONFIG} config)
    file(TIMESTAMP ${config} stamp)
    set(stamp "${config} ${stamp}")
  endif()
  if(DEFINED VELA_WX_STAMP AND VELA_WX_STAMP STREQUAL stamp)
    return()
  endif()
  get_cmake_property(cached CACHE_VARIABLES)
  list(FILTER cached INCLUDE REGEX "^VELA_WX_LIBRARIES_")
  foreach(variable IN LISTS cached)
    unset(${variable} CACHE)
  endforeach()
  find_package(wxWidgets REQUIRED COMPONENTS base)
  set(VELA_WX_INCLUDE_DIRS "${wxWidgets_INCLUDE_DIRS}" CACHE INTERNAL "")
  set(VELA_WX_DEFINITIONS "${wxWidgets_DEFINITIONS}" CACHE INTERNAL "")
  set(VELA_WX_CXX_FLAGS "${wxWidgets_CXX_FLAGS}" CACHE INTERNAL "")
  set(VELA_WX_SELECT_OPTIONS "${wxWidgets_SELECT_OPTIONS}" CACHE INTERNAL "")
  set(VELA_WX_CONFIG_SCRIPT "${wxWidgets_CONFIG_EXECUTABLE}" CACHE INTERNAL "")
  set(VELA_WX_STAMP "${stamp}" CACHE INTERNAL "")
endfunction()

# wx::<component>: wxWidgets (GTK 3 from Debian) as a target, made on first use.
function(vela_make_wx_targets)
  foreach(item IN LISTS ARGN)
    if(NOT item MATCHES "^wx::(.+)$" OR TARGET ${item})
      continue()
    endif()
    set(component ${CMAKE_MATCH_1})
    if(NOT VELA_GUI)
      message(FATAL_ERROR "${item} is wxWidgets, which this build leaves out (VELA_GUI=OFF): "
        "call vela_require_gui() before declaring what uses it.")
    endif()
    _vela_find_wx()
    if(NOT DEFINED VELA_WX_LIBRARIES_${component})
      execute_process(COMMAND sh ${VELA_WX_CONFIG_SCRIPT} ${VELA_WX_SELECT_OPTIONS} --libs ${component}
        OUTPUT_VARIABLE libraries RESULT_VARIABLE failed ERROR_VARIABLE error OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(failed)
        message(FATAL_ERROR "${item}: wx-config knows no wxWidgets library ${component}: ${error}")
      endif()
      separate_arguments(libraries UNIX_COMMAND "${libraries}")
      set(VELA_WX_LIBRARIES_${component} "${libraries}" CACHE INTERNAL "")
    endif()
    add_library(${item} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${item} SYSTEM INTERFACE ${VELA_WX_INCLUDE_DIRS})
    target_compile_definitions(${item} INTERFACE ${VELA_WX_DEFINITIONS})
    target_compile_options(${item} INTERFACE ${VELA_WX_CXX_FLAGS})
    target_link_libraries(${item} INTERFACE ${VELA_WX_LIBRARIES_${component}})
  endforeach()
endfunction()

# Whether <target> reaches <package> (a target name, or wx:: for any wxWidgets component)
# through the libraries it links and passes on.
function(_vela_reaches out target package)
  set(seen "")
  set(queue ${target})
  set(found FALSE)
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL package OR (package STREQUAL "wx::" AND current MATCHES "^wx::"))
      set(found TRUE)
      break()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
    endif()
    # Headers come through what the target links itself, and through what its
    # libraries pass on; the link-only part of a static library brings none.
    if(current STREQUAL target)
      get_target_property(next ${current} LINK_LIBRARIES)
    else()
      get_target_property(next ${current} INTERFACE_LINK_LIBRARIES)
    endif()
    if(next)
      list(FILTER next EXCLUDE REGEX "^\\$<LINK_ONLY:")
      list(APPEND queue ${next})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Headers a library may include only when it uses their package: each entry is
# "<package target>|<package name>|<folder holding the header folder>|<header folder>". A library that does
# not reach the package gets, ahead of every other include folder, a copy of the header
# folder whose every header stops the compiler with the rule.
set(VELA_GUARDED_HEADERS "")
if(VELA_GUI)
  _vela_find_wx()
  foreach(dir IN LISTS VELA_WX_INCLUDE_DIRS)
    if(EXISTS ${dir}/wx/defs.h)
      list(APPEND VELA_GUARDED_HEADERS "wx::|wxWidgets|${dir}|wx")
    endif()
  endforeach()
endif()
foreach(dir IN LISTS JSONCPP_INCLUDE_DIRS)
  if(EXISTS ${dir}/json/json.h)
    list(APPEND VELA_GUARDED_HEADERS "PkgConfig::JSONCPP|jsoncpp|${dir}|json")
  endif()
endforeach()
foreach(dir IN LISTS CURL_INCLUDE_DIRS)
  if(EXISTS ${dir}/curl/curl.h)
    list(APPEND VELA_GUARDED_HEADERS "CURL::libcurl|libcurl|${dir}|curl")
  endif()
endforeach()

function(_vela_guard_headers target)
  foreach(entry IN LISTS VELA_GUARDED_HEADERS)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 package)
    list(GET entry 1 name)
    list(GET entry 2 root)
    list(GET entry 3 folder)
    _vela_reaches(reaches ${target} ${package})
    if(reaches)
      continue()
    endif()
    set(guard ${VELA_LAYERING_DIR}/no-${folder})
    set(error "is ${name}, which the library compiling this file may not use: the MAY_USE lists of its \
vela_add_library call name what it may use")
    string(MD5 stamp "${root}${error}")
    if(NOT EXISTS ${guard}/.${stamp})
      file(REMOVE_RECURSE ${guard})
      file(GLOB_RECURSE headers RELATIVE ${root} ${root}/${folder}/*)
      foreach(header IN LISTS headers)
        file(WRITE ${guard}/${header} "#error \"<${header}> ${error}\"\n")
      endforeach()
      file(WRITE ${guard}/.${stamp} "")
    endif()
    target_include_directories(${target} BEFORE PRIVATE ${guard})
    set_property(TARGET ${target} APPEND PROPERTY VELA_OWN_INCLUDE_DIRS ${guard})
  endforeach()
endfunction()

function(vela_add_library name)
  cmake_parse_arguments(ARG "STATIC;OBJECT;SHARED;WX_FREE" ""
    "SOURCES;INCLUDE;PRIVATE_INCLUDE;MAY_USE;MAY_USE_PRIVATELY" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vela_add_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "vela_add_library(${name}): name its sources after SOURCES")
  endif()
  set(kind STATIC)
  foreach(option OBJECT SHARED)
    if(ARG_${option})
      set(kind ${option})
    endif()
  endforeach()

  set(allowed ${ARG_MAY_USE} ${ARG_MAY_USE_PRIVATELY})
  vela_make_wx_targets(${allowed})
  get_property(declared GLOBAL PROPERTY VELA_LIBRARIES)
  foreach(library IN LISTS allowed)
    if(NOT TARGET ${library} OR NOT (library IN_LIST declared OR library MATCHES "::"))
      message(FATAL_ERROR "${name} may not use ${library}: a library may use only libraries declared "
        "before it (vela_add_library), in the order of the top-level list of subsystems, so that no "
        "lower layer depends on a higher one; outside packages are named by their imported targets.")
    endif()
  endforeach()

  add_library(${name} ${kind} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDE} PRIVATE ${ARG_PRIVATE_INCLUDE})
  target_link_libraries(${name} PUBLIC ${ARG_MAY_USE} PRIVATE ${ARG_MAY_USE_PRIVATELY})
  set_target_properties(${name} PROPERTIES VELA_MAY_USE "${allowed}" VELA_DECLARED_IN ${CMAKE_CURRENT_SOURCE_DIR}
    VELA_WX_FREE ${ARG_WX_FREE})
  _vela_check_wx_free(${name})
  set_property(GLOBAL APPEND PROPERTY VELA_LIBRARIES ${name})
  _vela_guard_headers(${name})
  vela_precompile_headers(${name})
  if(VELA_UNITY_BATCH)
    _vela_unity_library(${name} "${ARG_SOURCES}" "${ARG_MAY_USE};${ARG_MAY_USE_PRIVATELY}")
  endif()
endfunction()

# In the test builds a library's sources are compiled eight to a unit, as the test
# programs' are (VelaCommon.cmake): each source alone reads the precompiled headers and
# instantiates the same templates again. A name at file scope (an anonymous namespace's
# too) must then differ from those of the other sources of its library. So that every
# source still compiles by itself (its own includes, no helper of the file before it in
# its unit), target vela_sources_alone checks each one alone, syntax only.
function(_vela_unity_library name sources links)
  list(FILTER sources INCLUDE REGEX "\\.(c|cpp)$")  # not another library's objects
  if(NOT sources)
    return()
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELA_UNITY_BATCH})
  target_compile_options(${name} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
  set(alone ${name}_alone)
  add_library(${alone} OBJECT EXCLUDE_FROM_ALL ${sources})
  set_target_properties(${alone} PROPERTIES VELA_ALONE_CHECK TRUE
    # Syntax only: nothing to cache, no object written.
    C_COMPILER_LAUNCHER "" CXX_COMPILER_LAUNCHER "")
  target_include_directories(${alone} PRIVATE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${alone} PRIVATE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
  target_compile_options(${alone} PRIVATE -fsyntax-only)
  target_link_libraries(${alone} PRIVATE ${links})
  vela_precompile_headers(${alone})
  add_dependencies(vela_sources_alone ${alone})
endfunction()

# vela_link_wx was the way before the lists: say what to write instead.
function(vela_link_wx target)
  message(FATAL_ERROR "vela_link_wx(${target} ...): declare ${target} with vela_add_library and name "
    "wx::<component> in its MAY_USE list (see cmake/VelaLibrary.cmake).")
endfunction()

function(_vela_check_wx_free name)
  get_target_property(wx_free ${name} VELA_WX_FREE)
  if(wx_free)
    _vela_reaches(uses_wx ${name} wx::)
    if(uses_wx)
      message(SEND_ERROR "${name} is WX_FREE but reaches wxWidgets through what it links: an engine or model "
        "library never depends on a GUI toolkit; the drawing on wx devices lives in a wx/ library of its own.")
    endif()
  endif()
endfunction()

function(_vela_is_inside out path)
  set(${out} FALSE PARENT_SCOPE)
  foreach(root IN LISTS ARGN)
    cmake_path(IS_PREFIX root "${path}" NORMALIZE inside)
    if(inside)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# The values of the given properties of <target>, one list; unset ones add nothing.
function(_vela_target_values out target)
  set(values "")
  foreach(property IN LISTS ARGN)
    get_target_property(value ${target} ${property})
    if(value)
      list(APPEND values ${value})
    endif()
  endforeach()
  set(${out} "${values}" PARENT_SCOPE)
endfunction()

function(_vela_check_library name)
  _vela_check_wx_free(${name})
  _vela_target_values(allowed ${name} VELA_MAY_USE)
  get_target_property(home ${name} VELA_DECLARED_IN)
  set(rule "(each library links only what the MAY_USE lists of its vela_add_library call name, in ${home}/CMakeLists.txt)")
  _vela_target_values(links ${name} LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
  list(TRANSFORM links REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
  list(FILTER links EXCLUDE REGEX "^::@")  # marks links made from another folder
  list(REMOVE_DUPLICATES links)
  foreach(link IN LISTS links)
    if(NOT link IN_LIST allowed)
      message(SEND_ERROR "${name} links ${link}, which it does not declare ${rule}.")
    endif()
  endforeach()

  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${home})
  _vela_target_values(own ${name} VELA_OWN_INCLUDE_DIRS)
  _vela_target_values(dirs ${name} INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir IN LISTS dirs)
    _vela_is_inside(inside "${dir}" ${home} ${CMAKE_BINARY_DIR}/${relative} ${own})
    cmake_path(NORMAL_PATH dir)
    if(NOT inside)
      message(SEND_ERROR "${name} includes from ${dir}, outside its own folder ${home}: the headers "
        "of another library come with that library, through the MAY_USE lists ${rule}.")
    endif()
  endforeach()
  _vela_target_values(options ${name} COMPILE_OPTIONS INTERFACE_COMPILE_OPTIONS)
  if(options MATCHES "(^|;)-(I|isystem|iquote|idirafter)")
    message(SEND_ERROR "${name} adds include folders through compile options: declare the package "
      "as an imported target in its MAY_USE lists ${rule}.")
  endif()
endfunction()

# Every library of the product (outside tests/ and bench/) must come from vela_add_library.
function(_vela_check_undeclared dir)
  get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
  get_property(declared GLOBAL PROPERTY VELA_LIBRARIES)
  _vela_is_inside(support "${dir}" ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/bench)
  if(NOT support)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(pch_host ${target} VELA_PCH_HOST)
      get_target_property(alone_check ${target} VELA_ALONE_CHECK)
      if(type MATCHES "_LIBRARY$" AND NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT target IN_LIST declared
          AND NOT pch_host AND NOT alone_check)
        message(SEND_ERROR "${target} (${dir}) is made with add_library: declare it with vela_add_library, "
          "so that what it may use is listed and checked (see cmake/VelaLibrary.cmake).")
      endif()
    endforeach()
  endif()
  get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _vela_check_undeclared(${subdir})
  endforeach()
endfunction()

# The libraries of Vela that <target> reaches through what it links and passes on, itself
# included: those whose headers its files may include.
function(_vela_reached out target)
  get_property(declared GLOBAL PROPERTY VELA_LIBRARIES)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT current IN_LIST declared)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL target)
      _vela_target_values(next ${current} LINK_LIBRARIES)
    else()
      _vela_target_values(next ${current} INTERFACE_LINK_LIBRARIES)
    endif()
    list(TRANSFORM next REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
    list(APPEND queue ${next})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Each #include "..." of each file in a library's folder (its subfolders too, up to the
# folder of another library) is looked up as the compiler would: beside the file, else
# among the headers under the include folders the libraries of Vela declare. The header
# found must lie in the folder of the library itself or of one it reaches. The compiler
# alone would let a header of a higher layer in by a path relative to the file, and would
# stop at a header off its include path only when that file is compiled; here both stop
# the configuration, with the rule. The folders that declare several libraries (VelaDll's)
# count as one. Files of tests/ and bench/ are not libraries' and are not read.
function(_vela_check_includes)
  get_property(libraries GLOBAL PROPERTY VELA_LIBRARIES)
  # The folders that declare libraries, deepest first: a file belongs to the deepest that holds it.
  set(keyed "")
  set(include_dirs "")
  foreach(name IN LISTS libraries)
    get_target_property(home ${name} VELA_DECLARED_IN)
    list(APPEND libraries_in_${home} ${name})
    string(LENGTH "${home}" length)
    math(EXPR key "10000 - ${length}")
    list(APPEND keyed "${key}|${home}")
    _vela_target_values(dirs ${name} INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
    list(APPEND include_dirs ${dirs})
  endforeach()
  list(REMOVE_DUPLICATES keyed)
  list(SORT keyed)
  list(TRANSFORM keyed REPLACE "^[0-9]+\\|" "" OUTPUT_VARIABLE homes)

  # Every header a quoted include can name, by the name it is included with.
  list(REMOVE_DUPLICATES include_dirs)
  foreach(dir IN LISTS include_dirs)
    _vela_is_inside(inside "${dir}" ${PROJECT_SOURCE_DIR})
    _vela_is_inside(built "${dir}" ${CMAKE_BINARY_DIR})
    if(NOT inside OR built OR dir MATCHES "\\$<")
      continue()
    endif()
    file(GLOB_RECURSE headers RELATIVE ${dir} ${dir}/*.h)
    foreach(header IN LISTS headers)
      list(APPEND header_${header} ${dir}/${header})
    endforeach()
  endforeach()

  # Each file of each folder with its owner.
  set(files "")
  foreach(home IN LISTS homes)
    file(GLOB_RECURSE found ${home}/*.h ${home}/*.cpp ${home}/*.c)
    list(APPEND files ${found})
  endforeach()
  list(REMOVE_DUPLICATES files)
  foreach(file IN LISTS files)
    foreach(home IN LISTS homes)
      cmake_path(IS_PREFIX home "${file}" inside)
      if(inside)
        set(owner_${file} ${home})
        list(APPEND files_in_${home} ${file})
        break()
      endif()
    endforeach()
  endforeach()

  foreach(home IN LISTS homes)
    set(allowed ${home})
    foreach(name IN LISTS libraries_in_${home})
      _vela_reached(reached ${name})
      foreach(library IN LISTS reached)
        get_target_property(library_home ${library} VELA_DECLARED_IN)
        list(APPEND allowed ${library_home})
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    foreach(file IN LISTS files_in_${home})
      file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" name "${line}")
        cmake_path(GET file PARENT_PATH folder)
        if(EXISTS ${folder}/${name})
          cmake_path(ABSOLUTE_PATH name BASE_DIRECTORY ${folder} NORMALIZE OUTPUT_VARIABLE beside)
          set(candidates ${beside})
        else()
          set(candidates ${header_${name}})
        endif()
        set(found "")
        set(ok FALSE)
        foreach(candidate IN LISTS candidates)
          if(NOT DEFINED owner_${candidate})
            continue()  # not in a library's folder: a generated header, say
          endif()
          if(owner_${candidate} IN_LIST allowed)
            set(ok TRUE)
            break()
          endif()
          set(found ${candidate})
        endforeach()
        if(found AND NOT ok)
          set(owner ${owner_${found}})
          file(RELATIVE_PATH shown_file ${PROJECT_SOURCE_DIR} ${file})
          file(RELATIVE_PATH shown_owner ${PROJECT_SOURCE_DIR} ${owner})
          file(RELATIVE_PATH shown_home ${PROJECT_SOURCE_DIR} ${home})
          message(SEND_ERROR "${shown_file} includes \"${name}\", a header of ${libraries_in_${owner}} "
            "(${shown_owner}/), which ${libraries_in_${home}} does not use: a library includes only the headers of "
            "its own folder and of the libraries its MAY_USE lists reach (${shown_home}/CMakeLists.txt), and no "
            "lower layer may use a higher one.")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

function(_vela_check_layering)
  get_property(libraries GLOBAL PROPERTY VELA_LIBRARIES)
  foreach(name IN LISTS libraries)
    _vela_check_library(${name})
  endforeach()
  _vela_check_undeclared(${PROJECT_SOURCE_DIR})
  _vela_check_includes()
endfunction()

# Run once everything is declared, at the end of the top-level CMakeLists.txt.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _vela_check_layering)
