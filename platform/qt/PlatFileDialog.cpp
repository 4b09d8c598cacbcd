#include "platform/qt/PlatFileDialog.h"

#include "platform/qt/PlatScript.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QThread>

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
        invalidateFilter();
    }

protected:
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
            if (clean == m_sCurrent || m_sCurrent.startsWith(clean.endsWith('/') ? clean : clean + '/'))
                return true;
        }
        return m_fnFilter(path.toStdString(), folder);
    }

private:
    std::function<bool(const std::string&, bool)> m_fnFilter;
    QString m_sCurrent;
};

bool CanShow()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && qobject_cast<QApplication*>(app) != nullptr && QThread::currentThread() == app->thread();
}

void SplitPath(const std::string& path, std::string* folder, std::string* name)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder->clear();
        *name = path;
    } else {
        *folder = slash == 0 ? std::string("/") : path.substr(0, slash);
        *name = path.substr(slash + 1);
    }
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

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
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        std::string path = folder.empty() || folder.back() == '/' ? folder + n : folder + "/" + n;
        const bool isFolder = IsFolder(path);
        if (!spec.fnFilter || spec.fnFilter(path, isFolder))
            out.emplace_back(path, isFolder);
    }
    return out;
}

bool PlatRunFileDialog(const PlatFileDialogSpec& spec, PlatFileDialogResult* result)
{
    PlatFileDialogResult r;

    if (PlatScriptIsEnabled()) {
        PlatScriptPrompt prompt;
        prompt.sTitle = spec.sTitle;
        prompt.sMessage = spec.sMessage;
        prompt.asButtons = spec.asFileTypes;
        prompt.sDefaultName = spec.sDefaultName;
        PlatScriptAnswer answer;
        if (!PlatScriptTake(PlatScriptKind::FileDialog, prompt, &answer))
            return false;
        if (answer.fnWhileShown)
            answer.fnWhileShown(nullptr);
        if (!answer.bCancel && !answer.asPaths.empty() && !answer.asPaths[0].empty()) {
            const std::string& path = answer.asPaths[0];
            // What the filter hides cannot be chosen.
            if (spec.bSave || !spec.fnFilter || spec.fnFilter(path, false)) {
                r.bAccepted = true;
                r.asPaths.push_back(path);
                if (spec.bSave)
                    SplitPath(path, &r.sFolder, &r.sFileName);
            }
        }
        if (result != nullptr)
            *result = r;
        return true;
    }

    if (!CanShow())
        return false;

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowModality(Qt::ApplicationModal);
    const std::string& title = !spec.sTitle.empty() ? spec.sTitle : spec.sClientName;
    if (!title.empty())
        dialog.setWindowTitle(QString::fromUtf8(title.c_str()));
    if (!spec.sMessage.empty())
        dialog.setLabelText(QFileDialog::LookIn, QString::fromUtf8(spec.sMessage.c_str()));
    dialog.setAcceptMode(spec.bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(spec.bSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QString start = spec.sStartFolder.empty() ? QDir::homePath() : QString::fromUtf8(spec.sStartFolder.c_str());
    dialog.setDirectory(start);

    auto* proxy = new ItemFilterProxy(spec.fnFilter);
    dialog.setProxyModel(proxy);  // the dialog owns it
    proxy->SetCurrentFolder(dialog.directory().absolutePath());
    QObject::connect(&dialog, &QFileDialog::directoryEntered,
                     [proxy](const QString& folder) { proxy->SetCurrentFolder(folder); });

    if (!spec.asFileTypes.empty()) {
        // The names only label the popup: the item filter decides what shows.
        QStringList filters;
        for (const std::string& n : spec.asFileTypes)
            filters << QString::fromUtf8(n.c_str()) + QStringLiteral(" (*)");
        dialog.setNameFilters(filters);
        if (spec.iSelectedType >= 0 && spec.iSelectedType < filters.size())
            dialog.selectNameFilter(filters[spec.iSelectedType]);
        if (spec.fnTypeChanged) {
            auto changed = spec.fnTypeChanged;
            QObject::connect(&dialog, &QFileDialog::filterSelected, [filters, changed](const QString& f) {
                changed(static_cast<int32_t>(filters.indexOf(f)));
            });
        }
    }
    if (spec.bSave && !spec.sDefaultName.empty())
        dialog.selectFile(QString::fromUtf8(spec.sDefaultName.c_str()));

    if (dialog.exec() == QDialog::Accepted) {
        const QStringList files = dialog.selectedFiles();
        if (!files.isEmpty()) {
            r.bAccepted = true;
            r.asPaths.push_back(files.first().toStdString());
            if (spec.bSave)
                SplitPath(r.asPaths[0], &r.sFolder, &r.sFileName);
        }
    }
    if (result != nullptr)
        *result = r;
    return true;
}
