/*
 * Gives flavor names numeric ids and moves bytes to and from the system clipboard under MIME types
 * made from those ids. The registry is shared by the whole process and guarded by its lock, so
 * names can be registered from any thread. The clipboard calls need a QApplication and the main
 * thread, and otherwise report that there is no clipboard or nothing on it. They translate an id
 * to its MIME type before asking Qt, and the listing translates back.
 */
#include "platform/qt/PlatClipboard.h"

#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QMimeData>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "platform/qt/PlatEventLoop.h"

namespace {
constexpr char kNamedPrefix[] = "application/x-tl2-flavor.";
constexpr char kIdPrefix[] = "application/x-tl2-id.";
// Far more than the program registers; keeps a runaway caller bounded.
constexpr size_t kMaxFlavors = 65536;

// Both containers change together under the lock. Names are only ever appended, so an id stays
// valid, and keeps its name, for the life of the process.
struct Registry {
    std::mutex lock;
    std::unordered_map<std::string, uint32_t> byName;
    std::vector<std::string> names;  // id - 1 -> name
};

Registry& GetRegistry()
{
    static Registry* registry = new Registry;  // outlives every static user
    return *registry;
}

// The percent sign is left out on purpose: EscapeName then escapes it too, which keeps the
// escaping reversible.
bool PlainMimeChar(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

// Works on bytes, whatever their encoding: "a b%" becomes "a%20b%25".
std::string EscapeName(const std::string& name)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(name.size());
    for (unsigned char c : name) {
        if (PlainMimeChar(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Undoes EscapeName, and refuses a character that it would have escaped. On failure the output may
// hold the part decoded so far, so callers must look at the result first.
bool UnescapeName(const std::string& text, std::string* name)
{
    name->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '%') {
            if (!PlainMimeChar(static_cast<unsigned char>(c)))
                return false;
            name->push_back(c);
            continue;
        }
        // Both hex digits must be there: "%4" fails, as 0 + 2 reaches its size of 2, while "%41"
        // passes.
        if (i + 2 >= text.size())
            return false;
        const int hi = HexValue(text[i + 1]);
        const int lo = HexValue(text[i + 2]);
        if (hi < 0 || lo < 0)
            return false;
        name->push_back(static_cast<char>((hi << 4) | lo));
        i += 2;
    }
    return !name->empty();
}

QClipboard* Clipboard()
{
    // The cast also turns away an application object without widgets, and yields null when there
    // is none at all.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr || !PlatIsMainThread())
        return nullptr;
    return QApplication::clipboard();
}
}  // namespace

// Registering a name again returns the id it already has, even when the registry is full, since
// the lookup comes first. 0 means no flavor: a null or empty name, or no room left.
uint32_t PlatRegisterFlavor(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return 0;
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    const std::string key(name);
    auto it = r.byName.find(key);
    if (it != r.byName.end())
        return it->second;
    if (r.names.size() >= kMaxFlavors)
        return 0;
    r.names.push_back(key);
    // Taken after the append, so the first name gets 1 and 0 stays free to mean none.
    const uint32_t id = static_cast<uint32_t>(r.names.size());
    r.byName.emplace(key, id);
    return id;
}

uint32_t PlatFindFlavor(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return 0;
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.byName.find(name);
    return it != r.byName.end() ? it->second : 0;
}

// With a null name it only tells whether the id is registered, as PlatFlavorFromMimeType uses it.
// The lock is not recursive, so this must not be called with it held.
bool PlatGetFlavorName(uint32_t id, std::string* name)
{
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (id == 0 || id > r.names.size())
        return false;
    if (name != nullptr)
        *name = r.names[id - 1];
    return true;
}

// Ids follow the order of registration and may differ in another process, so a registered flavor
// travels under its name. An unregistered id is written as eight hex digits: 0x1F ends in
// "0000001F".
std::string PlatFlavorMimeType(uint32_t id)
{
    if (id == 0)
        return std::string();
    std::string name;
    if (PlatGetFlavorName(id, &name))
        return kNamedPrefix + EscapeName(name);
    char hex[9];
    std::snprintf(hex, sizeof(hex), "%08X", static_cast<unsigned>(id));
    return std::string(kIdPrefix) + hex;
}

// The reverse of PlatFlavorMimeType; 0 for a foreign or malformed type. A well-formed name that is
// not registered here also gives 0, as looking it up does not register it.
uint32_t PlatFlavorFromMimeType(const std::string& mimeType)
{
    const size_t namedLen = sizeof(kNamedPrefix) - 1;
    const size_t idLen = sizeof(kIdPrefix) - 1;
    if (mimeType.compare(0, namedLen, kNamedPrefix) == 0) {
        std::string name;
        if (!UnescapeName(mimeType.substr(namedLen), &name))
            return 0;
        return PlatFindFlavor(name.c_str());
    }
    // Exactly eight digits, so the shifts below fill the 32 bits and never lose one.
    if (mimeType.compare(0, idLen, kIdPrefix) == 0 && mimeType.size() == idLen + 8) {
        uint32_t id = 0;
        for (size_t i = idLen; i < mimeType.size(); ++i) {
            const int v = HexValue(mimeType[i]);
            if (v < 0)
                return 0;
            id = (id << 4) | static_cast<uint32_t>(v);
        }
        // A registered id always travels under its name.
        return PlatGetFlavorName(id, nullptr) ? 0 : id;
    }
    return 0;
}

PlatClipboardStatus PlatClipboardClear()
{
    QClipboard* clipboard = Clipboard();
    if (clipboard == nullptr)
        return PlatClipboardStatus::NoClipboard;
    clipboard->clear();
    return PlatClipboardStatus::Ok;
}

PlatClipboardStatus PlatClipboardPut(uint32_t id, const void* data, uint32_t size)
{
    QClipboard* clipboard = Clipboard();
    if (clipboard == nullptr)
        return PlatClipboardStatus::NoClipboard;
    // Cleared before the arguments are checked, so a put that fails still leaves the clipboard
    // empty.
    clipboard->clear();
    const std::string mime = PlatFlavorMimeType(id);
    // Null data passes only with size 0, which puts an empty value.
    if (mime.empty() || (data == nullptr && size != 0) || size > static_cast<uint32_t>(INT32_MAX))
        return PlatClipboardStatus::PutFailed;
    auto* mimeData = new QMimeData;
    mimeData->setData(QString::fromStdString(mime),
                      QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size)));
    clipboard->setMimeData(mimeData);  // the clipboard owns it now
    return PlatClipboardStatus::Ok;
}

bool PlatClipboardHas(uint32_t id)
{
    QClipboard* clipboard = Clipboard();
    if (clipboard == nullptr)
        return false;
    const std::string mime = PlatFlavorMimeType(id);
    const QMimeData* mimeData = clipboard->mimeData();
    // An id of 0 has an empty MIME type and is never found.
    return !mime.empty() && mimeData != nullptr && mimeData->hasFormat(QString::fromStdString(mime));
}

PlatClipboardStatus PlatClipboardGet(uint32_t id, std::vector<uint8_t>* bytes)
{
    // Emptied first, so no failure leaves old bytes in it. A null pointer is allowed and gives the
    // status alone.
    if (bytes != nullptr)
        bytes->clear();
    QClipboard* clipboard = Clipboard();
    if (clipboard == nullptr)
        return PlatClipboardStatus::NoClipboard;
    const std::string mime = PlatFlavorMimeType(id);
    const QMimeData* mimeData = clipboard->mimeData();
    if (mime.empty() || mimeData == nullptr || !mimeData->hasFormat(QString::fromStdString(mime)))
        return PlatClipboardStatus::NoFlavor;
    const QByteArray data = mimeData->data(QString::fromStdString(mime));
    if (bytes != nullptr)
        bytes->assign(data.constBegin(), data.constEnd());
    return PlatClipboardStatus::Ok;
}

// Keeps the order Qt lists the formats in. Formats of other programs, such as text/plain,
// translate to 0 and are left out.
std::vector<uint32_t> PlatClipboardFlavors()
{
    std::vector<uint32_t> out;
    QClipboard* clipboard = Clipboard();
    if (clipboard == nullptr)
        return out;
    const QMimeData* mimeData = clipboard->mimeData();
    if (mimeData == nullptr)
        return out;
    for (const QString& format : mimeData->formats()) {
        const uint32_t id = PlatFlavorFromMimeType(format.toStdString());
        if (id != 0)
            out.push_back(id);
    }
    return out;
}
