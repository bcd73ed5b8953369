# GoogleTest: Debian's libgtest-dev for the native build, Debian's googletest
# sources compiled with the cross compiler for the Windows build.
if(WIN32)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(Q24_GTEST_LIBS GTest::gtest)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
  endif()
else()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  set(Q24_GTEST_LIBS GTest::gtest)
endif()

set(Q24_WINE_RUNNER ${PROJECT_SOURCE_DIR}/scripts/wine-test.sh)

# q24_test(NAME SOURCES... DEPS lib...)
# Native: every GoogleTest case becomes a CTest test.
# Windows: the executable runs once under Wine through the wrapper, which
# returns the test program's own exit code.
function(q24_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${Q24_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ${Q24_GTEST_LIBS})
  if(WIN32)
    add_test(NAME ${name}
             COMMAND ${Q24_WINE_RUNNER} ${PROJECT_BINARY_DIR} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
  endif()
endfunction()
