/*
 * Finds a resource by joining the current folder with a bare file name and opens the result for
 * reading. The folder is the stored string when one is set, else the platform's own; that string
 * is process-wide and is read and written under one mutex.
 */
#include "framework/hfc/CHfcResourceFile.h"

#include <mutex>

#include "framework/hfc/HfcUtility.h"

namespace {

std::mutex& FolderLock()
{
    static std::mutex s_mLock;
    return s_mLock;
}

std::string& StoredFolder()
{
    static std::string s_sFolder;
    return s_sFolder;
}

}  // namespace

void HfcSetResourceFolder(const char* folder)
{
    std::lock_guard<std::mutex> lock(FolderLock());
    StoredFolder() = folder != nullptr ? folder : "";
}

std::string HfcGetResourceFolder()
{
    {
        std::lock_guard<std::mutex> lock(FolderLock());
        // An empty stored folder means that none is set. The string is copied while the lock is
        // held, and the platform is asked after the lock has been given back.
        if (!StoredFolder().empty())
            return StoredFolder();
    }
    return PlatGetResourceFolder();
}

std::string HfcFindResource(const char* name)
{
    if (!CHfcFile::IsSafeFileName(name))
        return std::string();
    const std::string folder = HfcGetResourceFolder();
    if (folder.empty())
        return std::string();
    std::string path = PlatJoinPath(folder, name);
    if (!PlatIsRegularFile(path))
        return std::string();
    return path;
}

CHfcResourceFile::CHfcResourceFile() = default;

CHfcResourceFile::~CHfcResourceFile()
{
    if (IsOpened())
        Close();
}

bool CHfcResourceFile::Open(const char* type, const char* name, int32_t mode)
{
    (void)type;
    (void)mode;
    if (IsOpened())
        Close();
    const std::string path = HfcFindResource(name);
    if (path.empty()) {
        HfcDebugPrintf("Failed to open the file.");
        return false;
    }
    return m_mFile.Open(path, kModeRead, false);
}

int32_t CHfcResourceFile::Write(const void* data, int32_t count)
{
    (void)data;
    (void)count;
    return 0;
}
