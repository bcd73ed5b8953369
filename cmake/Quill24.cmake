# q24_library(NAME SOURCES... [PLATFORM base...] [DEPS lib...])
# Adds a static library: the folder it is declared in, whose headers it
# exports (and nothing else). Every name listed after PLATFORM contributes
# name_win32.cpp or name_posix.cpp, picked by the build.
function(q24_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PLATFORM;DEPS" ${ARGN})
  set(sources ${ARG_SOURCES})
  foreach(base IN LISTS ARG_PLATFORM)
    list(APPEND sources ${base}_${Q24_PLATFORM}.cpp)
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${Q24_WARNINGS})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()
