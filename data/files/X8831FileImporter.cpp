#include "data/files/X8831FileImporter.h"

X8831FileImporter::X8831FileImporter(CBankList* library, CHfcFile* file)
    : X8830FileImporter(library, file, "8831AllD", "8831PrgS", "8831GlbD")
{
}

X8831FileImporter::~X8831FileImporter() = default;
