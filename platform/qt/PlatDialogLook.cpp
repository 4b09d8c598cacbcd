// The colours of our dialogs, alerts, file dialogs, menu bars and menus (Qt
// palettes).
#include "platform/qt/PlatDialogLook.h"

#include "platform/qt/PlatQtInternal.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QChildEvent>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QObject>
#include <QPalette>
#include <QWidget>

namespace {

bool s_bHavePalette = false;
PlatDialogPalette s_sPalette{};

QColor Rgb(uint32_t rgb)
{
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | rgb));
}

QPalette MakePalette(const PlatDialogPalette& p)
{
    // Light, dark, mid and shadow derived from the button and window, as
    // the styles expect them; then every role we name.
    QPalette pal(Rgb(p.uButton), Rgb(p.uWindow));
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = g == QPalette::Disabled;
        pal.setColor(g, QPalette::Window, Rgb(p.uWindow));
        pal.setColor(g, QPalette::WindowText, Rgb(off ? p.uDisabledText : p.uWindowText));
        pal.setColor(g, QPalette::Base, Rgb(p.uBase));
        pal.setColor(g, QPalette::AlternateBase, Rgb(p.uAlternateBase));
        pal.setColor(g, QPalette::Text, Rgb(off ? p.uDisabledText : p.uText));
        pal.setColor(g, QPalette::PlaceholderText, Rgb(off ? p.uDisabledText : p.uPlaceholder));
        pal.setColor(g, QPalette::Button, Rgb(p.uButton));
        pal.setColor(g, QPalette::ButtonText, Rgb(off ? p.uDisabledText : p.uButtonText));
        pal.setColor(g, QPalette::BrightText, Rgb(p.uHighlightedText));
        pal.setColor(g, QPalette::Highlight, Rgb(p.uHighlight));
        pal.setColor(g, QPalette::HighlightedText, Rgb(p.uHighlightedText));
        pal.setColor(g, QPalette::Link, Rgb(p.uLink));
        pal.setColor(g, QPalette::LinkVisited, Rgb(p.uLink));
        pal.setColor(g, QPalette::ToolTipBase, Rgb(p.uBase));
        pal.setColor(g, QPalette::ToolTipText, Rgb(p.uText));
        pal.setColor(g, QPalette::Mid, Rgb(p.uFrame));
        pal.setColor(g, QPalette::Dark, Rgb(p.uFrame));
    }
    return pal;
}

// A check box's box is drawn in the field colour, which on a dark window
// hardly shows: it takes a colour of its own, and its mark one that reads
// on it.
QPalette CheckBoxPalette(const PlatDialogPalette& p)
{
    QPalette pal = MakePalette(p);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, Rgb(p.uCheckBox));
        pal.setColor(g, QPalette::Text, Rgb(g == QPalette::Disabled ? p.uDisabledText : p.uCheckMark));
    }
    return pal;
}

// The list a pop-up button drops down is a window of its own, to which the
// style gives a stock menu's colours, and whose entries it draws in those
// of a menu wherever the list's own are not set: as it opens, it and its
// entries take the button's colours, each of them set, the list's panel in
// the colours of the dialog's lists.
void TakeButtonColours(QWidget* list)
{
    auto* combo = qobject_cast<QComboBox*>(list->parentWidget());
    if (combo == nullptr)
        return;
    QPalette pal = combo->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Window, pal.color(g, QPalette::Base));
        pal.setColor(g, QPalette::WindowText, pal.color(g, QPalette::Text));
    }
    pal.setResolveMask(~QPalette::ResolveMask(0));
    list->setPalette(pal);
    combo->view()->setPalette(pal);
}

// Sees the windows a dialog opens over itself (the file dialog's question
// whether to replace a file, a message box over a dialog): they take the
// colours too, as palettes do not pass on to windows by themselves. And
// the lists of its pop-up buttons as they open.
class CLookFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
            if (child != nullptr && child->isWindow() && child->property(kLookProperty).isNull())
                PlatApplyDialogLook(child);
        } else if (event->type() == QEvent::Show && watched->property(kListProperty).toBool()) {
            TakeButtonColours(static_cast<QWidget*>(watched));
        }
        return QObject::eventFilter(watched, event);
    }
    static constexpr const char* kLookProperty = "tl2DialogLook";
    static constexpr const char* kListProperty = "tl2PopupList";
};

CLookFilter* Filter()
{
    static CLookFilter* filter = new CLookFilter;  // lives with the process
    return filter;
}

}  // namespace

void PlatSetDialogPalette(const PlatDialogPalette& palette)
{
    s_sPalette = palette;
    s_bHavePalette = true;
}

void PlatClearDialogPalette()
{
    s_bHavePalette = false;
}

bool PlatGetDialogPalette(PlatDialogPalette* palette)
{
    if (s_bHavePalette && palette != nullptr)
        *palette = s_sPalette;
    return s_bHavePalette;
}

void PlatApplyMenuLook(QWidget* menu)
{
    if (menu != nullptr && s_bHavePalette)
        menu->setPalette(MakePalette(s_sPalette));
}

void PlatApplyDialogLook(QWidget* top)
{
    if (top == nullptr || !s_bHavePalette)
        return;
    top->setProperty(CLookFilter::kLookProperty, true);
    top->setPalette(MakePalette(s_sPalette));
    const QPalette boxes = CheckBoxPalette(s_sPalette);
    for (QCheckBox* box : top->findChildren<QCheckBox*>())
        box->setPalette(boxes);
    for (QComboBox* combo : top->findChildren<QComboBox*>()) {
        // The list is made here, so that its showing can be seen.
        QWidget* list = combo->view()->window();
        if (list != combo->window() && !list->property(CLookFilter::kListProperty).toBool()) {
            list->setProperty(CLookFilter::kListProperty, true);
            list->installEventFilter(Filter());
        }
    }
    top->installEventFilter(Filter());
}
