// Alerts, file dialogs and our dialogs as they show: over the window they
// belong to and centred on it, in the colours handed to the platform, and
// alerts as wide as their text needs (a sentence on one or two lines, not a
// column of a few words).
#include "platform/qt/PlatAlert.h"
#include "platform/qt/PlatDialog.h"
#include "platform/qt/PlatDialogLook.h"
#include "platform/qt/PlatFileDialog.h"
#include "platform/qt/PlatMenu.h"
#include "platform/qt/PlatWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/platform/qt/ScriptedTest.h"
#include "tests/support/PixelSupport.h"

namespace {

class NullClient : public PlatWindowClient {
public:
    int32_t OnPlatWindowEvent(PlatEvent&) override { return kPlatEventNotHandled; }
};

// A palette whose every colour differs, so that a role taken from the
// wrong place shows.
PlatDialogPalette TestPalette()
{
    return {0x202122, 0xE0E1E2, 0x101112, 0x18191A, 0xF0F1F2, 0xA0A1A2, 0x303132, 0xE8E9EA,
            0x702020, 0xFFFFFE, 0x803030, 0xFFFFFD, 0x909192, 0x80B0FF, 0x505152};
}

class DialogLookTest : public plattest::ScriptedTest {
protected:
    void SetUp() override
    {
        ScriptedTest::SetUp();
        m_pWindow = PlatCreateWindow(&m_mClient, 220, 160, 520, 380, 0x1);
        ASSERT_NE(m_pWindow, nullptr);
        PlatSelectWindow(m_pWindow);
    }
    void TearDown() override
    {
        PlatDisposeWindow(m_pWindow);
        PlatClearDialogPalette();
        ScriptedTest::TearDown();
    }
    // The middle of the window's content on the screen.
    void WindowCentre(int32_t* x, int32_t* y)
    {
        int32_t l = 0, t = 0, r = 0, b = 0;
        PlatGetWindowContentBounds(m_pWindow, &l, &t, &r, &b);
        *x = (l + r) / 2;
        *y = (t + b) / 2;
    }

    // A dialog "Look" of 300 x 120 holding one item.
    static PlatDialogSpec LookDialog(PlatDialogItemKind kind, int32_t id, int32_t x, int32_t y, int32_t width,
                                     int32_t height)
    {
        PlatDialogSpec spec;
        spec.sName = "Look";
        spec.sTitle = "Look";
        spec.iWidth = 300;
        spec.iHeight = 120;
        PlatDialogItemSpec item;
        item.eKind = kind;
        item.iId = id;
        item.iX = x;
        item.iY = y;
        item.iWidth = width;
        item.iHeight = height;
        spec.aItems.push_back(item);
        return spec;
    }

    NullClient m_mClient;
    PlatWindow* m_pWindow = nullptr;
};

PlatAlertSpec Alert(const std::string& title, const std::string& message)
{
    PlatAlertSpec spec;
    spec.sTitle = title;
    spec.sMessage = message;
    spec.asButton[0] = "OK";
    spec.asButton[1] = "Cancel";
    spec.iButtonCount = 2;
    spec.bHasCancel = true;
    spec.eIcon = PlatAlertIcon::Caution;
    return spec;
}

// Writes the picture when TL2_RENDER_DIR names a folder.
std::string RenderPath(const std::string& name)
{
    const char* dir = std::getenv("TL2_RENDER_DIR");
    return dir != nullptr ? std::string(dir) + "/" + name + ".png" : std::string();
}

TEST_F(DialogLookTest, AlertsAreOverTheirWindowCentredAndInTheColoursGiven)
{
    PlatSetDialogPalette(TestPalette());
    PlatShownAlert shown;
    PlatScriptPushAlert(1, [&](void* box) { ASSERT_TRUE(PlatInspectShownAlert(box, &shown)); });
    EXPECT_EQ(PlatRunAlert(Alert("Clear the programs?", "Restore brings them back.")), 1);
    EXPECT_EQ(shown.pWindow, m_pWindow) << "no window given: the active one";
    int32_t cx = 0, cy = 0;
    WindowCentre(&cx, &cy);
    EXPECT_NEAR(shown.iX + shown.iWidth / 2, cx, 12);
    EXPECT_NEAR(shown.iY + shown.iHeight / 2, cy, 40);
    EXPECT_EQ(shown.uBackground, TestPalette().uWindow);
    EXPECT_EQ(shown.uText, TestPalette().uWindowText);

    // Without colours handed over: the stock ones.
    PlatClearDialogPalette();
    PlatScriptPushAlert(1, [&](void* box) { ASSERT_TRUE(PlatInspectShownAlert(box, &shown)); });
    PlatRunAlert(Alert("Clear the programs?", "Restore brings them back."));
    EXPECT_NE(shown.uBackground, TestPalette().uWindow);
}

TEST_F(DialogLookTest, AlertTextsTakeAsFewLinesAsASentenceNeeds)
{
    struct Case {
        const char* name;
        std::string title;
        std::string message;
        int maxTextLines;
        int maxMessageLines;
    };
    const Case cases[] = {
        {"short title, one sentence", "Initialize?", "Initialize the selected programs? Restore brings them back.", 1,
         2},
        {"a sentence of 80 characters", "Clear",
         "The selected programs are set to the initial program; Restore brings them back.", 1, 2},
        {"a long explanation", "Open Library",
         "Another window has this library file open. Save under another name, or close that window first. "
         "Nothing was written.",
         1, 3},
        {"only a message", "", "The file could not be written. Your previous file, if any, is unchanged.", 2, 0},
        {"a word", "Error", "Untitled", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatShownAlert shown;
        PlatScriptPushAlert(1, [&](void* box) {
            ASSERT_TRUE(PlatInspectShownAlert(box, &shown));
            const std::string path = RenderPath(std::string("alert-") + c.name);
            if (!path.empty()) {
                EXPECT_TRUE(PlatSaveShownAlertImage(box, path));
            }
        });
        PlatRunAlert(Alert(c.title, c.message));
        ASSERT_GT(shown.iCharWidth, 0);
        EXPECT_GE(shown.iTextLines, 1);
        EXPECT_LE(shown.iTextLines, c.maxTextLines);
        EXPECT_LE(shown.iMessageLines, c.maxMessageLines);
        if (!c.title.empty() && !c.message.empty()) {
            EXPECT_GE(shown.iMessageLines, 1);
        }
        // Never a narrow column, never a band across the screen.
        EXPECT_GE(shown.iWidth, 30 * shown.iCharWidth);
        EXPECT_LE(shown.iWidth, 90 * shown.iCharWidth);
    }
}

TEST_F(DialogLookTest, FileDialogsAreOverTheirWindowWithTheirTypesAndFolder)
{
    PlatSetDialogPalette(TestPalette());
    char folder[] = "/tmp/tl2filelookXXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    PlatFileDialogSpec spec;
    spec.bSave = true;
    spec.sTitle = "Save Library";
    spec.sDefaultName = "Untitled.tolvane2_all";
    spec.aFileTypes = {{"Tolvane 2 Libraries", "tolvane2_all"}, {"All Files", ""}};
    spec.sDefaultExtension = "tolvane2_all";
    spec.sStartFolder = folder;
    PlatShownFileDialog shown;
    PlatScriptAnswer answer;
    answer.eKind = PlatScriptKind::FileDialog;
    answer.bCancel = true;
    answer.fnWhileShown = [&](void* dialog) {
        ASSERT_TRUE(PlatInspectShownFileDialog(dialog, &shown));
        const std::string path = RenderPath("file-dialog-save");
        if (!path.empty()) {
            EXPECT_TRUE(PlatSaveShownFileDialogImage(dialog, path));
        }
    };
    PlatScriptPush(answer);
    PlatFileDialogResult result;
    ASSERT_TRUE(PlatRunFileDialog(spec, &result));
    EXPECT_FALSE(result.bAccepted);
    EXPECT_EQ(shown.pWindow, m_pWindow);
    EXPECT_EQ(shown.asFilters, (std::vector<std::string>{"Tolvane 2 Libraries (*.tolvane2_all)", "All Files (*)"}));
    EXPECT_EQ(shown.sSelectedFilter, "Tolvane 2 Libraries (*.tolvane2_all)");
    EXPECT_EQ(shown.sFolder, folder);
    EXPECT_EQ(shown.sDefaultExtension, "tolvane2_all");
    EXPECT_EQ(shown.uBackground, TestPalette().uWindow);
    // Over the window's middle (the screen may keep it from being centred).
    int32_t cx = 0, cy = 0;
    WindowCentre(&cx, &cy);
    EXPECT_TRUE(shown.iX <= cx && cx <= shown.iX + shown.iWidth) << shown.iX << " " << shown.iWidth;
    EXPECT_TRUE(shown.iY <= cy && cy <= shown.iY + shown.iHeight) << shown.iY << " " << shown.iHeight;

    // A folder that is gone: the home folder.
    ASSERT_EQ(::rmdir(folder), 0);
    PlatScriptPush(answer);
    ASSERT_TRUE(PlatRunFileDialog(spec, &result));
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(shown.sFolder, home);
    const std::vector<PlatScriptPrompt> prompts = PlatScriptPrompts();
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[1].sFolder, home);
    EXPECT_EQ(prompts[1].asButtons, shown.asFilters);
}

TEST_F(DialogLookTest, DialogsAreOverTheirWindowAndGiveItTheActivationBack)
{
    PlatSetDialogPalette(TestPalette());
    PlatDialogSpec spec = LookDialog(PlatDialogItemKind::PushButton, 500, 190, 80, 96, 30);
    spec.aItems[0].uCommand = 500;
    spec.aItems[0].sText = "OK";
    // A second window in front: the dialog still goes over the one named.
    PlatWindow* other = PlatCreateWindow(&m_mClient, 40, 40, 200, 150, 0x1);
    ASSERT_NE(other, nullptr);
    PlatSelectWindow(other);
    PlatDialog* dialog = PlatCreateDialog(spec, m_pWindow, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    PlatShowDialog(dialog, true);
    PlatShownDialogFrame frame;
    ASSERT_TRUE(PlatInspectDialogFrame(dialog, &frame));
    EXPECT_EQ(frame.pWindow, m_pWindow);
    EXPECT_EQ(frame.uBackground, TestPalette().uWindow);
    int32_t cx = 0, cy = 0;
    WindowCentre(&cx, &cy);
    EXPECT_NEAR(frame.iX + frame.iWidth / 2, cx, 12);
    PlatHideDialog(dialog);
    EXPECT_TRUE(PlatIsWindowActive(m_pWindow)) << "the window it was over has the activation again";
    PlatDisposeDialog(dialog);

    // Closing the active window hands the activation to the next one.
    PlatSelectWindow(other);
    PlatDisposeWindow(other);
    EXPECT_TRUE(PlatIsWindowActive(m_pWindow));
}

// The list a pop-up menu drops down is a window of its own, which the style
// gives a stock menu's light colours: it takes the dialog's.
TEST_F(DialogLookTest, PopupMenusDropDownListsInTheColoursGiven)
{
    PlatSetDialogPalette(TestPalette());
    PlatDialogSpec spec = LookDialog(PlatDialogItemKind::PopupButton, 3, 20, 20, 200, 26);
    spec.aItems[0].asEntries = {"Red", "Black", "White"};
    PlatDialog* dialog = PlatCreateDialog(spec, m_pWindow, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    PlatShowDialog(dialog, false);
    PlatShownPopupList list;
    ASSERT_TRUE(PlatOpenDialogPopupList(dialog, &list, RenderPath("popup-list")));
    // The style may lighten the field colour a little for a menu's panel.
    const auto near = [](uint32_t a, uint32_t b) { return pixeltest::SameColour(a, b, 12); };
    EXPECT_TRUE(near(list.uBackground, TestPalette().uBase)) << std::hex << list.uBackground;
    EXPECT_TRUE(near(list.uText, TestPalette().uText)) << std::hex << list.uText;
    EXPECT_EQ(list.uHighlight, TestPalette().uHighlight) << std::hex << list.uHighlight;
    // Opened a second time, it keeps them.
    ASSERT_TRUE(PlatOpenDialogPopupList(dialog, &list, ""));
    EXPECT_EQ(list.uHighlight, TestPalette().uHighlight) << std::hex << list.uHighlight;
    PlatDisposeDialog(dialog);
}

// The menu bar over a page and the menus it opens take the scheme's colours
// too: a light bar over a dark page glares.
TEST_F(DialogLookTest, MenuBarsAndMenusTakeTheColours)
{
    PlatSetDialogPalette(TestPalette());
    PlatMenuBarRef bar = PlatCreateMenuBar("Look");
    PlatMenuRef file = PlatCreateMenu("File");
    ASSERT_TRUE(PlatMenuInsertItem(file, 0, "Open", 0x6F70656E, 0));
    ASSERT_TRUE(PlatMenuBarAppendMenu(bar, file));
    void* widget = PlatCreateMenuBarWidget(bar);
    PlatShownMenuColours shown;
    ASSERT_TRUE(PlatInspectMenuBarColours(widget, &shown));
    EXPECT_EQ(shown.uBar, TestPalette().uWindow);
    EXPECT_EQ(shown.uBarText, TestPalette().uButtonText);
    EXPECT_EQ(shown.uMenu, TestPalette().uWindow);
    EXPECT_EQ(shown.uMenuHighlight, TestPalette().uHighlight);
    PlatDisposeMenuBar(bar);
}

}  // namespace
