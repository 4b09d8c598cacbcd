#pragma once
// A file of the application's resources, opened by name. The resource
// folder is installed beside the executable ("<its folder>/resources");
// $TL2_RESOURCE_DIR points elsewhere (tests), and HfcSetResourceFolder
// overrides both, as setting the framework's bundle did.

#include <string>

#include "framework/hfc/CHfcFile.h"

class CHfcResourceFile : public CHfcFile {
public:
    CHfcResourceFile();
    ~CHfcResourceFile() override;  // closes the file when open

    // Closes the file when open, then opens the resource called name (one
    // path component, extension included) for reading. type is not used.
    // False when there is no such resource.
    virtual bool Open(const char* type, const char* name, int32_t mode);
    // Resources are read-only: writes nothing.
    int32_t Write(const void* data, int32_t count) override;

private:
    using CHfcFile::Open;
};

// The stored resource folder (empty: the default one).
void HfcSetResourceFolder(const char* folder);
std::string HfcGetResourceFolder();
// The full path of the resource called name, or empty when name is not a
// single path component or no such file exists.
std::string HfcFindResource(const char* name);
