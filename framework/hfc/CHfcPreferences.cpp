/*
 * Gives C-string access to one preferences domain by forwarding to a platform store that exists
 * just while a domain is open. Open publishes the store in m_pStore after it has opened
 * successfully, so a non-null pointer is the open state that the other methods test first. While
 * closed, reads give their defaults, writes do nothing and the status calls return empty or absent
 * values. Strings going out to callers pass through one bounded copy.
 */
#include "framework/hfc/CHfcPreferences.h"

#include "framework/hfc/HfcUtility.h"
#include "platform/core/PlatPreferences.h"
#include "platform/core/PlatUtf8.h"

#include <cstring>
#include <string>

namespace {

// Copies at most size - 1 bytes and terminates; a cut never splits a UTF-8
// sequence.
void CopyBounded(char* buffer, int32_t size, const char* text)
{
    if (buffer == nullptr || size < 1)
        return;
    // A null text counts as length 0 and yields an empty string. With size 1 the limit is 0, which
    // leaves room for just the terminator.
    const size_t n = PlatUtf8CutLength(text, text != nullptr ? std::strlen(text) : 0, static_cast<size_t>(size) - 1);
    // Keeps memcpy from being called with a null text, which is undefined even for zero bytes.
    if (n > 0)
        std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}

}  // namespace

CHfcPreferences::CHfcPreferences() = default;

CHfcPreferences::~CHfcPreferences()
{
    Close();
}

bool CHfcPreferences::Open(const char* domain)
{
    // The previous domain is closed before the new one is tried, so a failed Open leaves the
    // object closed rather than on the old domain.
    Close();
    if (domain == nullptr)
        return false;
    // Held locally until it opens; on failure it is freed and m_pStore stays null.
    auto store = std::make_unique<PlatPreferences>();
    if (!store->Open(domain))
        return false;
    m_pStore = std::move(store);
    return true;
}

void CHfcPreferences::Close()
{
    if (m_pStore) {
        m_pStore->Close();
        m_pStore.reset();
    }
}

void CHfcPreferences::Synchronize()
{
    if (m_pStore)
        m_pStore->Synchronize();
}

bool CHfcPreferences::IsOpen() const
{
    return m_pStore != nullptr;
}

int32_t CHfcPreferences::GetStoreState() const
{
    if (!m_pStore)
        return kStoreAbsent;
    switch (m_pStore->GetFileState()) {
    case PlatPreferences::FileState::Read: return kStoreRead;
    case PlatPreferences::FileState::Damaged: return kStoreDamaged;
    case PlatPreferences::FileState::Unreadable: return kStoreUnreadable;
    case PlatPreferences::FileState::Absent: break;
    }
    // Reached for Absent and for a state that has no case of its own.
    return kStoreAbsent;
}

std::string CHfcPreferences::GetStorePath() const
{
    return m_pStore ? m_pStore->GetFilePath() : std::string();
}

std::string CHfcPreferences::GetStoreProblem() const
{
    return m_pStore ? m_pStore->GetFileProblem() : std::string();
}

std::string CHfcPreferences::GetStoreAsidePath() const
{
    return m_pStore ? m_pStore->GetAsidePath() : std::string();
}

bool CHfcPreferences::GetStoreWriteFailure(PlatFileFailure* failure) const
{
    // While closed, the short circuit returns false and leaves the caller's failure record
    // untouched.
    return m_pStore && m_pStore->GetWriteFailure(failure);
}

int32_t CHfcPreferences::ReadInteger(const char* key, int32_t defaultValue)
{
    int32_t v = 0;
    if (m_pStore && key != nullptr && m_pStore->GetInt(key, &v))
        return v;
    return defaultValue;
}

int64_t CHfcPreferences::ReadLong(const char* key, int64_t defaultValue)
{
    int64_t v = 0;
    if (m_pStore && key != nullptr && m_pStore->GetLong(key, &v))
        return v;
    return defaultValue;
}

void CHfcPreferences::ReadString(const char* key, char* buffer, int32_t size, const char* defaultValue)
{
    std::string v;
    // The value is passed on as a C string, so text after an embedded zero byte is not copied.
    if (m_pStore && key != nullptr && m_pStore->GetString(key, &v))
        CopyBounded(buffer, size, v.c_str());
    else
        CopyBounded(buffer, size, defaultValue);
}

void CHfcPreferences::WriteInteger(const char* key, int32_t value)
{
    if (m_pStore && key != nullptr)
        m_pStore->SetInt(key, value);
}

void CHfcPreferences::WriteLong(const char* key, int64_t value)
{
    if (m_pStore && key != nullptr)
        m_pStore->SetLong(key, value);
}

void CHfcPreferences::WriteString(const char* key, const char* value)
{
    // A null value is stored as an empty string here, whereas SetKey refuses it.
    if (m_pStore && key != nullptr)
        m_pStore->SetString(key, value != nullptr ? value : "");
}

bool CHfcPreferences::GetKey(const char* key, char* buffer, int32_t size)
{
    std::string v;
    if (!m_pStore || key == nullptr || !m_pStore->GetString(key, &v))
        return false;
    // True means the value was found, not that it fitted: a longer one is cut without notice.
    CopyBounded(buffer, size, v.c_str());
    return true;
}

bool CHfcPreferences::SetKey(const char* key, const char* value)
{
    if (!m_pStore || key == nullptr || value == nullptr)
        return false;
    return m_pStore->SetString(key, value);
}
