# Helpers that keep each folder's CMakeLists.txt to a few lines.

function(cardroom_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(CARDROOM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# cardroom_library(<name> [DIRS d...] [EXCLUDE regex] [LIBS l...])
# A static library from every .cpp below the current folder (or DIRS), headers included from src/ or server/.
function(cardroom_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DIRS;LIBS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(sources)
  foreach(d ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${d}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    cardroom_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

# cardroom_test(<name> [TSAN] [TIMEOUT s] [LABELS l...] [LIBS l...] [SOURCES s...])
# A GoogleTest executable from every .cpp in the current folder (or SOURCES); each test case is one CTest test.
# LABELS "long" keeps a test out of the default run (./run test --long runs it).
# TSAN adds the suite to the ThreadSanitizer pass of ./run test (target tsan_suite, label tsan).
function(cardroom_test name)
  cmake_parse_arguments(ARG "TSAN" "TIMEOUT" "LIBS;LABELS;SOURCES" ${ARGN})
  if(ARG_TSAN)
    list(APPEND ARG_LABELS tsan)
    set_property(GLOBAL APPEND PROPERTY CARDROOM_TSAN_TARGETS ${name})
  endif()
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  cardroom_warnings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT}
      ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;SDL_RENDER_DRIVER=software;CARDROOM_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# cardroom_bench(<name> [LIBS l...]): a Google Benchmark program from the current folder's .cpp files.
function(cardroom_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  cardroom_warnings(${name})
endfunction()
