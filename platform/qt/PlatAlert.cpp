#include "platform/qt/PlatAlert.h"

#include "platform/qt/PlatQtString.h"
#include "platform/qt/PlatScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QThread>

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
        if (answer.fnWhileShown)
            answer.fnWhileShown(nullptr);
        if (answer.iValue < 1 || answer.iValue > spec.iButtonCount)
            return -1;
        return answer.iValue;
    }

    if (!PlatAlertCanShow())
        return -1;

    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(ToQtIcon(spec.eIcon));
    box.setTextFormat(Qt::PlainText);
    // With no title the explanation becomes the only text shown.
    if (!spec.sTitle.empty()) {
        box.setText(PlatQString(spec.sTitle));
        if (!spec.sMessage.empty())
            box.setInformativeText(PlatQString(spec.sMessage));
    } else if (!spec.sMessage.empty()) {
        box.setText(PlatQString(spec.sMessage));
    }

    static const QMessageBox::ButtonRole roles[3] = {QMessageBox::AcceptRole, QMessageBox::RejectRole,
                                                     QMessageBox::DestructiveRole};
    QPushButton* buttons[3] = {nullptr, nullptr, nullptr};
    for (int32_t i = 0; i < spec.iButtonCount; ++i)
        buttons[i] = box.addButton(PlatQString(spec.asButton[i]), roles[i]);
    box.setDefaultButton(buttons[0]);
    if (spec.bHasCancel && buttons[1] != nullptr)
        box.setEscapeButton(buttons[1]);
    else if (spec.iButtonCount == 1)
        box.setEscapeButton(buttons[0]);

    if (spec.bBeep)
        QApplication::beep();
    box.exec();

    QAbstractButton* clicked = box.clickedButton();
    for (int32_t i = 0; i < spec.iButtonCount; ++i) {
        if (clicked == buttons[i])
            return i + 1;
    }
    // Closed without a button (only possible without an escape button):
    // the cancel answer when there is one, else the default.
    return spec.iButtonCount >= 2 ? 2 : 1;
}
