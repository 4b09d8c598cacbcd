// Every dialog of the editor in the three colour schemes, each opened the
// way the editor opens it: the preferences, the program information, the
// CC-map value, the progress, the alerts and confirmations, the open and
// save dialogs. Each shows over the library window it belongs to and takes
// the scheme's colours. With TL2_RENDER_DIR set each is written there as a
// PNG (dialog-NAME-SCHEME.png), to be looked at.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/services/CAlert.h"
#include "pages/CGlobalEditCcMapPageLayer.h"
#include "pages/CGlobalMapValueDialog.h"
#include "platform/qt/PlatAlert.h"
#include "platform/qt/PlatDialog.h"
#include "platform/qt/PlatFileDialog.h"
#include "platform/qt/PlatScript.h"
#include "shell/CPreferencesDialog.h"
#include "shell/CProgramInfoDialog.h"
#include "shell/CProgressDialog.h"
#include "shell/DialogPalette.h"
#include "tests/support/LibraryWindowEnv.h"
#include "tests/support/PixelSupport.h"

namespace {

const char* const kSchemeNames[3] = {"red", "black", "white"};

// What a dialog showed: the window it was over, its background and, for a
// file dialog, the names it listed.
struct tagSeen {
    bool bShown = false;
    PlatWindow* pWindow = nullptr;
    uint32_t uBackground = 0;
    std::vector<std::string> asListed;
};

juce::String T(const char* key)
{
    return g_sGlobal.pResource->GetLocalizedString(key);
}

std::string RenderPath(const std::string& name, int32_t scheme)
{
    const char* dir = std::getenv("TL2_RENDER_DIR");
    return dir != nullptr ? std::string(dir) + "/dialog-" + name + "-" + kSchemeNames[scheme] + ".png" : std::string();
}

class DialogSchemesTest : public shelltest::LibraryWindowEnv {
protected:
    void TearDown() override
    {
        PlatClearDialogPalette();
        LibraryWindowEnv::TearDown();
    }

    // Looks at a dialog of ours (PlatDialog), an alert or a file dialog.
    static std::function<void(void*)> LookAtDialog(tagSeen* seen, const std::string& path)
    {
        return [seen, path](void* context) {
            auto* dialog = static_cast<PlatDialog*>(context);
            PlatShownDialogFrame frame;
            ASSERT_TRUE(PlatInspectDialogFrame(dialog, &frame));
            *seen = {true, frame.pWindow, frame.uBackground, {}};
            if (!path.empty()) {
                EXPECT_TRUE(PlatSaveDialogImage(dialog, path));
            }
        };
    }
    static std::function<void(void*)> LookAtAlert(tagSeen* seen, const std::string& path)
    {
        return [seen, path](void* box) {
            PlatShownAlert alert;
            ASSERT_TRUE(PlatInspectShownAlert(box, &alert));
            *seen = {true, alert.pWindow, alert.uBackground, {}};
            if (!path.empty()) {
                EXPECT_TRUE(PlatSaveShownAlertImage(box, path));
            }
        };
    }
    static std::function<void(void*)> LookAtFileDialog(tagSeen* seen, const std::string& path)
    {
        return [seen, path](void* shown) {
            PlatShownFileDialog dialog;
            ASSERT_TRUE(PlatInspectShownFileDialog(shown, &dialog));
            *seen = {true, dialog.pWindow, dialog.uBackground, PlatListShownFileDialog(shown, 3000)};
            if (!path.empty()) {
                EXPECT_TRUE(PlatSaveShownFileDialogImage(shown, path));
            }
        };
    }
    static void PushFileCancel(tagSeen* seen, const std::string& path)
    {
        PlatScriptAnswer answer;
        answer.eKind = PlatScriptKind::FileDialog;
        answer.bCancel = true;
        answer.fnWhileShown = LookAtFileDialog(seen, path);
        PlatScriptPush(answer);
    }
};

TEST_F(DialogSchemesTest, EveryDialogIsOverItsWindowInTheSchemesColours)
{
    struct Case {
        const char* name;
        // Opens the dialog as the editor does, over the window.
        std::function<void(DialogSchemesTest*, CLibraryWindow*, tagSeen*, const std::string&)> open;
    };
    const Case cases[] = {
        {"preferences",
         [](DialogSchemesTest*, CLibraryWindow*, tagSeen* seen, const std::string& path) {
             // Opened by the application, over its frame: the active window.
             CPreferencesDialog dialog;
             PlatScriptPushDialog(CModalDialog::kCommandCancel, LookAtDialog(seen, path));
             dialog.Execute(g_sGlobal.pFrameWindow, nullptr);
         }},
        {"program-information",
         [](DialogSchemesTest*, CLibraryWindow* window, tagSeen* seen, const std::string& path) {
             tagProgramInformation info{};
             std::strcpy(info.szName, "WARMPAD");
             info.bName = info.bCategory = info.bProgrammer = info.bComment = true;
             info.iCategory = 3;
             std::strcpy(info.szProgrammer, "Ada Lindqvist");
             std::strcpy(info.szComment, "Slow strings for the second set");
             CProgramInfoDialog dialog;
             PlatScriptPushDialog(CModalDialog::kCommandCancel, LookAtDialog(seen, path));
             dialog.Execute(window, &info);
         }},
        {"cc-map-value",
         [](DialogSchemesTest*, CLibraryWindow* window, tagSeen* seen, const std::string& path) {
             tagGlobalMapValueBlock block{};
             block.iKind = CGlobalEditCcMapPageLayer::kMapValueKind;
             std::strcpy(block.szTitle, "CC# Map");
             std::strcpy(block.szName, "Timbre 1 Filter 1 Cutoff");
             block.iIndex = 12;
             CGlobalMapValueDialog dialog;
             PlatScriptPushDialog(CModalDialog::kCommandCancel, LookAtDialog(seen, path));
             dialog.Execute(window, &block);
         }},
        {"progress",
         [](DialogSchemesTest*, CLibraryWindow*, tagSeen* seen, const std::string& path) {
             CProgressDialog dialog;
             ASSERT_TRUE(dialog.ShowModalWindow(nullptr, true, nullptr));
             dialog.SetDialogTitle(T("TitleReceiveAll"));
             dialog.SetComment(T("ProgressReceiveAllPrograms"));
             dialog.SetMaxProgress(201);
             dialog.SetProgress(100);
             LookAtDialog(seen, path)(dialog.GetPlatDialog());
             dialog.Destroy();
         }},
        {"confirmation",
         [](DialogSchemesTest*, CLibraryWindow*, tagSeen* seen, const std::string& path) {
             PlatScriptPushAlert(2, LookAtAlert(seen, path));
             CAlert().ShowOkCancelBox(T("TitleInitializeProgram"), T("ConfirmInitializeProgram"), true);
         }},
        {"save-changes",
         [](DialogSchemesTest*, CLibraryWindow*, tagSeen* seen, const std::string& path) {
             PlatScriptPushAlert(2, LookAtAlert(seen, path));
             CAlert().SaveAlert("My Library.tolvane2_all");
         }},
        {"error",
         [](DialogSchemesTest*, CLibraryWindow*, tagSeen* seen, const std::string& path) {
             PlatScriptPushAlert(1, LookAtAlert(seen, path));
             CAlert().ShowMessageBox(T("TitleSaveAllData"), T("FileErrorFileInUse"), true);
         }},
        {"save-kept-copy",
         [](DialogSchemesTest*, CLibraryWindow*, tagSeen* seen, const std::string& path) {
             // A save that wrote into the library part way: its longest box.
             PlatFileFailure failure;
             failure.eProblem = PlatFileProblem::kDiskFull;
             failure.iErrno = ENOSPC;
             failure.sKept = "/home/ada/Sets/Live Set (new content).tolvane2_all";
             PlatScriptPushAlert(1, LookAtAlert(seen, path));
             CFileManager::ShowFileError("SaveAllData", "FileErrorFileOpen", "Live Set.tolvane2_all", failure);
         }},
        {"open-library",
         [](DialogSchemesTest*, CLibraryWindow* window, tagSeen* seen, const std::string& path) {
             PushFileCancel(seen, path);
             g_sGlobal.pFileManager->OpenLoadAllDataDialog(window->GetBankList());
             // Libraries by their first bytes, whatever the case of their
             // extension; the folders to go on from.
             EXPECT_EQ(seen->asListed,
                       (std::vector<std::string>{"Backups", "Encore.TOLVANE2_ALL", "Live Set.tolvane2_all"}));
         }},
        {"save-library",
         [](DialogSchemesTest*, CLibraryWindow* window, tagSeen* seen, const std::string& path) {
             PushFileCancel(seen, path);
             g_sGlobal.pFileManager->OpenSaveAllDataDialog(window->GetBankList());
             // Every library name, to see what a name would replace.
             EXPECT_EQ(seen->asListed, (std::vector<std::string>{"Backups", "Damaged.tolvane2_all",
                                                                 "Encore.TOLVANE2_ALL", "Live Set.tolvane2_all"}));
         }},
    };
    // A folder of the kinds' files, where the library dialogs were last used.
    const auto write = [&](const char* name, const char* bytes) {
        std::FILE* f = std::fopen(Path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(bytes, f);
        std::fclose(f);
    };
    write("Live Set.tolvane2_all", "48200AlD and the rest");
    write("Encore.TOLVANE2_ALL", "48200AlD and the rest");
    write("Damaged.tolvane2_all", "nonsense");
    write("Bass.tolvane2_prog", "48200PgD and the rest");
    write("notes.txt", "48200AlD, said the note");
    ASSERT_EQ(::mkdir(Path("Backups").c_str(), 0700), 0);
    for (int32_t kind : {CFileManager::kKindLoadAllData, CFileManager::kKindSaveAllData})
        std::snprintf(g_sGlobal.aszFileDialogFolder[kind], kFileDialogFolderSize, "%s", m_sDir.c_str());
    for (int32_t scheme = 0; scheme < 3; ++scheme) {
        InstallDialogPalette(scheme);
        CLibraryWindow* window = OpenNew(60, 40);
        Settle();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + kSchemeNames[scheme]);
            tagSeen seen;
            c.open(this, window, &seen, RenderPath(c.name, scheme));
            ASSERT_TRUE(seen.bShown);
            EXPECT_EQ(seen.pWindow, window->GetPlatWindow());
            EXPECT_EQ(seen.uBackground, GetDialogPalette(scheme).uWindow);
            EXPECT_EQ(g_sGlobal.iDialogCount, 0);
        }
        window->Destroy();
        Settle();
    }
}

// The lists the preferences' pop-up menus drop down are in the scheme's
// colours too, not stock light lists over a dark dialog.
TEST_F(DialogSchemesTest, TheListsPopUpMenusDropDownAreInTheSchemesColours)
{
    for (int32_t scheme = 0; scheme < 3; ++scheme) {
        SCOPED_TRACE(kSchemeNames[scheme]);
        InstallDialogPalette(scheme);
        CLibraryWindow* window = OpenNew(60, 40);
        Settle();
        bool opened = false;
        PlatShownPopupList list;
        CPreferencesDialog dialog;
        PlatScriptPushDialog(CModalDialog::kCommandCancel, [&](void* shown) {
            opened =
                PlatOpenDialogPopupList(static_cast<PlatDialog*>(shown), &list, RenderPath("preferences-list", scheme));
        });
        dialog.Execute(g_sGlobal.pFrameWindow, nullptr);
        ASSERT_TRUE(opened);
        const PlatDialogPalette& palette = GetDialogPalette(scheme);
        // The style may lighten the field colour a little for a menu's
        // panel.
        EXPECT_TRUE(pixeltest::SameColour(list.uBackground, palette.uBase, 12)) << std::hex << list.uBackground;
        EXPECT_TRUE(pixeltest::SameColour(list.uText, palette.uText, 12)) << std::hex << list.uText;
        EXPECT_EQ(list.uHighlight, palette.uHighlight) << std::hex << list.uHighlight;
        window->Destroy();
        Settle();
    }
}

}  // namespace
