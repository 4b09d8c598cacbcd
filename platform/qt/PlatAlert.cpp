#include "platform/qt/PlatAlert.h"

#include "platform/qt/PlatQtInternal.h"
#include "platform/qt/PlatScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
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

    // On the heap: a parent closed under a running box would delete it.
    QPointer<QWidget> parent = PlatDialogParentWidget(spec.pWindow);
    QPointer<QMessageBox> box = new QMessageBox(parent);
    box->setWindowModality(Qt::ApplicationModal);
    box->setIcon(ToQtIcon(spec.eIcon));
    box->setTextFormat(Qt::PlainText);
    // With no title the explanation becomes the only text shown.
    if (!spec.sTitle.empty()) {
        box->setText(QString::fromUtf8(spec.sTitle.c_str()));
        if (!spec.sMessage.empty())
            box->setInformativeText(QString::fromUtf8(spec.sMessage.c_str()));
    } else if (!spec.sMessage.empty()) {
        box->setText(QString::fromUtf8(spec.sMessage.c_str()));
    }

    static const QMessageBox::ButtonRole roles[3] = {QMessageBox::AcceptRole, QMessageBox::RejectRole,
                                                     QMessageBox::DestructiveRole};
    QPushButton* buttons[3] = {nullptr, nullptr, nullptr};
    for (int32_t i = 0; i < spec.iButtonCount; ++i)
        buttons[i] = box->addButton(QString::fromUtf8(spec.asButton[i].c_str()), roles[i]);
    box->setDefaultButton(buttons[0]);
    if (spec.bHasCancel && buttons[1] != nullptr)
        box->setEscapeButton(buttons[1]);
    else if (spec.iButtonCount == 1)
        box->setEscapeButton(buttons[0]);

    if (spec.bBeep)
        QApplication::beep();
    box->exec();

    int32_t pressed = 0;
    if (!box.isNull()) {
        QAbstractButton* clicked = box->clickedButton();
        for (int32_t i = 0; i < spec.iButtonCount; ++i) {
            if (clicked == buttons[i])
                pressed = i + 1;
        }
        delete box.data();
    }
    PlatReactivateDialogParent(parent);
    if (pressed != 0)
        return pressed;
    // Closed without a button (only possible without an escape button):
    // the cancel answer when there is one, else the default.
    return spec.iButtonCount >= 2 ? 2 : 1;
}
