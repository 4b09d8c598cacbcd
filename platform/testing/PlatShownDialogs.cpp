// What the alerts, file dialogs and dialogs show, for tests that look at
// them: their place, the window they are over, their colours and texts, and
// pictures of them.
#include "platform/qt/PlatAlert.h"
#include "platform/qt/PlatDialog.h"
#include "platform/qt/PlatFileDialog.h"
#include "platform/qt/PlatMenu.h"
#include "platform/qt/PlatWindow.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/qt/PlatQtInternal.h"

namespace {

// Fills the fields the shown-frame structs have in common. It is a template, so any struct with
// members of these names will do.
template <typename Frame>
void Describe(QWidget* w, Frame* out)
{
    // frameGeometry includes the window manager's decoration, so the size can be larger than the
    // widget's own.
    const QRect r = w->frameGeometry();
    out->iX = r.x();
    out->iY = r.y();
    out->iWidth = r.width();
    out->iHeight = r.height();
    out->pWindow = nullptr;
    for (PlatWindow* window : PlatGetWindowsFrontToBack()) {
        // Without the null test, a dialog with no parent would match a window that has no widget,
        // as both pointers would be null.
        if (PlatWindowWidget(window) != nullptr && PlatWindowWidget(window) == w->parentWidget())
            out->pWindow = window;
    }
    // These are palette colours, not pixels read back. rgb() carries alpha in its top byte, which
    // the mask drops: 0xFFEFEFEF becomes 0xEFEFEF.
    out->uBackground = w->palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
    out->uText = w->palette().color(QPalette::WindowText).rgb() & 0xFFFFFFu;
}

// Counts lines from the label's laid-out height, so wrapped text counts as it is shown. A missing,
// empty or hidden label gives 0.
int LinesOf(const QLabel* label)
{
    if (label == nullptr || label->text().isEmpty() || !label->isVisible())
        return 0;
    const int spacing = std::max(1, label->fontMetrics().lineSpacing());
    // Rounds to the nearest line: a height of 35 with a spacing of 17 is 2.06, hence 2. The
    // minimum of 1 above keeps the divisor from being zero.
    return static_cast<int>(std::lround(double(label->contentsRect().height()) / spacing));
}

bool SaveImage(QWidget* w, const std::string& path)
{
    if (w == nullptr)
        return false;
    w->ensurePolished();
    // grab renders the widget itself, without the window manager's frame. The result is false when
    // the file cannot be written.
    return w->grab().save(QString::fromUtf8(path.c_str()), "PNG");
}

}  // namespace

bool PlatInspectShownAlert(void* shown, PlatShownAlert* alert)
{
    // The handle must have been made from a QObject pointer, since a void pointer can only be cast
    // back to the type it came from. qobject_cast then turns a null or an object of another class
    // into null.
    auto* box = qobject_cast<QMessageBox*>(static_cast<QObject*>(shown));
    if (box == nullptr || alert == nullptr)
        return false;
    Describe(box, alert);
    // The labels are found by the object names Qt gives them inside QMessageBox. If a name is not
    // found, findChild returns null and LinesOf reports 0.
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
    // Cleared first, so the same struct can be filled repeatedly without piling up filters.
    out->asFilters.clear();
    for (const QString& f : dialog->nameFilters())
        out->asFilters.push_back(f.toStdString());
    out->sSelectedFilter = dialog->selectedNameFilter().toStdString();
    // cleanPath removes "..", "." and doubled separators, so "/a/b/../c" is reported as "/a/c" and
    // compares equal to a plain path.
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
        // A file dialog holds several item views. The one wanted is visible and shows the dialog's
        // proxy model; a dialog without a proxy matches none, and the list comes back empty.
        if (v->isVisible() && v->model() != nullptr &&
            v->model() == static_cast<QAbstractItemModel*>(dialog->proxyModel()))
            view = v;
    }
    if (view == nullptr)
        return names;
    QElapsedTimer clock;
    clock.start();
    // Qt fills the folder's model asynchronously, so the loop runs events until a first row
    // appears. An empty folder therefore takes the whole timeout, and a timeout of 0 does not wait
    // here.
    while (view->model()->rowCount(view->rootIndex()) == 0 && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // The rows the sorting settles on once they are all in.
    QCoreApplication::processEvents();
    // Fetched again after the events have run, because a model index must not be kept across
    // changes to the model.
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

// Opens the first popup with at least two entries, measures its colours from a picture of the
// list, optionally saves dialog and list together, and closes the list again. After the measuring,
// false means only that the image was not saved; the colours are filled in.
bool PlatOpenDialogPopupList(PlatDialog* dialog, PlatShownPopupList* list, const std::string& imagePath)
{
    QWidget* w = PlatDialogWidget(dialog);
    QComboBox* combo = nullptr;
    for (QComboBox* c : w != nullptr ? w->findChildren<QComboBox*>() : QList<QComboBox*>()) {
        // Two entries are needed because the text colour is measured on a row other than the
        // chosen one.
        if (combo == nullptr && c->count() >= 2)
            combo = c;
    }
    if (combo == nullptr || list == nullptr)
        return false;
    combo->showPopup();
    QCoreApplication::processEvents();
    QWidget* popup = combo->view()->window();
    // The list must be a visible window of its own. If the view's window is still the dialog,
    // grabbing it would measure the dialog instead.
    if (popup == w || !popup->isVisible()) {
        combo->hidePopup();
        return false;
    }
    const QImage shown = popup->grab().toImage();
    // The commonest colour in the picture is taken as the background. On a tie max_element keeps
    // the first, which in this ordered map is the lowest colour value.
    std::map<QRgb, int> counts;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ++counts[shown.pixel(x, y) & 0xFFFFFFu];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    list->uBackground = most != counts.end() ? most->first : 0;
    // The chosen entry's band, and the text of another entry: its pixel
    // that stands out most from the list behind it.
    QAbstractItemView* view = combo->view();
    // Row rectangles are in viewport coordinates while the picture starts at the popup's corner,
    // hence the mapping.
    const auto at = [&](const QPoint& p) { return shown.pixel(view->viewport()->mapTo(popup, p)) & 0xFFFFFFu; };
    const QRect chosen = view->visualRect(view->currentIndex()).intersected(view->viewport()->rect());
    list->uHighlight = at(QPoint(chosen.left() + 2, chosen.center().y()));
    // Row 1 when the first entry is current, otherwise row 0, so the measured row never carries
    // the current entry's highlight.
    const int other = combo->currentIndex() == 0 ? 1 : 0;
    const QRect row = view->visualRect(view->model()->index(other, combo->modelColumn(), view->rootIndex()))
                          .intersected(view->viewport()->rect());
    // Starts below any real distance, so the first pixel always sets uText, even if it equals the
    // background.
    int farthest = -1;
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = row.left(); x <= row.right(); ++x) {
            const uint32_t p = at(QPoint(x, y));
            int d = 0;
            // The distance is the sum of the three channel differences: against white, black
            // scores 765 and 0x808080 scores 381, so the darker core of a letter wins over its
            // smoothed edges.
            for (int shift : {16, 8, 0})
                d += std::abs(int((p >> shift) & 0xFF) - int((list->uBackground >> shift) & 0xFF));
            if (d > farthest) {
                farthest = d;
                list->uText = p;
            }
        }
    }
    bool saved = true;
    if (!imagePath.empty()) {
        // The dialog and the list over it, each where it stands on the
        // screen.
        const QRect dialogRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        const QRect listRect(popup->mapToGlobal(QPoint(0, 0)), popup->size());
        // Both pictures are drawn relative to the united rectangle. A 300x200 dialog at (100,100)
        // and a 150x100 list at (120,280) give a 300x280 image with the list at (20,180).
        const QRect whole = dialogRect.united(listRect);
        QImage image(whole.size(), QImage::Format_RGB32);
        // A new QImage has undefined contents, so the parts that neither picture covers must be
        // filled.
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.drawPixmap(dialogRect.topLeft() - whole.topLeft(), w->grab());
        painter.drawImage(listRect.topLeft() - whole.topLeft(), shown);
        // The painter has to finish before the image it draws on is saved.
        painter.end();
        saved = image.save(QString::fromUtf8(imagePath.c_str()), "PNG");
    }
    // Closed only now, since the view's rows and the popup's place on the screen were needed until
    // here.
    combo->hidePopup();
    QCoreApplication::processEvents();
    return saved;
}

bool PlatInspectMenuBarColours(void* widget, PlatShownMenuColours* colours)
{
    // Here the handle must come from a QWidget pointer, not a QObject pointer as in the alert and
    // file dialog functions.
    auto* bar = qobject_cast<QMenuBar*>(static_cast<QWidget*>(widget));
    // The first entry of the bar stands for the menus' colours, so a bar that is empty or whose
    // first entry opens no menu is refused, with colours left untouched.
    if (bar == nullptr || colours == nullptr || bar->actions().isEmpty() || bar->actions()[0]->menu() == nullptr)
        return false;
    const QMenu* menu = bar->actions()[0]->menu();
    colours->uBar = bar->palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
    colours->uBarText = bar->palette().color(QPalette::ButtonText).rgb() & 0xFFFFFFu;
    colours->uMenu = menu->palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
    colours->uMenuHighlight = menu->palette().color(QPalette::Highlight).rgb() & 0xFFFFFFu;
    return true;
}
