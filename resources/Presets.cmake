# The factory preset library, PRESET/Preset_01.tolvane2_all, written at build
# time by tools/presets through the library's own save. It is rebuilt only
# when the tool is (its sound table or the data layer changed).
add_subdirectory(${CMAKE_SOURCE_DIR}/tools/presets ${CMAKE_BINARY_DIR}/tools/presets)
set(TL2_PRESET_LIBRARY ${TL2_RESOURCE_DIR}/PRESET/Preset_01.tolvane2_all)
add_custom_command(OUTPUT ${TL2_PRESET_LIBRARY}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
          $<TARGET_FILE:tl2presets> ${TL2_PRESET_LIBRARY}
  DEPENDS tl2presets
  COMMENT "Writing the factory preset library"
  VERBATIM)
list(APPEND TL2_RESOURCE_OUTPUTS ${TL2_PRESET_LIBRARY})
