#include "platform/qt/PlatAlert.h"

#include "platform/core/PlatStandardLines.h"
#include "platform/core/PlatProcess.h"
#include "platform/core/PlatUtf8.h"
#include "platform/qt/PlatQtInternal.h"
#include "platform/qt/PlatQtString.h"
#include "platform/qt/PlatScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QMessageBox::Icon ToQtIcon(PlatAlertIcon icon)
{
    switch (icon) {
    case PlatAlertIcon::Note: return QMessageBox::Information;
    case PlatAlertIcon::Caution: return QMessageBox::Warning;
    case PlatAlertIcon::Stop: return QMessageBox::Critical;
    case PlatAlertIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

bool PlatAlertCanShow()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && qobject_cast<QApplication*>(app) != nullptr && QThread::currentThread() == app->thread();
}

namespace {

// How wide the text of an alert is laid out, in average characters of its
// font: a sentence of up to about 80 characters takes one or two lines,
// and a longer explanation reads as a paragraph, not as a column of a few
// words. The stock box is only as wide as its bold main text, so that a
// short title wrapped a one-sentence explanation over four or five lines.
constexpr int kAlertMinChars = 36;
constexpr int kAlertMaxChars = 64;

int TextWidthFor(const QFontMetrics& metrics, const QString& text, int screenWidth)
{
    int natural = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        natural = std::max(natural, metrics.horizontalAdvance(line));
    const int low = metrics.averageCharWidth() * kAlertMinChars;
    // Room for the icon, the margins and a window frame on a small screen.
    const int high = std::max(low, std::min(metrics.averageCharWidth() * kAlertMaxChars, screenWidth - 160));
    return std::clamp(natural + 2, low, high);
}

// The box with its texts, buttons and colours, not yet shown; the caller
// owns it. buttons receives the buttons in number order.
QMessageBox* MakeBox(const PlatAlertSpec& spec, QWidget* parent, QPushButton* buttons[3])
{
    auto* box = new QMessageBox(parent);
    box->setWindowModality(Qt::ApplicationModal);
    box->setIcon(ToQtIcon(spec.eIcon));
    box->setTextFormat(Qt::PlainText);
    // With no title the explanation becomes the only text shown.
    const QString title = PlatQString(spec.sTitle);
    const QString message = PlatQString(spec.sMessage);
    if (!title.isEmpty()) {
        // A window manager's title bar says what the box is about, not
        // the program's file name.
        box->setWindowTitle(title);
        box->setText(title);
        if (!message.isEmpty())
            box->setInformativeText(message);
    } else if (!message.isEmpty()) {
        box->setText(message);
    }

    static const QMessageBox::ButtonRole roles[3] = {QMessageBox::AcceptRole, QMessageBox::RejectRole,
                                                     QMessageBox::DestructiveRole};
    for (int32_t i = 0; i < 3; ++i)
        buttons[i] = i < spec.iButtonCount ? box->addButton(PlatQString(spec.asButton[i]), roles[i]) : nullptr;
    box->setDefaultButton(buttons[0]);
    if (spec.bHasCancel && buttons[1] != nullptr)
        box->setEscapeButton(buttons[1]);
    else if (spec.iButtonCount == 1)
        box->setEscapeButton(buttons[0]);
    PlatApplyDialogLook(box);

    // A title over an explanation stands out as the main text.
    if (!title.isEmpty() && !message.isEmpty()) {
        if (auto* main = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            QFont bold = main->font();
            bold.setBold(true);
            main->setFont(bold);
        }
    }

    // Both texts laid out to the width the longer one asks for; the box
    // grows to hold them.
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : 1024;
    int width = 0;
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        width = std::max(width, TextWidthFor(label->fontMetrics(), label->text(), screenWidth));
    }
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->text().isEmpty() && label->pixmap().isNull()) {
            label->setWordWrap(true);
            label->setMinimumWidth(width);
        }
    }
    return box;
}

int32_t Pressed(QMessageBox* box, QPushButton* const buttons[3], int32_t count)
{
    QAbstractButton* clicked = box->clickedButton();
    for (int32_t i = 0; i < count; ++i) {
        if (clicked != nullptr && clicked == buttons[i])
            return i + 1;
    }
    return 0;
}

}  // namespace

bool PlatNobodyCanSee()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

bool PlatAlertsGoUnseen()
{
    return !PlatScriptIsEnabled() && PlatNobodyCanSee();
}

void PlatTellUnseenAnswer(const char* kind, const std::string& title, const std::string& text,
                          const std::string& answer)
{
    std::string line = "Nobody can see the " + std::string(kind) + " \"" + PlatOneLineText(title) +
                       "\" (no screen): answered " + PlatOneLineText(answer) + ".";
    if (!text.empty())
        line += " " + PlatOneLineText(text);
    PlatErrorLine(line);
}

int32_t PlatAlertTimeoutMs(int32_t asked)
{
    return PlatShortenedMs("TL2_ALERT_TIMEOUT_MS", asked);
}

int32_t PlatRunAlert(const PlatAlertSpec& spec)
{
    if (spec.iButtonCount < 1 || spec.iButtonCount > 3)
        return -1;

    if (PlatScriptIsEnabled()) {
        PlatScriptPrompt prompt;
        prompt.sTitle = spec.sTitle;
        prompt.sMessage = spec.sMessage;
        for (int32_t i = 0; i < spec.iButtonCount; ++i)
            prompt.asButtons.push_back(spec.asButton[i]);
        prompt.iIcon = static_cast<int32_t>(spec.eIcon);
        PlatScriptAnswer answer;
        if (!PlatScriptTake(PlatScriptKind::Alert, prompt, &answer))
            return -1;
        if (answer.fnWhileShown) {
            // The box itself, shown without a loop, for a test that looks
            // at it.
            QMessageBox* shown = nullptr;
            if (PlatAlertCanShow()) {
                QPushButton* buttons[3];
                shown = MakeBox(spec, PlatDialogParentWidget(spec.pWindow), buttons);
                shown->setWindowModality(Qt::NonModal);
                shown->show();
                QCoreApplication::processEvents();
            }
            answer.fnWhileShown(shown);
            delete shown;
        }
        if (answer.iValue < 1 || answer.iValue > spec.iButtonCount)
            return -1;
        return answer.iValue;
    }

    if (!PlatAlertCanShow())
        return -1;
    if (PlatNobodyCanSee()) {
        // A box that may have nobody at the screen would only hold up the
        // program for its time, unseen: its caller has said what it says.
        if (spec.iTimeoutMs > 0)
            return 0;
        // Nobody will ever answer this one: it answers itself, and says so.
        const int32_t button =
            spec.iUnseenButton >= 1 && spec.iUnseenButton <= spec.iButtonCount ? spec.iUnseenButton : 1;
        PlatTellUnseenAnswer("box", spec.sTitle, spec.sMessage, "\"" + spec.asButton[button - 1] + "\"");
        return button;
    }

    // On the heap: a parent closed under a running box would delete it.
    QPointer<QWidget> parent = PlatDialogParentWidget(spec.pWindow);
    QPushButton* buttons[3];
    QPointer<QMessageBox> box = MakeBox(spec, parent, buttons);
    if (spec.bBeep)
        QApplication::beep();
    bool timedOut = false;
    if (spec.iTimeoutMs > 0) {
        // Goes with the box: a box closed by a button stops it.
        auto* timer = new QTimer(box);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, box, [&timedOut, box] {
            timedOut = true;
            box->done(0);
        });
        timer->start(PlatAlertTimeoutMs(spec.iTimeoutMs));
    }
    box->exec();
    int32_t pressed = 0;
    if (!box.isNull()) {
        pressed = Pressed(box, buttons, spec.iButtonCount);
        delete box.data();
    }
    PlatReactivateDialogParent(parent);
    if (timedOut)
        return 0;
    if (pressed != 0)
        return pressed;
    // Closed without a button (only possible without an escape button):
    // the cancel answer when there is one, else the default.
    return spec.iButtonCount >= 2 ? 2 : 1;
}
