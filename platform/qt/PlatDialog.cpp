// Dialog windows from our descriptions, on Qt widgets.
#include "platform/qt/PlatDialog.h"

#include "platform/qt/PlatQtInternal.h"
#include "platform/qt/PlatQtString.h"
#include "platform/qt/PlatScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <map>
#include <memory>
#include <string>

namespace {

// Builds a fixed-layout Qt dialog from a description and lets outside code drive it by item id.
// PlatCreateDialog makes one CDialogWidget and its child widgets, and the PlatDialog record ties
// them to the owner's two callbacks. User clicks, scripted presses and Escape with a cancel button
// end in Fire, while the close box ends in PlatRequestDialogClose. Either callback may dispose of
// the dialog, so code that goes on after a callback first copies what it needs or checks the
// shared alive flag. Create comes first and dispose last; showing, looping and item access belong
// in between.
class CDialogWidget;

}  // namespace

// The record behind the opaque pointer that callers hold. It owns the callbacks and the specs but
// watches the widgets through QPointer, so if Qt destroys the dialog along with its parent window,
// the record stays valid and item calls find nothing. The record itself lives until
// PlatDisposeDialog.
struct PlatDialog {
    PlatDialogSpec spec;
    PlatDialogCommandProc onCommand;
    PlatDialogCloseProc onClose;
    QPointer<CDialogWidget> widget;
    QPointer<QWidget> parent;  // the window it is over
    // Keyed by signature and id. Items with id 0 are not entered here, so they can't be found,
    // changed or pressed later.
    std::map<std::pair<uint32_t, int32_t>, QPointer<QWidget>> items;
    // Keyed by id alone, because a press supplies no signature. A later item with the same id
    // replaces the earlier spec, so ids should be unique across signatures.
    std::map<int32_t, PlatDialogItemSpec> itemSpecs;
    // Points at a QEventLoop on the stack of PlatRunDialogLoop, so it must be cleared before that
    // function returns. It stays null in scripted runs, which use the looping flag instead.
    QEventLoop* loop = nullptr;
    bool modal = false;
    // Set in both kinds of loop. It makes a nested PlatRunDialogLoop on the same dialog return at
    // once.
    bool looping = false;
    // Outlives the record: whoever must survive a callback keeps a copy of the pointer and tests
    // the flag before touching the PlatDialog again.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

namespace {

// Qt widgets need a full QApplication, not just a QCoreApplication, and may be created in its
// thread alone. The cast rejects a console-style application object.
bool CanMakeWidgets()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && qobject_cast<QApplication*>(app) != nullptr && QThread::currentThread() == app->thread();
}

QString Q(const std::string& s)
{
    return PlatQString(s);
}

// A pop-up entry shows its text made valid and keeps the bytes it was given:
// a port's name is read back from it to be saved, and must still name the
// port when it is not UTF-8.
void AddEntry(QComboBox* combo, const std::string& text)
{
    combo->addItem(Q(text), QByteArray::fromStdString(text));
}

// Escape: the cancel button when there is one, else the close box. What
// was pressed: the button's text, or empty for the close box.
std::string Cancel(PlatDialog* d)
{
    // Goes through the specs in ascending id order, so the lowest id marked as cancel wins if
    // several are.
    for (const auto& kv : d->itemSpecs) {
        if (kv.second.bCancel && kv.second.eKind == PlatDialogItemKind::PushButton) {
            // Copied before the press, since the handler may dispose of the dialog and free the
            // spec the text lives in.
            const std::string text = kv.second.sText;
            PlatPressDialogItem(d, kv.first);
            return text;
        }
    }
    PlatRequestDialogClose(d);
    return std::string();
}

// The window passes wishes to close on to the owner instead of closing itself, which is what
// QDialog would do by default. Detach cuts the link to the record, which is deleted before the
// widget is.
class CDialogWidget : public QDialog {
public:
    CDialogWidget(PlatDialog* owner, QWidget* parent) : QDialog(parent), m_pOwner(owner) {}

    void Detach() { m_pOwner = nullptr; }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // The owner decides: it disposes of us or keeps us up.
        e->ignore();
        if (m_pOwner != nullptr)
            PlatRequestDialogClose(m_pOwner);
    }

    // QDialog calls this for Escape. The base version is deliberately not called, as it would hide
    // the dialog before the owner has answered.
    void reject() override
    {
        if (m_pOwner != nullptr)
            Cancel(m_pOwner);
    }

    // Left empty so that accepting can't hide the window; the default button does its work through
    // its clicked signal.
    void accept() override {}

private:
    PlatDialog* m_pOwner;
};

// The common lookup for item calls. It gives null for a null dialog, an unknown key or a widget Qt
// has already destroyed, and qobject_cast passes that null on, so callers can cast the result
// without testing it first.
QWidget* Item(PlatDialog* d, uint32_t signature, int32_t id)
{
    if (d == nullptr)
        return nullptr;
    auto it = d->items.find({signature, id});
    if (it == d->items.end() || it->second.isNull())
        return nullptr;
    return it->second.data();
}

void Fire(PlatDialog* d, uint32_t command, int32_t id)
{
    if (d == nullptr || !d->onCommand)
        return;
    // Copy: the handler may dispose of the dialog.
    PlatDialogCommandProc proc = d->onCommand;
    proc(command, id);
}

QWidget* MakeItem(PlatDialog* d, QWidget* parent, const PlatDialogItemSpec& s)
{
    QWidget* w = nullptr;
    // Command and id are copied out because the signal handlers below outlive the caller's spec
    // that s refers to.
    const uint32_t command = s.uCommand;
    const int32_t id = s.iId;
    switch (s.eKind) {
    case PlatDialogItemKind::StaticText: {
        auto* label = new QLabel(Q(s.sText), parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        w = label;
        break;
    }
    case PlatDialogItemKind::EditText: {
        auto* edit = new QLineEdit(Q(s.sText), parent);
        if (s.iMaxLength > 0)
            edit->setMaxLength(s.iMaxLength);
        w = edit;
        break;
    }
    case PlatDialogItemKind::CheckBox: {
        auto* box = new QCheckBox(Q(s.sText), parent);
        // The clicked signal comes from the user or from click(), not from setChecked, so
        // PlatSetDialogItemValue can change the box without sending the owner a command.
        QObject::connect(box, &QCheckBox::clicked, [d, command, id]() {
            if (command != 0)
                Fire(d, command, id);
        });
        w = box;
        break;
    }
    case PlatDialogItemKind::PopupButton: {
        auto* combo = new QComboBox(parent);
        for (const std::string& e : s.asEntries)
            AddEntry(combo, e);
        // The activated signal comes from a user's choice alone. Setting the index from code sends
        // nothing, which is why PlatPressDialogItem fires a pop-up's command itself.
        QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), [d, command, id](int) {
            if (command != 0)
                Fire(d, command, id);
        });
        w = combo;
        break;
    }
    case PlatDialogItemKind::ProgressBar: {
        auto* bar = new QProgressBar(parent);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(true);
        bar->setFormat(QStringLiteral("%p%"));
        w = bar;
        break;
    }
    case PlatDialogItemKind::PushButton: {
        auto* button = new QPushButton(Q(s.sText), parent);
        // Inside a QDialog, push buttons are auto-default unless told otherwise, and Return could
        // then press one that the description did not mark as default.
        button->setAutoDefault(false);
        button->setDefault(s.bDefault);
        // Unlike a check box or a pop-up, a button reports even when its command is 0.
        QObject::connect(button, &QPushButton::clicked, [d, command, id]() { Fire(d, command, id); });
        w = button;
        break;
    }
    case PlatDialogItemKind::GroupBox: w = new QGroupBox(Q(s.sText), parent); break;
    }
    if (w != nullptr) {
        w->setGeometry(s.iX, s.iY, s.iWidth, s.iHeight);
        w->setEnabled(s.bEnabled);
    }
    return w;
}

// The bar paints at most every kPaintIntervalMs: a transfer on a fast link
// advances far quicker than anyone can see, and each paint costs. The value
// itself is kept at once; the last one is always painted.
constexpr int kPaintIntervalMs = 30;
// The state of the paint limit is kept as properties on the bar itself: the newest percent, the
// time of the last paint, and whether a delayed paint is waiting.
const char* const kPercentProperty = "tl2Percent";
const char* const kPaintedProperty = "tl2PaintedAt";
const char* const kPendingProperty = "tl2PaintPending";

// Clears the pending mark first, so a timer still running finds nothing to do, then paints the
// newest percent rather than the one that started the timer.
void PaintPercent(QProgressBar* bar)
{
    bar->setProperty(kPendingProperty, false);
    bar->setProperty(kPaintedProperty, QDateTime::currentMSecsSinceEpoch());
    bar->setValue(bar->property(kPercentProperty).toInt());
}

// Example: 40 is painted, then 41 and 42 arrive within 30 ms. 41 starts the timer, 42 just
// replaces the stored percent, and the timer paints 42. A new bar has no paint time, which reads
// as 0, so its first change is painted at once.
void ShowPercent(QProgressBar* bar, int percent)
{
    bar->setProperty(kPercentProperty, percent);
    if (percent == bar->value())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 last = bar->property(kPaintedProperty).toLongLong();
    // 0 and 100 skip the wait so that a restart or the end shows immediately, even if the caller
    // pumps no further events.
    if (now - last >= kPaintIntervalMs || percent == 0 || percent == 100) {
        PaintPercent(bar);
        return;
    }
    if (bar->property(kPendingProperty).toBool())
        return;
    bar->setProperty(kPendingProperty, true);
    QPointer<QProgressBar> guard(bar);
    QTimer::singleShot(kPaintIntervalMs, bar, [guard]() {
        if (!guard.isNull() && guard->property(kPendingProperty).toBool())
            PaintPercent(guard.data());
    });
}

// Reads the newest percent, which may be ahead of what is painted. A bar not yet given a percent
// has no such property and falls back to its own value.
int PercentOf(QProgressBar* bar)
{
    const QVariant v = bar->property(kPercentProperty);
    return v.isValid() ? v.toInt() : bar->value();
}

}  // namespace

PlatDialog* PlatCreateDialog(const PlatDialogSpec& spec, PlatWindow* window, PlatDialogCommandProc onCommand,
                             PlatDialogCloseProc onClose)
{
    if (!CanMakeWidgets())
        return nullptr;
    auto* d = new PlatDialog;
    d->spec = spec;
    d->onCommand = std::move(onCommand);
    d->onClose = std::move(onClose);
    d->parent = PlatDialogParentWidget(window);
    auto* w = new CDialogWidget(d, d->parent);
    w->setWindowTitle(Q(spec.sTitle));
    w->setFixedSize(spec.iWidth, spec.iHeight);
    w->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    d->widget = w;
    // Group frames first, so that the items inside lie above them.
    for (int pass = 0; pass < 2; ++pass) {
        for (const PlatDialogItemSpec& s : spec.aItems) {
            const bool frame = s.eKind == PlatDialogItemKind::GroupBox;
            // Pass 0 takes the frames and pass 1 everything else; siblings created later lie on
            // top.
            if (frame != (pass == 0))
                continue;
            QWidget* item = MakeItem(d, w, s);
            if (item != nullptr && s.iId != 0) {
                d->items[{s.uSignature, s.iId}] = item;
                d->itemSpecs[s.iId] = s;
            }
        }
    }
    PlatApplyDialogLook(w);
    return d;
}

// The order matters. The alive flag drops first so that loops and queued presses further up the
// stack stop using the record, and the loop is ended while the record still exists. Parent and
// visibility are saved before the hide and the delete, because the parent is reactivated last and
// only if the dialog was showing.
void PlatDisposeDialog(PlatDialog* d)
{
    if (d == nullptr)
        return;
    *d->alive = false;
    PlatEndDialogLoop(d);
    d->onCommand = nullptr;
    d->onClose = nullptr;
    QPointer<QWidget> parent = d->parent;
    bool shown = false;
    if (!d->widget.isNull()) {
        shown = d->widget->isVisible();
        d->widget->Detach();
        d->widget->hide();
        // Deferred, because disposal may be called from inside a click signal of one of this
        // window's own buttons, which must survive until that signal returns.
        d->widget->deleteLater();
    }
    delete d;
    if (shown)
        PlatReactivateDialogParent(parent);
}

void PlatShowDialog(PlatDialog* d, bool modal)
{
    if (d == nullptr || d->widget.isNull())
        return;
    // Records what was asked for, so PlatIsDialogModal answers true in scripted runs too, although
    // the window is not made modal there.
    d->modal = modal;
    // Scripted runs leave every other window reachable: the tests send them
    // input while a dialog is up.
    if (!PlatScriptIsEnabled())
        d->widget->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    d->widget->show();
    d->widget->raise();
    d->widget->activateWindow();
}

void PlatHideDialog(PlatDialog* d)
{
    if (d == nullptr || d->widget.isNull() || !d->widget->isVisible())
        return;
    d->widget->hide();
    PlatReactivateDialogParent(d->parent);
}

bool PlatIsDialogVisible(PlatDialog* d)
{
    return d != nullptr && !d->widget.isNull() && d->widget->isVisible();
}

bool PlatIsDialogModal(PlatDialog* d)
{
    return d != nullptr && d->modal;
}

void PlatRunDialogLoop(PlatDialog* d)
{
    if (d == nullptr || d->looping)
        return;
    // Taken before the dialog is shown and before looping is set, so the owner's handler runs
    // without a loop to end.
    if (!PlatScriptIsEnabled() && PlatNobodyCanSee()) {
        // Nobody will answer: cancelled at once, unshown, so nothing is
        // stored.
        const std::string title = PlatGetDialogTitle(d);
        const std::string pressed = Cancel(d);
        PlatTellUnseenAnswer("dialog", title, std::string(),
                             pressed.empty() ? std::string("by its close box") : "\"" + pressed + "\"");
        return;
    }
    PlatShowDialog(d, true);
    d->looping = true;
    // Keeps the flag alive past the record. After a callback, it must be tested before d is read,
    // as the loop condition does.
    std::shared_ptr<bool> alive = d->alive;
    if (PlatScriptIsEnabled()) {
        while (*alive && d->looping) {
            PlatScriptPrompt prompt;
            prompt.sTitle = PlatGetDialogTitle(d);
            prompt.sMessage = d->spec.sName;
            PlatScriptAnswer answer;
            if (!PlatScriptTake(PlatScriptKind::ModalDialog, prompt, &answer)) {
                // Nobody will answer: as the close box.
                PlatRequestDialogClose(d);
                // The owner may have refused the close request. With no answers left the loop
                // would spin forever, so it is ended here.
                if (*alive && d->looping)
                    d->looping = false;
                break;
            }
            if (answer.fnWhileShown)
                answer.fnWhileShown(d);
            if (!*alive || !d->looping)
                break;
            // An id that is unknown, disabled or has nothing to report counts as the close box.
            // The loop then takes further answers until the owner ends it or disposes of the
            // dialog.
            if (answer.iValue == -1 || !PlatPressDialogItem(d, answer.iValue))
                PlatRequestDialogClose(d);
        }
        return;
    }
    QEventLoop loop;
    d->loop = &loop;
    loop.exec();
    // If the handler disposed of the dialog, d is already freed here and must not be written to.
    if (*alive)
        d->loop = nullptr;
}

void PlatEndDialogLoop(PlatDialog* d)
{
    if (d == nullptr)
        return;
    // Serves both kinds of loop: the flag stops a scripted one, quit stops a Qt one. Calling it
    // with no loop running does no harm.
    d->looping = false;
    if (d->loop != nullptr) {
        d->loop->quit();
        d->loop = nullptr;
    }
}

void PlatSetDialogTitle(PlatDialog* d, const std::string& title)
{
    if (d != nullptr && !d->widget.isNull())
        d->widget->setWindowTitle(Q(title));
}

std::string PlatGetDialogTitle(PlatDialog* d)
{
    return (d != nullptr && !d->widget.isNull()) ? d->widget->windowTitle().toStdString() : std::string();
}

const std::string& PlatGetDialogName(PlatDialog* d)
{
    // Gives the null case something to refer to. Otherwise the reference points into the record
    // and ends with PlatDisposeDialog, so copy the name to keep it longer.
    static const std::string none;
    return d != nullptr ? d->spec.sName : none;
}

bool PlatDialogHasItem(PlatDialog* d, uint32_t signature, int32_t id)
{
    return Item(d, signature, id) != nullptr;
}

PlatDialogItemKind PlatGetDialogItemKind(PlatDialog* d, uint32_t signature, int32_t id)
{
    // An unknown item also reads as StaticText; PlatDialogHasItem tells the two apart. Once the
    // item is found, its spec exists too, as both maps are filled together, so the lookup below
    // adds no entry.
    if (Item(d, signature, id) == nullptr)
        return PlatDialogItemKind::StaticText;
    return d->itemSpecs[id].eKind;
}

void PlatSetDialogItemText(PlatDialog* d, uint32_t signature, int32_t id, const std::string& text)
{
    // Check boxes and push buttons share the QAbstractButton case. For a pop-up the text selects
    // the entry that shows it, and a text that matches none leaves the choice as it was. A
    // progress bar ignores the text.
    QWidget* w = Item(d, signature, id);
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(Q(text));
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(Q(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(Q(text));
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        group->setTitle(Q(text));
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentText(Q(text));
    if (w != nullptr)
        w->update();
}

// A pop-up gives the text as displayed, which may differ from the bytes it was given;
// PlatGetDialogPopupEntry returns those. A progress bar gives its newest percent, such as "42%".
std::string PlatGetDialogItemText(PlatDialog* d, uint32_t signature, int32_t id)
{
    QWidget* w = Item(d, signature, id);
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text().toStdString();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text().toStdString();
    if (auto* group = qobject_cast<QGroupBox*>(w))
        return group->title().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText().toStdString();
    if (auto* bar = qobject_cast<QProgressBar*>(w))
        return std::to_string(PercentOf(bar)) + "%";
    return {};
}

void PlatSetDialogItemValue(PlatDialog* d, uint32_t signature, int32_t id, int32_t value)
{
    // Pop-up values count from 1 while Qt counts from 0: with five entries, 3 selects index 2, and
    // 0 or 6 selects nothing. The getter adds the 1 back, so no selection reads as 0.
    QWidget* w = Item(d, signature, id);
    if (auto* box = qobject_cast<QCheckBox*>(w))
        box->setChecked(value != 0);
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentIndex(value >= 1 && value <= combo->count() ? value - 1 : -1);
    else if (auto* bar = qobject_cast<QProgressBar*>(w))
        ShowPercent(bar, value < 0 ? 0 : value > 100 ? 100 : value);
}

int32_t PlatGetDialogItemValue(PlatDialog* d, uint32_t signature, int32_t id)
{
    QWidget* w = Item(d, signature, id);
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return box->isChecked() ? 1 : 0;
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentIndex() + 1;
    if (auto* bar = qobject_cast<QProgressBar*>(w))
        return PercentOf(bar);
    return 0;
}

int32_t PlatGetDialogItemMaximum(PlatDialog* d, uint32_t signature, int32_t id)
{
    QWidget* w = Item(d, signature, id);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->count();
    if (qobject_cast<QCheckBox*>(w) != nullptr)
        return 1;
    // This is 100 whatever maximum PlatSetDialogProgress was given, since bars hold a percent.
    if (auto* bar = qobject_cast<QProgressBar*>(w))
        return bar->maximum();
    return 0;
}

void PlatSetDialogItemEnabled(PlatDialog* d, uint32_t signature, int32_t id, bool enabled)
{
    if (QWidget* w = Item(d, signature, id))
        w->setEnabled(enabled);
}

bool PlatIsDialogItemEnabled(PlatDialog* d, uint32_t signature, int32_t id)
{
    QWidget* w = Item(d, signature, id);
    return w != nullptr && w->isEnabled();
}

void PlatClearDialogPopup(PlatDialog* d, uint32_t signature, int32_t id)
{
    if (auto* combo = qobject_cast<QComboBox*>(Item(d, signature, id)))
        combo->clear();
}

void PlatAddDialogPopupEntry(PlatDialog* d, uint32_t signature, int32_t id, const std::string& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(Item(d, signature, id)))
        AddEntry(combo, text);
}

// The index counts from 0 here, unlike the item value: the chosen entry is at
// PlatGetDialogItemValue minus 1. An index out of range gives an empty string.
std::string PlatGetDialogPopupEntry(PlatDialog* d, uint32_t signature, int32_t id, int32_t index)
{
    auto* combo = qobject_cast<QComboBox*>(Item(d, signature, id));
    if (combo == nullptr || index < 0 || index >= combo->count())
        return {};
    const QVariant bytes = combo->itemData(index);
    return bytes.typeId() == QMetaType::QByteArray ? bytes.toByteArray().toStdString()
                                                   : combo->itemText(index).toStdString();
}

void PlatSetDialogProgress(PlatDialog* d, uint32_t signature, int32_t id, int32_t value, int32_t maximum)
{
    auto* bar = qobject_cast<QProgressBar*>(Item(d, signature, id));
    if (bar == nullptr)
        return;
    if (maximum < 1)
        maximum = 1;
    // Widened before multiplying, as a value above about 21 million times 100 would overflow 32
    // bits. Division rounds down, so 199 of 200 shows 99 and the bar reaches 100 only when the
    // value reaches the maximum.
    int64_t percent = int64_t(value) * 100 / maximum;
    percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    ShowPercent(bar, int(percent));

    PlatScriptAnswer press;
    // The script is matched against the raw value, not the percent.
    if (PlatScriptIsEnabled() && PlatScriptTakeProgressPress(value, &press)) {
        // The press comes as a click would: handled by the next event pump.
        std::weak_ptr<bool> alive = d->alive;
        const int32_t item = press.iValue;
        QTimer::singleShot(0, QCoreApplication::instance(), [alive, d, item]() {
            // Both tests are needed: the lock fails once the flag is gone with the record, while a
            // running loop may still hold the flag of a deleted record, and then it reads false.
            auto a = alive.lock();
            if (a && *a)
                PlatPressDialogItem(d, item);
        });
    }
}

bool PlatSetDialogFocus(PlatDialog* d, uint32_t signature, int32_t id)
{
    QWidget* w = Item(d, signature, id);
    if (w == nullptr || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
        return false;
    w->setFocus(Qt::OtherFocusReason);
    // Remembered for PlatGetDialogFocus, which falls back on these two when Qt reports no focus
    // widget.
    d->widget->setProperty("tl2FocusId", id);
    d->widget->setProperty("tl2FocusSignature", signature);
    return true;
}

bool PlatGetDialogFocus(PlatDialog* d, uint32_t* signature, int32_t* id)
{
    if (d == nullptr || d->widget.isNull())
        return false;
    QWidget* focus = d->widget->focusWidget();
    for (const auto& kv : d->items) {
        // Without a visible window Qt keeps no focus widget: the last one set
        // counts then.
        const bool set = focus == nullptr && d->widget->property("tl2FocusId").toInt() == kv.first.second &&
                         d->widget->property("tl2FocusSignature").toUInt() == kv.first.first;
        if ((focus != nullptr && kv.second.data() == focus) || set) {
            if (signature != nullptr)
                *signature = kv.first.first;
            if (id != nullptr)
                *id = kv.first.second;
            return true;
        }
    }
    return false;
}

// Returns true when the press was carried out, even if the handler has disposed of the dialog by
// then, so d must not be used afterwards without checking. Missing and disabled items give false.
bool PlatPressDialogItem(PlatDialog* d, int32_t id)
{
    if (d == nullptr)
        return false;
    auto spec = d->itemSpecs.find(id);
    if (spec == d->itemSpecs.end())
        return false;
    QWidget* w = Item(d, spec->second.uSignature, id);
    if (w == nullptr || !w->isEnabled())
        return false;
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        box->click();  // toggles and reports through its clicked signal
        return true;
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        button->click();
        return true;
    }
    // Reached by kinds without a click of their own, such as pop-ups: the command is sent directly
    // and the choice stays unchanged.
    if (spec->second.uCommand != 0) {
        Fire(d, spec->second.uCommand, id);
        return true;
    }
    return false;
}

void PlatRequestDialogClose(PlatDialog* d)
{
    if (d == nullptr || !d->onClose)
        return;
    // Copied because disposing of the dialog inside the handler clears onClose, which would
    // destroy the function while it runs.
    PlatDialogCloseProc proc = d->onClose;
    proc();
}

bool PlatSaveDialogImage(PlatDialog* d, const std::string& path)
{
    if (d == nullptr || d->widget.isNull())
        return false;
    // A dialog that was not shown yet has no final style applied; without this the image could
    // differ from the real window.
    d->widget->ensurePolished();
    // What the dialog is about to show, not a paint held back.
    for (QProgressBar* bar : d->widget->findChildren<QProgressBar*>()) {
        if (bar->property(kPendingProperty).toBool())
            PaintPercent(bar);
    }
    const QPixmap image = d->widget->grab();
    return image.save(Q(path), "PNG");
}

QWidget* PlatDialogWidget(PlatDialog* d)
{
    return d != nullptr ? d->widget.data() : nullptr;
}
