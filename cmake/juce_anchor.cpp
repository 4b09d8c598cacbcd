// The JUCE module sources are added to this library by its link interface;
// this file only gives the library a source of its own.
#include <juce_core/juce_core.h>
