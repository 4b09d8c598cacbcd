#include "data/files/VxNativeFile.h"

#include "data/params/CVxFileException.h"
#include "framework/hfc/CHfcFile.h"

bool VxSaveNativeFile(CHfcFile& file, const char* folder, const char* name, uint32_t type,
                      const std::function<void(CHfcFile*)>& write, int32_t* errorCode)
{
    int32_t code = CVxFileException::kFileOpen;
    if (file.IsOpened() || !file.MacCreateOpen(folder, name, CHfcFile::kModeReadWrite, kVxFileCreator, type)) {
        if (errorCode != nullptr)
            *errorCode = code;
        return false;
    }
    code = CVxFileException::kWriteData;
    try {
        if (write)
            write(&file);
        // A short write the writer did not see still fails the save.
        if (!file.HasWriteFailed()) {
            if (file.Close())
                return true;
            // The close removed the temporary file; the old one stands, and
            // what waited for the new one to be in place is dropped.
            file.Abandon();
            if (errorCode != nullptr)
                *errorCode = code;
            return false;
        }
    } catch (const CVxFileException& e) {
        code = e.GetErrorCode();
    }
    file.Abandon();
    if (errorCode != nullptr)
        *errorCode = code;
    return false;
}
