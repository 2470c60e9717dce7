# velmoran_layer(<target> [SUBFOLDERS <dir>...] [EXCLUDE <file>...] LINKS ...): a library of
# every .cpp in the calling folder and in the subfolders named (relative to the folder), but for
# the files excluded (a program's own main, say).
function(velmoran_layer name)
  cmake_parse_arguments(ARG "" "" "SUBFOLDERS;EXCLUDE;LINKS" ${ARGN})
  set(patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(dir IN LISTS ARG_SUBFOLDERS)
    list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
  endforeach()
  if(sources)
    velmoran_library(${name} SOURCES ${sources} LINKS ${ARG_LINKS})
  else()
    # A layer that has no code yet still gives its include path and links to those above it.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# velmoran_layer_tests(<target> LINKS ...): <target>_tests from *_tests.cpp (label unit) and
# <target>_guitests from *_guitests.cpp (label gui) in the calling folder and its subfolders,
# each only when such files exist.
function(velmoran_layer_tests name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE unit CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_tests.cpp")
  file(GLOB_RECURSE gui CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_guitests.cpp")
  file(GLOB support CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp")
  if(unit)
    velmoran_tests(${name}_tests SOURCES ${unit} ${support} LINKS ${name} ${ARG_LINKS})
  endif()
  if(gui)
    velmoran_tests(${name}_guitests GUI SOURCES ${gui} ${support} LINKS ${name} ${ARG_LINKS})
  endif()
endfunction()

# velmoran_layer_bench(<target> LINKS ...): <target>_bench from every *_benchmark.cpp in the
# calling folder and its subfolders.
function(velmoran_layer_bench name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_benchmark.cpp")
  if(sources)
    velmoran_benchmark(${name}_bench SOURCES ${sources} LINKS ${name} ${ARG_LINKS})
  endif()
endfunction()
