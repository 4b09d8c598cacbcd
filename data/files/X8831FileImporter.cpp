/*
 * Runs the base importer's whole library import with three other chunk identifiers, and lets
 * CBankList start it through a short-lived importer object.
 */
#include "data/files/X8831FileImporter.h"

#include "data/model/CBankList.h"

X8831FileImporter::X8831FileImporter(CBankList* library, CHfcFile* file)
    : X8830FileImporter(library, file, "8831AllD", "8831PrgS", "8831GlbD")
{
}

X8831FileImporter::~X8831FileImporter() = default;

// The library's import member for Quorin+ files.
juce::String CBankList::ImportX8831Library(CHfcFile* file)
{
    X8831FileImporter importer(this, file);
    return importer.import();
}
