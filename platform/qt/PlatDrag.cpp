/*
 * Turns drag entries into Qt mime data, runs the drag, and turns mime data back into items for the
 * receiver. On the way out, BuildMime groups the entries by flavour, has PlatDragPack write one
 * payload per flavour, and collects file paths as URLs. On the way in, ParseMime undoes this with
 * PlatDragUnpack, sorts what it got by item and order, and adds an item for each local file.
 * PlatDragRun builds a session first and then takes one of three ways: the tracker in s_tracker,
 * an immediate end with no action, or Qt's drag loop.
 */
#include "platform/qt/PlatDrag.h"

#include <QApplication>
#include <QByteArray>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "platform/core/PlatBytes.h"
#include "platform/core/PlatCommandLine.h"
#include "platform/qt/PlatClipboard.h"
#include "platform/qt/PlatQtInternal.h"
#include "platform/qt/PlatQtString.h"
#include "platform/qt/PlatScript.h"

// Owns the mime data until PlatDragRun releases it to a QDrag; from then on mime is null, which
// the readers below check for.
struct PlatDragSession {
    std::unique_ptr<QMimeData> mime;
};

namespace {
constexpr uint32_t kPackMagic = 0x44324C54;  // "TL2D" in file order
constexpr uint32_t kPackVersion = 1;
// Three 32-bit words: magic, version, entry count.
constexpr size_t kPackHeader = 12;
// Three 32-bit words before an entry's bytes: item, order, size.
constexpr size_t kEntryHeader = 12;

void PutWord(std::vector<uint8_t>* out, uint32_t v)
{
    out->resize(out->size() + 4);
    PlatPutLe32(out->data() + out->size() - 4, v);
}

Qt::DropActions ToQt(uint32_t actions)
{
    Qt::DropActions out;
    if (actions & kPlatDropCopy)
        out |= Qt::CopyAction;
    if (actions & kPlatDropMove)
        out |= Qt::MoveAction;
    if (actions & kPlatDropLink)
        out |= Qt::LinkAction;
    return out;
}

// Tests single bits, so Qt::TargetMoveAction, which contains the MoveAction bit, comes back as a
// move too.
uint32_t FromQt(Qt::DropActions actions)
{
    uint32_t out = 0;
    if (actions & Qt::CopyAction)
        out |= kPlatDropCopy;
    if (actions & Qt::MoveAction)
        out |= kPlatDropMove;
    if (actions & Qt::LinkAction)
        out |= kPlatDropLink;
    return out;
}

// A plain QCoreApplication or QGuiApplication does not count, nor does having none: the cast gives
// null for each.
bool HaveApplication()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool Headless()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// One bad entry refuses the whole drag: the result is null and no partial data gets out. An empty
// list is no error and gives empty mime data.
std::unique_ptr<QMimeData> BuildMime(const std::vector<PlatDragOutEntry>& entries, PlatDragStatus* status)
{
    *status = PlatDragStatus::Ok;
    // Flavours in the order they first appear; each collects its entries.
    std::vector<uint32_t> types;
    // Runs parallel to types: perType[i] holds the entries of types[i].
    std::vector<std::vector<PlatDragPackedEntry>> perType;
    QList<QUrl> urls;
    uint32_t order = 0;
    for (const PlatDragOutEntry& e : entries) {
        if (e.type == kPlatDragFileType) {
            if (e.path.empty()) {
                *status = PlatDragStatus::BadEntry;
                return nullptr;
            }
            // Escaped byte by byte, so that a name that is not UTF-8 still
            // names its file at the other end.
            urls.push_back(e.path[0] == '/' ? QUrl::fromEncoded(QByteArray::fromStdString(PlatPathToFileUri(e.path)))
                                            : QUrl::fromLocalFile(PlatQString(e.path)));
            // A file uses up a place although its number does not travel. With text, file, text
            // the packed orders are 0 and 2; the receiver only compares them, so gaps do no harm.
            ++order;
            continue;
        }
        // Type 0 is refused because ParseMime takes 0 to mean a foreign format. Null data is
        // accepted with size 0, as an empty flavour.
        if (e.type == 0 || e.size < 0 || (e.data == nullptr && e.size != 0)) {
            *status = PlatDragStatus::BadEntry;
            return nullptr;
        }
        auto it = std::find(types.begin(), types.end(), e.type);
        // For a new type this is the old length of types, which is just the index the two push
        // calls below fill.
        size_t slot = static_cast<size_t>(it - types.begin());
        if (it == types.end()) {
            types.push_back(e.type);
            perType.emplace_back();
        }
        PlatDragPackedEntry packed;
        packed.item = e.item;
        packed.order = order++;
        const auto* bytes = static_cast<const uint8_t*>(e.data);
        packed.data.assign(bytes, bytes + e.size);
        perType[slot].push_back(std::move(packed));
    }
    auto mime = std::make_unique<QMimeData>();
    for (size_t i = 0; i < types.size(); ++i) {
        const std::vector<uint8_t> payload = PlatDragPack(perType[i]);
        mime->setData(
            QString::fromStdString(PlatFlavorMimeType(types[i])),
            QByteArray(reinterpret_cast<const char*>(payload.data()), static_cast<qsizetype>(payload.size())));
    }
    if (!urls.isEmpty())
        mime->setUrls(urls);
    return mime;
}

// An unpacked flavour with its two sort keys, which PlatDragFlavor has no fields for.
struct Received {
    int32_t item;
    uint32_t order;
    PlatDragFlavor flavor;
};

// Clears *out first, so null mime data leaves no items. Files come after the packed items, each as
// an item of its own, whatever item number the sender gave them.
void ParseMime(const QMimeData* mime, PlatDragData* out)
{
    *out = PlatDragData();
    if (mime == nullptr)
        return;
    std::vector<Received> all;
    for (const QString& format : mime->formats()) {
        const uint32_t type = PlatFlavorFromMimeType(format.toStdString());
        if (type == 0)
            continue;
        const QByteArray payload = mime->data(format);
        std::vector<PlatDragPackedEntry> entries;
        if (!PlatDragUnpack(reinterpret_cast<const uint8_t*>(payload.constData()), static_cast<size_t>(payload.size()),
                            &entries)) {
            // One bad entry costs the whole flavour, but the other flavours of the drag are still
            // read.
            ++out->damagedFlavors;
            continue;
        }
        for (PlatDragPackedEntry& e : entries) {
            Received r{e.item, e.order, PlatDragFlavor()};
            r.flavor.type = type;
            r.flavor.data = std::move(e.data);
            all.push_back(std::move(r));
        }
    }
    // Brings together an item's flavours, which arrive spread over several formats. Pairs of item
    // and order (2,0), (1,3), (1,1) become (1,1), (1,3), (2,0): item 1 with two flavours, then
    // item 2 with one. Equal pairs, possible in data from outside, keep the order they were read
    // in.
    std::stable_sort(all.begin(), all.end(), [](const Received& a, const Received& b) {
        return a.item != b.item ? a.item < b.item : a.order < b.order;
    });
    for (size_t i = 0; i < all.size(); ++i) {
        // Relies on the sort: a change of item number starts a new item.
        if (i == 0 || all[i].item != all[i - 1].item)
            out->items.emplace_back();
        out->items.back().flavors.push_back(std::move(all[i].flavor));
    }
    if (mime->hasUrls()) {
        for (const QUrl& url : mime->urls()) {
            if (!url.isLocalFile())
                continue;
            // From the escaped form: the decoded one has lost the bytes of a
            // name that is not UTF-8.
            std::string path;
            if (!PlatFileUriToPath(url.toEncoded().toStdString(), &path) || path.empty())
                continue;
            PlatDragItem item;
            PlatDragFlavor flavor;
            flavor.type = kPlatDragFileType;
            flavor.path = std::move(path);
            item.flavors.push_back(std::move(flavor));
            out->items.push_back(std::move(item));
        }
    }
}

bool IsFrameworkWidget(const QObject* object)
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget != nullptr && widget->isWindow() && widget->property("tl2PlatWindow").toBool();
}

// The widget that shows a framework window: the one whose geometry holds
// the window's content rectangle.
bool Shows(const QWidget* widget, PlatWindow* window)
{
    int32_t l = 0, t = 0, r = 0, b = 0;
    PlatGetWindowContentBounds(window, &l, &t, &r, &b);
    const int32_t menu = PlatGetWindowMenuBarHeight(window);
    const QRect g = widget->geometry();
    // The widget may start at the content's top or a menu bar's height above it: with content at
    // 100 and a menu bar of 22, a y of 78 or 100 matches.
    return g.x() == l && g.width() == r - l && (g.y() + menu == t || g.y() == t);
}

QWidget* WidgetOf(PlatWindow* window)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (IsFrameworkWidget(widget) && widget->isVisible() && Shows(widget, window))
            return widget;
    }
    return nullptr;
}

// Empty unless PlatDragSetTracker has set one; PlatDragRun tests it for that.
PlatDragTracker s_tracker;

// The QObject a QDrag needs as its source. The application owns it, and the QPointer turns null
// when the application goes, so a later application gets a new one.
QObject* DragSource()
{
    static QPointer<QObject> source;
    if (!source)
        source = new QObject(QCoreApplication::instance());
    return source;
}
}  // namespace

int32_t PlatDropActionsToEffect(uint32_t actions)
{
    if (actions & kPlatDropCopy)
        return 2;
    if (actions & kPlatDropMove)
        return 1;
    if (actions & kPlatDropLink)
        return 3;
    return 0;
}

uint32_t PlatEffectToDropAction(int32_t effect)
{
    switch (effect) {
    case 1: return kPlatDropMove;
    case 2: return kPlatDropCopy;
    case 3: return kPlatDropLink;
    default: return 0;
    }
}

// Entries follow each other without padding: one entry of 5 bytes makes 12 + 12 + 5 = 29 bytes.
// The total is reserved up front, so the buffer does not move while it grows.
std::vector<uint8_t> PlatDragPack(const std::vector<PlatDragPackedEntry>& entries)
{
    size_t total = kPackHeader;
    for (const PlatDragPackedEntry& e : entries)
        total += kEntryHeader + e.data.size();
    std::vector<uint8_t> out;
    out.reserve(total);
    PutWord(&out, kPackMagic);
    PutWord(&out, kPackVersion);
    PutWord(&out, static_cast<uint32_t>(entries.size()));
    for (const PlatDragPackedEntry& e : entries) {
        PutWord(&out, static_cast<uint32_t>(e.item));
        PutWord(&out, e.order);
        PutWord(&out, static_cast<uint32_t>(e.data.size()));
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    return out;
}

// Reads into a local list and hands it over at the very end, so a failure halfway leaves entries
// empty.
bool PlatDragUnpack(const uint8_t* payload, size_t size, std::vector<PlatDragPackedEntry>* entries)
{
    if (entries == nullptr)
        return false;
    entries->clear();
    if (payload == nullptr || size < kPackHeader || PlatGetLe32(payload) != kPackMagic ||
        PlatGetLe32(payload + 4) != kPackVersion)
        return false;
    const uint32_t count = PlatGetLe32(payload + 8);
    size_t pos = kPackHeader;
    // Every entry needs its header: a count beyond that is a lie.
    if (count > (size - pos) / kEntryHeader)
        return false;
    std::vector<PlatDragPackedEntry> out;
    out.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        // The check on the count allowed for headers only; the data of earlier entries may have
        // used up the room since.
        if (size - pos < kEntryHeader)
            return false;
        PlatDragPackedEntry e;
        // A negative item survives the trip: -1 is written as 0xFFFFFFFF and cast back here.
        e.item = static_cast<int32_t>(PlatGetLe32(payload + pos));
        e.order = PlatGetLe32(payload + pos + 4);
        const uint32_t length = PlatGetLe32(payload + pos + 8);
        pos += kEntryHeader;
        // Compared with what is left rather than added to pos, so a huge length cannot wrap round.
        // pos never passes size, which keeps the subtraction valid.
        if (length > static_cast<uint32_t>(INT32_MAX) || length > size - pos)
            return false;
        e.data.assign(payload + pos, payload + pos + length);
        pos += length;
        out.push_back(std::move(e));
    }
    // Bytes left over after the last entry make the payload invalid too.
    if (pos != size)
        return false;
    *entries = std::move(out);
    return true;
}

// The caller owns the session and ends it with PlatDragDestroySession. A null status is allowed.
PlatDragSession* PlatDragCreateSession(const std::vector<PlatDragOutEntry>& entries, PlatDragStatus* status)
{
    PlatDragStatus local = PlatDragStatus::Ok;
    if (status == nullptr)
        status = &local;
    if (!HaveApplication()) {
        *status = PlatDragStatus::NoDrag;
        return nullptr;
    }
    std::unique_ptr<QMimeData> mime = BuildMime(entries, status);
    if (!mime)
        return nullptr;
    auto* session = new PlatDragSession;
    session->mime = std::move(mime);
    return session;
}

void PlatDragDestroySession(PlatDragSession* session)
{
    delete session;
}

bool PlatDragSessionData(PlatDragSession* session, PlatDragData* data)
{
    if (session == nullptr || !session->mime || data == nullptr)
        return false;
    ParseMime(session->mime.get(), data);
    return true;
}

// The entries are checked before the ways part, so a bad entry gives the same status with a
// tracker or in scripted mode as on a display.
PlatDragStatus PlatDragRun(const std::vector<PlatDragOutEntry>& entries, const PlatDragImage* image, uint32_t* actions)
{
    uint32_t local = 0;
    if (actions == nullptr)
        actions = &local;
    *actions = 0;
    PlatDragStatus status = PlatDragStatus::Ok;
    std::unique_ptr<PlatDragSession> session(PlatDragCreateSession(entries, &status));
    if (!session)
        return status;
    if (s_tracker) {
        // Called through a copy, so the tracker may replace or clear s_tracker while it runs. The
        // session it is given is deleted when this function returns.
        PlatDragTracker tracker = s_tracker;
        *actions = tracker(session.get());
        return PlatDragStatus::Ok;
    }
    // Nobody could hold the mouse: the drag ends at once, accepted nowhere.
    if (PlatScriptIsEnabled() || Headless())
        return PlatDragStatus::Ok;
    auto* drag = new QDrag(DragSource());
    QPointer<QDrag> guard(drag);
    // QDrag takes ownership of the mime data, so the session has to let go of it or it would be
    // deleted twice.
    drag->setMimeData(session->mime.release());
    // An image that fails these checks is left out, and the drag runs without a picture.
    if (image != nullptr && image->pixels != nullptr && image->width > 0 && image->height > 0 &&
        image->rowBytes >= image->width * 4) {
        // This QImage only refers to the caller's pixels; the copy below gives the pixmap data of
        // its own.
        const QImage picture(reinterpret_cast<const uchar*>(image->pixels), image->width, image->height,
                             image->rowBytes, QImage::Format_ARGB32);
        drag->setPixmap(QPixmap::fromImage(picture.copy()));
        // The hot spot is the mouse point measured from the image's corner, the reverse of the
        // offset: an offset of (-10, -5) gives (10, 5).
        drag->setHotSpot(QPoint(-image->offsetX, -image->offsetY));
    }
    // Blocks in a nested event loop until the drop or the cancel. Other handlers run meanwhile and
    // the QDrag may be deleted, hence the guard before it is used again.
    const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
    if (guard)
        guard->deleteLater();
    *actions = FromQt(result);
    return PlatDragStatus::Ok;
}

// True means there was data to read, not that it held any items: foreign formats alone give true
// and an empty list.
bool PlatDragReadPlatformData(const void* platformData, PlatDragData* data)
{
    if (data == nullptr)
        return false;
    *data = PlatDragData();
    if (platformData == nullptr)
        return false;
    ParseMime(static_cast<const QMimeData*>(platformData), data);
    return true;
}

// An empty function takes the tracker away again.
void PlatDragSetTracker(PlatDragTracker tracker)
{
    s_tracker = std::move(tracker);
}

// The session keeps ownership; the pointer must not be deleted or used after the session ends.
QMimeData* PlatDragSessionMime(PlatDragSession* session)
{
    return session != nullptr ? session->mime.get() : nullptr;
}

// Null when no visible framework widget matches the window's bounds, so a hidden window has no
// target.
QWidget* PlatDragTargetWidget(PlatWindow* window)
{
    return WidgetOf(window);
}

Qt::DropActions PlatDropActionsToQt(uint32_t actions)
{
    return ToQt(actions);
}

uint32_t PlatDropActionsFromQt(Qt::DropActions actions)
{
    return FromQt(actions);
}

bool PlatHaveWidgetApplication()
{
    return HaveApplication();
}
