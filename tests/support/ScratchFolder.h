// A folder of a test's own under /tmp, removed with everything in it when
// the object goes. Path() is empty when it could not be made.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class CScratchFolder {
public:
    // prefix: the start of the folder's name, so that what a test left
    // behind names its test.
    explicit CScratchFolder(const char* prefix)
    {
        std::string name = std::string("/tmp/") + prefix + "XXXXXX";
        if (::mkdtemp(name.data()) != nullptr)
            m_sPath = name;
    }
    ~CScratchFolder()
    {
        std::error_code ignored;
        if (!m_sPath.empty())
            std::filesystem::remove_all(m_sPath, ignored);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::string& Path() const { return m_sPath; }
    std::string operator/(const std::string& name) const { return m_sPath + "/" + name; }

private:
    std::string m_sPath;
};
