/*
 * Asks the user for one file to open or save, with Qt's own file dialog narrowed by a caller's
 * filter. PlatRunFileDialog first lets a script answer when scripting is on. Otherwise it checks
 * that widgets can be shown here and that somebody can see them, builds the dialog with MakeDialog
 * and runs it modally. A proxy model applies the caller's filter to the rows, and
 * PlatFileDialogListedEntries applies the same filter to a plain directory listing, without Qt.
 * Everything is driven by one PlatFileDialogSpec, and the outcome is gathered in a local result
 * copied out at the end.
 */
#include "platform/qt/PlatFileDialog.h"

#include "platform/core/PlatFile.h"
#include "platform/qt/PlatQtInternal.h"
#include "platform/qt/PlatQtString.h"
#include "platform/qt/PlatScript.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QThread>
#include <QTreeView>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// Lists only what the item filter accepts. The folders on the way to the
// shown folder always stay, or the dialog could not show where it is.
class ItemFilterProxy : public QSortFilterProxyModel {
public:
    explicit ItemFilterProxy(std::function<bool(const std::string&, bool)> filter) : m_fnFilter(std::move(filter)) {}
    void SetCurrentFolder(const QString& folder)
    {
        m_sCurrent = QDir::cleanPath(folder);
        // The rows let through depend on m_sCurrent, so the filter has to run again whenever the
        // folder changes; otherwise a folder on the new path could stay hidden.
        invalidateFilter();
    }

protected:
    // Asks about a row by its full path and whether it is a folder. With no filter, or a source
    // model that is not a file system model, every row stays.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        if (!m_fnFilter)
            return true;
        auto* fs = qobject_cast<QFileSystemModel*>(sourceModel());
        if (fs == nullptr)
            return true;
        const QModelIndex index = fs->index(row, 0, parent);
        const QString path = fs->filePath(index);
        const bool folder = fs->isDir(index);
        if (folder) {
            const QString clean = QDir::cleanPath(path);
            // The added slash makes this match whole folder names. With "/home/u/docs" shown,
            // "/home/u" is tested as "/home/u/" and stays, while "/home/u/do" becomes
            // "/home/u/do/" and goes on to the filter. The root already ends in a slash and gets
            // no second one.
            if (clean == m_sCurrent || m_sCurrent.startsWith(clean.endsWith('/') ? clean : clean + '/'))
                return true;
        }
        return m_fnFilter(path.toStdString(), folder);
    }

private:
    std::function<bool(const std::string&, bool)> m_fnFilter;
    // Kept in cleaned form, since it is compared as text with cleaned paths.
    QString m_sCurrent;
};

// Widgets need a QApplication, not just a core application, and may be used only on the thread it
// lives on.
bool CanShow()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && qobject_cast<QApplication*>(app) != nullptr && QThread::currentThread() == app->thread();
}

// stat follows links, so a link to a folder counts as a folder; a path that is missing or cannot
// be examined does not.
bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Gives full paths, each with true for a folder. A directory that cannot be opened gives an empty
// list. The file types of the spec play no part here, only fnFilter.
std::vector<std::pair<std::string, bool>> PlatFileDialogListedEntries(const PlatFileDialogSpec& spec,
                                                                      const std::string& folder)
{
    std::vector<std::pair<std::string, bool>> out;
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr)
        return out;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n.empty() || n[0] == '.')
            continue;  // hidden, as in the dialog
        names.push_back(n);
    }
    ::closedir(d);
    // readdir promises no order; sorting by bytes makes the result repeatable.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        std::string path = folder.empty() || folder.back() == '/' ? folder + n : folder + "/" + n;
        const bool isFolder = IsFolder(path);
        if (!spec.fnFilter || spec.fnFilter(path, isFolder))
            out.emplace_back(path, isFolder);
    }
    return out;
}

// A type "Text" with extension "txt" gives "Text (*.txt)"; with no extension it gives "Text (*)".
std::string PlatFileTypeFilterText(const PlatFileType& type)
{
    return type.sName + (type.sExtension.empty() ? " (*)" : " (*." + type.sExtension + ")");
}

namespace {

// These sizes are upper limits: MakeDialog shrinks them on a small screen.
constexpr int kDialogWidth = 860;
constexpr int kDialogHeight = 500;
constexpr int kPlacesWidth = 180;

// The folder the dialog opens in: the one asked for when it is one now
// (it may have gone since it was kept), else the home folder.
QString StartFolder(const std::string& folder)
{
    if (!folder.empty() && IsFolder(folder))
        return PlatQString(folder);
    return QDir::homePath();
}

// Keeps the order of aFileTypes, so a position in this list is also the index of the type.
QStringList NameFilters(const PlatFileDialogSpec& spec)
{
    QStringList filters;
    for (const PlatFileType& t : spec.aFileTypes)
        filters << PlatQString(PlatFileTypeFilterText(t));
    return filters;
}

// The dialog as it shows, without running it; the caller owns it.
QFileDialog* MakeDialog(const PlatFileDialogSpec& spec, QWidget* parent)
{
    auto* dialog = new QFileDialog(parent);
    // The proxy model and the child widgets adjusted below exist only in Qt's own dialog, not in
    // the platform's native one.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setWindowModality(Qt::ApplicationModal);
    const std::string& title = !spec.sTitle.empty() ? spec.sTitle : spec.sClientName;
    if (!title.empty())
        dialog->setWindowTitle(PlatQString(title));
    if (!spec.sMessage.empty())
        dialog->setLabelText(QFileDialog::LookIn, PlatQString(spec.sMessage));
    dialog->setAcceptMode(spec.bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet; opening takes a single existing file.
    dialog->setFileMode(spec.bSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setDirectory(StartFolder(spec.sStartFolder));
    if (spec.bSave && !spec.sDefaultExtension.empty())
        dialog->setDefaultSuffix(PlatQString(spec.sDefaultExtension));

    auto* proxy = new ItemFilterProxy(spec.fnFilter);
    dialog->setProxyModel(proxy);  // the dialog owns it
    // Must come after setDirectory, whose folder it reads. Later moves by the user arrive through
    // directoryEntered.
    proxy->SetCurrentFolder(dialog->directory().absolutePath());
    QObject::connect(dialog, &QFileDialog::directoryEntered,
                     [proxy](const QString& folder) { proxy->SetCurrentFolder(folder); });

    const QStringList filters = NameFilters(spec);
    if (!filters.isEmpty()) {
        // The entry's names first, then what the item filter lets through.
        dialog->setNameFilters(filters);
        // An index out of range selects the first type: with three types, both -1 and 3 become 0.
        const int selected = spec.iSelectedType >= 0 && spec.iSelectedType < filters.size() ? spec.iSelectedType : 0;
        dialog->selectNameFilter(filters[selected]);
        if (spec.fnTypeChanged) {
            auto changed = spec.fnTypeChanged;
            // Qt reports the filter as text, which is looked up to get the index back. The lambda
            // holds its own copies of the list and the callback, so it does not rely on the spec.
            QObject::connect(dialog, &QFileDialog::filterSelected, [filters, changed](const QString& f) {
                changed(static_cast<int32_t>(filters.indexOf(f)));
            });
        }
    }
    if (spec.bSave && !spec.sDefaultName.empty())
        dialog->selectFile(PlatQString(spec.sDefaultName));
    // Room for the message beside the folder, and for whole names, sizes
    // and dates in the list: the stock size cuts all three.
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen != nullptr ? screen->availableGeometry().size() : QSize(1024, 768);
    // On 1024 by 768 the full 860 by 500 fits; on 800 by 480 the dialog becomes 760 by 420.
    dialog->resize(std::min(kDialogWidth, room.width() - 40), std::min(kDialogHeight, room.height() - 60));
    if (auto* split = dialog->findChild<QSplitter*>()) {
        // The places beside the list wide enough for a folder's name.
        const int places = std::min(kPlacesWidth, dialog->width() / 4);
        // At a width of 860 a quarter is 215, so the places get 180 and the list 680; at 600 they
        // get 150 and 450.
        split->setSizes({places, dialog->width() - places});
    }
    if (auto* list = dialog->findChild<QTreeView*>()) {
        // The name takes what the size, kind and date leave.
        QHeaderView* header = list->header();
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    PlatApplyDialogLook(dialog);
    return dialog;
}

}  // namespace

// The return value tells whether the question was dealt with, not whether a file was chosen: a
// cancel returns true with bAccepted unset. On false, the caller's result is left untouched.
bool PlatRunFileDialog(const PlatFileDialogSpec& spec, PlatFileDialogResult* result)
{
    PlatFileDialogResult r;

    // Comes before CanShow, so a scripted answer works even where no dialog can be shown.
    if (PlatScriptIsEnabled()) {
        PlatScriptPrompt prompt;
        prompt.sTitle = spec.sTitle;
        prompt.sMessage = spec.sMessage;
        for (const PlatFileType& t : spec.aFileTypes)
            prompt.asButtons.push_back(PlatFileTypeFilterText(t));
        prompt.sDefaultName = spec.sDefaultName;
        prompt.sFolder = StartFolder(spec.sStartFolder).toStdString();
        PlatScriptAnswer answer;
        if (!PlatScriptTake(PlatScriptKind::FileDialog, prompt, &answer))
            return false;
        if (answer.fnWhileShown) {
            // The dialog itself, for a test that looks at it.
            QFileDialog* shown = CanShow() ? MakeDialog(spec, PlatDialogParentWidget(spec.pWindow)) : nullptr;
            if (shown != nullptr) {
                // This dialog is shown without exec, so control returns here and the callback can
                // look at it. The events are processed first to let it appear.
                shown->setWindowModality(Qt::NonModal);
                shown->show();
                QCoreApplication::processEvents();
            }
            // Receives null when no dialog can be shown. The dialog is deleted right after the
            // call, so the pointer must not be kept.
            answer.fnWhileShown(shown);
            delete shown;
        }
        if (!answer.bCancel && !answer.asPaths.empty() && !answer.asPaths[0].empty()) {
            const std::string& path = answer.asPaths[0];
            // What the filter hides cannot be chosen.
            if (spec.bSave || !spec.fnFilter || spec.fnFilter(path, false)) {
                r.bAccepted = true;
                r.asPaths.push_back(path);
                if (spec.bSave)
                    PlatSplitPath(path, &r.sFolder, &r.sFileName);
            }
        }
        if (result != nullptr)
            *result = r;
        return true;
    }

    if (!CanShow())
        return false;
    if (PlatNobodyCanSee()) {
        // Nobody will choose: nothing chosen, the caller's cancel.
        PlatTellUnseenAnswer(spec.bSave ? "save dialog" : "open dialog", spec.sTitle, spec.sMessage, "Cancel");
        if (result != nullptr)
            *result = r;
        return true;
    }

    // On the heap: a parent closed under a running dialog would delete it.
    QPointer<QWidget> parent = PlatDialogParentWidget(spec.pWindow);
    QPointer<QFileDialog> dialog = MakeDialog(spec, parent);
    // exec runs a nested event loop in which the parent, and the dialog with it, may be destroyed.
    // The QPointer is then null and the dialog is not read.
    if (dialog->exec() == QDialog::Accepted && !dialog.isNull()) {
        const QStringList files = dialog->selectedFiles();
        if (!files.isEmpty()) {
            r.bAccepted = true;
            r.asPaths.push_back(files.first().toStdString());
            if (spec.bSave)
                PlatSplitPath(r.asPaths[0], &r.sFolder, &r.sFileName);
        }
    }
    // Does nothing when the parent has already deleted the dialog, as the QPointer then yields
    // null.
    delete dialog.data();
    PlatReactivateDialogParent(parent);
    if (result != nullptr)
        *result = r;
    return true;
}
