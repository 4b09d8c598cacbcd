// What the alerts, file dialogs and dialogs show, for tests that look at
// them: their place, the window they are over, their colours and texts, and
// pictures of them.
#include "platform/qt/PlatAlert.h"
#include "platform/qt/PlatDialog.h"
#include "platform/qt/PlatFileDialog.h"
#include "platform/qt/PlatMenu.h"
#include "platform/qt/PlatWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/qt/PlatQtInternal.h"

namespace {

template <typename Frame>
void Describe(QWidget* w, Frame* out)
{
    const QRect r = w->frameGeometry();
    out->iX = r.x();
    out->iY = r.y();
    out->iWidth = r.width();
    out->iHeight = r.height();
    out->pWindow = nullptr;
    for (PlatWindow* window : PlatGetWindowsFrontToBack()) {
        if (PlatWindowWidget(window) != nullptr && PlatWindowWidget(window) == w->parentWidget())
            out->pWindow = window;
    }
    out->uBackground = w->palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
    out->uText = w->palette().color(QPalette::WindowText).rgb() & 0xFFFFFFu;
}

int LinesOf(const QLabel* label)
{
    if (label == nullptr || label->text().isEmpty() || !label->isVisible())
        return 0;
    const int spacing = std::max(1, label->fontMetrics().lineSpacing());
    return static_cast<int>(std::lround(double(label->contentsRect().height()) / spacing));
}

bool SaveImage(QWidget* w, const std::string& path)
{
    if (w == nullptr)
        return false;
    w->ensurePolished();
    return w->grab().save(QString::fromUtf8(path.c_str()), "PNG");
}

}  // namespace

bool PlatInspectShownAlert(void* shown, PlatShownAlert* alert)
{
    auto* box = qobject_cast<QMessageBox*>(static_cast<QObject*>(shown));
    if (box == nullptr || alert == nullptr)
        return false;
    Describe(box, alert);
    alert->iTextLines = LinesOf(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
    alert->iMessageLines = LinesOf(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")));
    alert->iCharWidth = box->fontMetrics().averageCharWidth();
    return true;
}

bool PlatSaveShownAlertImage(void* shown, const std::string& path)
{
    return SaveImage(qobject_cast<QMessageBox*>(static_cast<QObject*>(shown)), path);
}

bool PlatInspectShownFileDialog(void* shown, PlatShownFileDialog* out)
{
    auto* dialog = qobject_cast<QFileDialog*>(static_cast<QObject*>(shown));
    if (dialog == nullptr || out == nullptr)
        return false;
    Describe(dialog, out);
    out->asFilters.clear();
    for (const QString& f : dialog->nameFilters())
        out->asFilters.push_back(f.toStdString());
    out->sSelectedFilter = dialog->selectedNameFilter().toStdString();
    out->sFolder = QDir::cleanPath(dialog->directory().absolutePath()).toStdString();
    out->sDefaultExtension = dialog->defaultSuffix().toStdString();
    return true;
}

std::vector<std::string> PlatListShownFileDialog(void* shown, int32_t timeoutMs)
{
    std::vector<std::string> names;
    auto* dialog = qobject_cast<QFileDialog*>(static_cast<QObject*>(shown));
    if (dialog == nullptr)
        return names;
    QAbstractItemView* view = nullptr;
    for (QAbstractItemView* v : dialog->findChildren<QAbstractItemView*>()) {
        if (v->isVisible() && v->model() != nullptr &&
            v->model() == static_cast<QAbstractItemModel*>(dialog->proxyModel()))
            view = v;
    }
    if (view == nullptr)
        return names;
    QElapsedTimer clock;
    clock.start();
    while (view->model()->rowCount(view->rootIndex()) == 0 && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // The rows the sorting settles on once they are all in.
    QCoreApplication::processEvents();
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names.push_back(view->model()->index(row, 0, root).data().toString().toStdString());
    return names;
}

bool PlatSaveShownFileDialogImage(void* shown, const std::string& path)
{
    return SaveImage(qobject_cast<QFileDialog*>(static_cast<QObject*>(shown)), path);
}

bool PlatInspectDialogFrame(PlatDialog* dialog, PlatShownDialogFrame* frame)
{
    QWidget* w = PlatDialogWidget(dialog);
    if (w == nullptr || frame == nullptr)
        return false;
    Describe(w, frame);
    return true;
}

bool PlatInspectMenuBarColours(void* widget, PlatShownMenuColours* colours)
{
    auto* bar = qobject_cast<QMenuBar*>(static_cast<QWidget*>(widget));
    if (bar == nullptr || colours == nullptr || bar->actions().isEmpty() || bar->actions()[0]->menu() == nullptr)
        return false;
    const QMenu* menu = bar->actions()[0]->menu();
    colours->uBar = bar->palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
    colours->uBarText = bar->palette().color(QPalette::ButtonText).rgb() & 0xFFFFFFu;
    colours->uMenu = menu->palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
    colours->uMenuHighlight = menu->palette().color(QPalette::Highlight).rgb() & 0xFFFFFFu;
    return true;
}
