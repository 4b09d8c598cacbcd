/*
 * Wraps one platform file object, adding argument checks, path notes and deferred actions around
 * it, plus static helpers that edit and test paths. An open or create first notes the requested
 * path and clears the old refusal, then either refuses the request itself or passes it to the
 * platform file. Reads, writes and positioning go straight through. Actions queued while a save is
 * pending run after a successful close and are dropped by a failed close or by abandoning the
 * save.
 */
#include "framework/hfc/CHfcFile.h"

#include <cstring>

#include "framework/hfc/HfcUtility.h"

namespace {

// The start of the last path component.
const char* LastComponent(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// The last dot of the last component, or null when there is none or it is
// the component's first character.
const char* ExtensionDot(const char* path)
{
    // Searching the last component only keeps a dot in a folder name from counting: "/a.b/c" has
    // no extension, and neither has ".profile".
    const char* name = LastComponent(path);
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr || dot == name)
        return nullptr;
    return dot;
}

// Counts UTF-16 units from UTF-8 lead bytes: a lead of 0xF0 or above starts a character outside
// the basic plane, which takes a surrogate pair. A three-byte character therefore adds 1 and a
// four-byte one adds 2. The text must not be null.
int32_t Utf16Length(const char* text)
{
    int32_t units = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        if ((*p & 0xC0) == 0x80)
            continue;  // continuation byte
        units += (*p >= 0xF0) ? 2 : 1;
    }
    return units;
}

}  // namespace

CHfcFile::CHfcFile() = default;

CHfcFile::~CHfcFile() = default;

void CHfcFile::Asked(const std::string& path)
{
    m_sNamedPath = path;
    m_sRefused = PlatFileFailure();
}

// Records a refusal made before the platform file was involved. GetFailure prefers it over the
// platform's own failure until the next Asked clears it. Always returns false, so callers can
// return its result directly.
bool CHfcFile::Refuse(PlatFileProblem problem)
{
    m_sRefused.eProblem = problem;
    return false;
}

bool CHfcFile::Open(const char* path, int32_t mode)
{
    // Checked before Asked, so a refused second open keeps the named path of the file that is
    // already open.
    if (m_mFile.IsOpen()) {
        HfcDebugPrintf("Failed to open the file.");
        return false;
    }
    Asked(path != nullptr ? path : "");
    if (path == nullptr || path[0] == '\0') {
        HfcDebugPrintf("Failed to open the file.");
        return Refuse(PlatFileProblem::kMissing);
    }
    return m_mFile.Open(path, mode & 3, true);
}

bool CHfcFile::Close()
{
    // The queue is emptied before closing, so a failed close drops the actions, and an action that
    // queues or opens something on this object does not disturb the loop.
    std::vector<std::function<void()>> actions;
    actions.swap(m_aWhenInPlace);
    if (!m_mFile.Close())
        return false;
    for (const std::function<void()>& action : actions)
        action();
    return true;
}

int32_t CHfcFile::Read(void* buffer, int32_t count)
{
    return m_mFile.Read(buffer, count);
}

int32_t CHfcFile::Write(const void* data, int32_t count)
{
    return m_mFile.Write(data, count);
}

bool CHfcFile::SetPos(int64_t offset, int32_t origin)
{
    return m_mFile.Seek(offset, origin);
}

bool CHfcFile::GetPos(int64_t* position)
{
    return m_mFile.Tell(position);
}

bool CHfcFile::GetPos(int32_t* position)
{
    // A position beyond INT32_MAX fails and leaves the caller's value untouched instead of being
    // truncated.
    int64_t wide = 0;
    if (position == nullptr || !GetPos(&wide) || wide > INT32_MAX)
        return false;
    *position = static_cast<int32_t>(wide);
    return true;
}

bool CHfcFile::IsOpened()
{
    return m_mFile.IsOpen();
}

bool CHfcFile::MacCreateOpen(const char* folder, const char* name, int32_t mode, uint32_t creator, uint32_t type)
{
    if (m_mFile.IsOpen())
        return false;
    // Noted before the checks so that a refused name can still be reported; null parts become
    // empty strings here.
    Asked(PlatJoinPath(folder != nullptr ? folder : "", name != nullptr ? name : ""));
    if (folder == nullptr || folder[0] == '\0')
        return Refuse(PlatFileProblem::kMissing);
    if (!IsSafeFileName(name))
        return Refuse(PlatFileProblem::kBadName);
    // Needs the check above, which has already ruled out a null name.
    if (Utf16Length(name) >= 256) {
        HfcDebugPrintf("Filename is too long.");
        return Refuse(PlatFileProblem::kNameTooLong);
    }
    if (!m_mFile.OpenReplace(PlatJoinPath(folder, name), mode & 3)) {
        HfcDebugPrintf("Failed to open the file.");
        return false;
    }
    // Set only once the open has succeeded, so a failed create keeps the earlier values.
    m_iCreator = creator;
    m_iType = type;
    return true;
}

bool CHfcFile::MacOpen(const char* path, int32_t mode)
{
    if (m_mFile.IsOpen())
        return false;
    Asked(path != nullptr ? path : "");
    if (path == nullptr || path[0] == '\0')
        return Refuse(PlatFileProblem::kMissing);
    // The last argument is false where Open passes true: a missing file is not created here.
    return m_mFile.Open(path, mode & 3, false);
}

bool CHfcFile::MacAttach(int descriptor)
{
    return m_mFile.Attach(descriptor);
}

void CHfcFile::Abandon()
{
    m_aWhenInPlace.clear();
    m_mFile.Abandon();
}

void CHfcFile::WhenInPlace(std::function<void()> action)
{
    if (!action)
        return;
    if (m_mFile.IsReplacing())
        m_aWhenInPlace.push_back(std::move(action));
    else
        action();
}

const char* CHfcFile::GetPath() const
{
    return m_mFile.GetPath().c_str();
}

bool CHfcFile::MacChangeCreator(const char* path, uint32_t creator)
{
    (void)creator;
    return path != nullptr && PlatPathExists(path);
}

bool CHfcFile::MacChangeType(const char* path, uint32_t type)
{
    (void)type;
    return path != nullptr && PlatPathExists(path);
}

bool CHfcFile::GetExtension(const char* path, char* extension, int32_t size)
{
    if (path == nullptr || extension == nullptr || size < 1)
        return false;
    const char* dot = ExtensionDot(path);
    if (dot == nullptr)
        return false;
    // The length includes the dot and is cut to leave room for the terminator: ".wave" with a size
    // of 4 gives ".wa".
    size_t n = std::strlen(dot);
    if (n > static_cast<size_t>(size - 1))
        n = static_cast<size_t>(size - 1);
    std::memcpy(extension, dot, n);
    extension[n] = '\0';
    return true;
}

bool CHfcFile::AddExtension(char* path, int32_t size, const char* extension)
{
    if (path == nullptr || extension == nullptr || size < 1)
        return false;
    // The bounded length keeps an unterminated buffer from being read past its end; have then
    // equals size and the call fails. With size 8, "abc" plus ".txt" needs 3 + 4 + 1 = 8 bytes and
    // just fits.
    const size_t have = strnlen(path, static_cast<size_t>(size));
    const size_t add = std::strlen(extension);
    if (have + add + 1 > static_cast<size_t>(size))
        return false;
    // The extra byte copies the terminator along with the extension.
    std::memcpy(path + have, extension, add + 1);
    return true;
}

bool CHfcFile::RemoveExtension(char* path)
{
    if (path == nullptr)
        return false;
    char* dot = const_cast<char*>(ExtensionDot(path));
    if (dot == nullptr)
        return false;
    *dot = '\0';
    return true;
}

// Replaces an existing extension only; a name without one fails. The new extension must bring its
// own dot, since the old one is cut off with its dot.
bool CHfcFile::ReplaceExtension(char* path, int32_t size, const char* extension)
{
    if (path == nullptr || extension == nullptr || size < 1)
        return false;
    const char* dot = ExtensionDot(path);
    if (dot == nullptr)
        return false;
    // Check the room first so a failure leaves path unchanged.
    const size_t stem = static_cast<size_t>(dot - path);
    // The stem counts the folders too: "dir/a.txt" has a stem of 5, so ".flac" needs 5 + 5 + 1 =
    // 11 bytes.
    if (stem + std::strlen(extension) + 1 > static_cast<size_t>(size))
        return false;
    RemoveExtension(path);
    return AddExtension(path, size, extension);
}

bool CHfcFile::GetFileSize(const char* path, uint64_t* size)
{
    if (path == nullptr)
        return false;
    return PlatGetFileSize(path, size);
}

bool CHfcFile::MakeDirectoryRecursively(const char* path)
{
    if (path == nullptr)
        return false;
    const size_t length = std::strlen(path);
    if (length == 0 || length > 256)
        return false;
    const std::string full(path);
    // Starting at 1 skips a leading slash, which would give an empty prefix. For "/a/b" the loop
    // makes "/a" and the call after it makes "/a/b". Single results are ignored; the final folder
    // test alone decides.
    for (size_t i = 1; i < length; ++i) {
        if (full[i] == '/')
            PlatMakeDirectory(full.substr(0, i));
    }
    PlatMakeDirectory(full);
    return PlatIsDirectory(full);
}

bool CHfcFile::IsSafeFileName(const char* name)
{
    return name != nullptr && PlatIsSafeFileName(name);
}
