# Helpers shared by every layer's CMakeLists.txt.

# velmoran_library(<name> SOURCES ... LINKS ...)
# One library per src/ folder; includes are named by folder from src/ ("platform/core/Streams.h").
function(velmoran_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  target_compile_definitions(${name} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()

# velmoran_tests(<name> [GUI] SOURCES ... LINKS ...)
# A GoogleTest executable registered with ctest. Unit tests run with a QCoreApplication and
# carry the label "unit"; GUI tests get a QApplication (offscreen platform) and the label "gui".
function(velmoran_tests name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE velmoran_test_main_gui ${ARG_LINKS})
    set(label gui)
  else()
    target_link_libraries(${name} PRIVATE velmoran_test_main ${ARG_LINKS})
    set(label unit)
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${label} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()

# velmoran_benchmark(<name> SOURCES ... LINKS ...)
function(velmoran_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/bench")
  target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main ${ARG_LINKS})
endfunction()
