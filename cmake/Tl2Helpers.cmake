# Shared warning and sanitizer flags, and the one-library-per-folder rule.
# Warnings apply to our own targets (everything that links tl2_options),
# never to JUCE's sources or the system's headers.
add_library(tl2_options INTERFACE)
target_compile_options(tl2_options INTERFACE -Wall -Wextra)
if(TL2_WERROR)
  target_compile_options(tl2_options INTERFACE -Werror)
endif()
target_include_directories(tl2_options INTERFACE ${CMAKE_SOURCE_DIR})
# The sanitizers cover every target of the build (JUCE's sources too), so
# they are set once for the whole project.
if(TL2_SANITIZE)
  set(TL2_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${TL2_SAN_FLAGS})
  add_link_options(${TL2_SAN_FLAGS})
endif()

# tl2_folder_library(name DIRS dir... [EXCLUDE regex...] [DEPS target...])
# Every .cpp below the given folders goes into one static library.
function(tl2_folder_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  foreach(rx ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${rx}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC tl2_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tl2_options ${ARG_DEPS})
  endif()
endfunction()

# Coverage instrumentation for the fuzz targets' view of our code.
if(TL2_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
