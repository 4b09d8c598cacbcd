# The skin: tools/skin draws a PNG for every name of the bitmap registry
# into the resource folder at build time; it runs again when the generator
# (its sources, the registry's table or a page's panel marks) changes.
add_subdirectory(${CMAKE_SOURCE_DIR}/tools/skin ${CMAKE_BINARY_DIR}/tools/skin)

set(TL2_SKIN_TABLE ${CMAKE_SOURCE_DIR}/shell/CResourceManager.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TL2_SKIN_TABLE})
file(READ ${TL2_SKIN_TABLE} TL2_SKIN_TABLE_TEXT)
string(REGEX MATCHALL "\"[A-Za-z0-9_]+\"" TL2_SKIN_NAMES "${TL2_SKIN_TABLE_TEXT}")
set(TL2_SKIN_OUTPUTS)
foreach(n ${TL2_SKIN_NAMES})
  string(REPLACE "\"" "" n ${n})
  list(APPEND TL2_SKIN_OUTPUTS ${TL2_RESOURCE_DIR}/${n}.png)
endforeach()
add_custom_command(OUTPUT ${TL2_SKIN_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TL2_RESOURCE_DIR}
  COMMAND tl2skin ${TL2_RESOURCE_DIR}
  DEPENDS tl2skin
  COMMENT "Drawing the skin")
list(APPEND TL2_RESOURCE_OUTPUTS ${TL2_SKIN_OUTPUTS})
