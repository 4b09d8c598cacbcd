# JUCE's modules compiled once into one static library of ours.
find_package(JUCE CONFIG REQUIRED)
add_library(tl2_juce STATIC ${CMAKE_SOURCE_DIR}/cmake/juce_anchor.cpp)
target_link_libraries(tl2_juce PRIVATE juce::juce_core juce::juce_events)
set(TL2_JUCE_DEFS
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0
    JUCE_MODULE_AVAILABLE_juce_core=1
    JUCE_MODULE_AVAILABLE_juce_events=1
    # A debug build would print JUCE's version on the standard error before
    # main, a write that waits for its reader: our lines go through a
    # writer that never waits (platform/core/PlatErrorLine.h).
    JUCE_DISABLE_JUCE_VERSION_PRINTING=1
    # Must match what JUCE's own module targets define, or the link check fails.
    $<$<CONFIG:Debug>:DEBUG=1>
    $<$<CONFIG:Debug>:_DEBUG=1>
    $<$<NOT:$<CONFIG:Debug>>:NDEBUG=1>
    $<$<NOT:$<CONFIG:Debug>>:_NDEBUG=1>)
target_compile_definitions(tl2_juce PUBLIC ${TL2_JUCE_DEFS})
get_target_property(_juce_core_inc juce::juce_core INTERFACE_INCLUDE_DIRECTORIES)
target_include_directories(tl2_juce SYSTEM PUBLIC ${_juce_core_inc})
target_link_libraries(tl2_juce PUBLIC Threads::Threads ${CMAKE_DL_LIBS} rt)
# JUCE's own sources are not ours to warn about.
target_compile_options(tl2_juce PRIVATE -w)
