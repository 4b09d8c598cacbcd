// The dialogs of the interface file: the base's two ways of running and its
// failures, the preferences (port lists, automatic search, knob mode, colour
// scheme), the program information (single-byte texts only) and the
// progress; each is also rendered to a PNG to be looked at. Where nobody
// can see them they are cancelled at once and store nothing.
#include "shell/CModalDialog.h"
#include "shell/CPreferencesDialog.h"
#include "shell/CProgramInfoDialog.h"
#include "shell/CProgressDialog.h"

#include "data/midi/CMidiManager.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CHfcMidi.h"
#include "framework/services/CTNWResource.h"
#include "pages/CGlobalEditCcMapPageLayer.h"
#include "pages/CGlobalMapValueDialog.h"
#include "platform/midi/PlatMidiLoopback.h"
#include "platform/qt/PlatAlert.h"
#include "platform/qt/PlatDialog.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatScript.h"
#include "shell/AppGlobal.h"
#include "tests/support/CScriptedUi.h"
#include "tests/support/CapturedErrorLines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Two devices are attached to a loopback MIDI system, Keys before Tolvane 2. The port lists start
// with an entry for no port, so the two stand at indexes 1 and 2 in the tests below.
class ModalDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_sGlobal.pResource = &res;
        loopback = PlatMidiLoopback::Create();
        keys = loopback->AttachDevice("Keys");
        tolvane = loopback->AttachDevice("Tolvane 2");
        port = std::make_unique<CHfcMidi>(loopback);
        ASSERT_TRUE(port->Create("TL2SoundEditor"));
        g_sGlobal.pMidi = port.get();
        // The copy is taken before the tests change any setting, and TearDown writes it back
        // whole.
        saved = g_sGlobal;
        std::strcpy(g_sGlobal.szMidiInDevice, "");
        std::strcpy(g_sGlobal.szMidiOutDevice, "");
        g_sGlobal.iDialogCount = 0;
    }

    void TearDown() override
    {
        // Each test has to leave the count of modal dialogs at zero, whichever way its dialogs
        // ended.
        EXPECT_EQ(g_sGlobal.iDialogCount, 0);
        g_sGlobal = saved;
        // The restored copy still holds pointers to the port and the resource of this fixture,
        // which are about to be destroyed, so both are cleared after the copy is written back.
        g_sGlobal.pMidi = nullptr;
        g_sGlobal.pResource = nullptr;
        // A test may have pointed this at one of its local variables, which is gone by now.
        CPreferencesDialog::sm_piControlsKnobMode = nullptr;
    }

    // Where the pictures of the dialogs go.
    static std::string PicturePath(const char* name)
    {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tl2-dialogs";
        // A directory that already exists is no error here, so the tests can share it.
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }

    // The entries are read back one at a time in list order, so a comparison covers their number,
    // text and order.
    std::vector<std::string> ComboTexts(CModalDialog& d, int32_t item)
    {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < d.GetComboCount(item); ++i) {
            char buf[300];
            d.GetComboItem(item, i, buf, sizeof buf);
            texts.emplace_back(buf);
        }
        return texts;
    }

    CScriptedUi ui;
    CTNWResource res;
    std::shared_ptr<PlatMidiLoopback> loopback;
    std::shared_ptr<PlatMidiLoopbackDevice> keys;
    std::shared_ptr<PlatMidiLoopbackDevice> tolvane;
    std::unique_ptr<CHfcMidi> port;
    tagAppGlobal saved{};
};

// A dialog whose names a test sets.
class CNamedDialog : public CModalDialog {
public:
    // Only the pointers are kept, so the texts must outlive the dialog; the tests pass literals or
    // null.
    CNamedDialog(const char* nib, const char* name) : m_pNib(nib), m_pName(name) {}
    const char* MacGetNibName() override { return m_pNib; }
    const char* GetDialogName() override { return m_pName; }
    // OK ends the dialog with 1. Other commands are ignored, so the -1 of the close box comes from
    // the base class.
    void OnEvent(uint32_t command, int32_t, void*) override
    {
        if (IsOk(command))
            Exit(1);
    }

private:
    const char* m_pNib;
    const char* m_pName;
};

}  // namespace

TEST_F(ModalDialogTest, ADialogThatCannotBeMadeReturnsZeroAndSaysWhy)
{
    struct Case {
        const char* nib;
        const char* name;
        const char* error;
    };
    // Each case gets one step further than the one before: no file name, no dialog name, no such
    // file, no such dialog in the file. All return 0, which differs from the 1 of OK and the -1 of
    // a cancelled dialog.
    const Case cases[] = {
        {nullptr, "DialogProgress", "CModalDialog::Execute : Nib file name is not specified."},
        {"main", nullptr, "CModalDialog::Execute : Dialog name is not specified."},
        {"nosuchfile", "DialogProgress", "CModalDialog::Execute : Can not create nib reference."},
        {"main", "DialogNobodyMade", "CModalDialog::Execute : Can not create window from nib."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        CNamedDialog d(c.nib, c.name);
        EXPECT_EQ(d.Execute(nullptr, nullptr), 0);
        EXPECT_EQ(d.GetErrorText(), c.error);
        // A dialog that was never shown must not remain counted as open.
        EXPECT_EQ(g_sGlobal.iDialogCount, 0);
    }
    // ShowModalWindow reports the same failure under its own name and returns false instead of 0.
    CNamedDialog shown("main", "DialogNobodyMade");
    EXPECT_FALSE(shown.ShowModalWindow(nullptr, true, nullptr));
    EXPECT_EQ(shown.GetErrorText(), "CModalDialog::ShowModalWindow : Can not create window from nib.");
}

TEST_F(ModalDialogTest, ExecuteCountsAModalDialogAndTheCloseBoxEndsItWithMinusOne)
{
    CNamedDialog d("main", "DialogMapValue");
    // The -1 shows whether the script ran at all, since the count seen in an open dialog must be
    // 1.
    int32_t countWhileShown = -1;
    // The answer has to be queued before Execute, which returns only when the dialog has ended.
    // The function runs while the dialog is up, and then the given command is carried out: -1 for
    // the close box, 500 for OK, 501 for Cancel.
    PlatScriptPushDialog(-1, [&](void*) { countWhileShown = g_sGlobal.iDialogCount; });
    EXPECT_EQ(d.Execute(nullptr, nullptr), -1);
    EXPECT_EQ(countWhileShown, 1);
    EXPECT_FALSE(d.IsShown());
    // Items of the CC-map value dialog are there for its page.
    PlatScriptPushDialog(500, [&](void*) {
        EXPECT_EQ(d.GetComboCount(1023), 0);
        d.AddComboItem(1023, "Off");
        d.SetItemText(1024, "Knob 1");
        EXPECT_EQ(d.GetItemText(1024).toStdString(), "Knob 1");
        // An item that does not exist acts on nothing.
        d.SetItemText(4711, "nothing");
        EXPECT_EQ(d.GetItemText(4711).toStdString(), "");
        EXPECT_EQ(d.GetComboSelected(4711), -1);
    });
    // The same object is run a second time, so a finished dialog must be able to start again.
    EXPECT_EQ(d.Execute(nullptr, nullptr), 1);
}

TEST_F(ModalDialogTest, PreferencesListThePortsAndKeepASavedPortThatIsNotConnected)
{
    // The input names a port that is not attached, the output one that is. The two lists therefore
    // differ: the input list gains a fourth entry for the missing port, and the output list keeps
    // its three.
    std::strcpy(g_sGlobal.szMidiInDevice, "Gone - MIDI Out");
    std::strcpy(g_sGlobal.szMidiOutDevice, tolvane->GetDestinationName().c_str());
    g_sGlobal.bMidiDeviceAutoScan = false;
    g_sGlobal.iKnobMode = 1;
    g_sGlobal.iBackgroundColour = 2;
    g_sGlobal.bReceiveOnStartup = true;
    CPreferencesDialog d;
    PlatScriptPushDialog(500, [&](void* context) {
        EXPECT_EQ(ComboTexts(d, 2000),
                  (std::vector<std::string>{"Not use MIDI IN device", keys->GetSourceName(), tolvane->GetSourceName(),
                                            "Gone - MIDI Out (Not Connected)"}));
        // Index 3 is the added entry, so a missing port stays selected instead of falling back to
        // no port.
        EXPECT_EQ(d.GetComboSelected(2000), 3);
        EXPECT_EQ(ComboTexts(d, 2001).size(), 3u);
        EXPECT_EQ(d.GetComboSelected(2001), 2);
        EXPECT_EQ(ComboTexts(d, 2003), (std::vector<std::string>{"Circular", "Relative Circular", "Linear"}));
        EXPECT_EQ(d.GetComboSelected(2003), 1);
        EXPECT_EQ(ComboTexts(d, 2005), (std::vector<std::string>{"Red", "Black", "White"}));
        EXPECT_EQ(d.GetComboSelected(2005), 2);
        EXPECT_TRUE(d.GetItemCheck(2004));
        EXPECT_FALSE(d.GetItemCheck(2002));
        // The lists can be used because the automatic search is off.
        EXPECT_TRUE(d.GetItemEnable(2000));
        uint32_t sig = 0;
        int32_t id = 0;
        // The focus starts on the list of input ports, the item with number 2000.
        EXPECT_TRUE(d.GetFocus(&sig, &id));
        EXPECT_EQ(id, 2000);
        EXPECT_EQ(sig, CModalDialog::kSignature);
        EXPECT_TRUE(PlatSaveDialogImage(static_cast<PlatDialog*>(context), PicturePath("preferences.png")));
        // The output: no port.
        d.SetComboSelected(2001, 0);
    });
    EXPECT_EQ(d.Execute(nullptr, nullptr), 1);
    // The mark "(Not Connected)" belongs to the list only; the name is stored without it, so the
    // port is recognised when it returns.
    EXPECT_STREQ(g_sGlobal.szMidiInDevice, "Gone - MIDI Out");
    // Entry 0 stands for no port and is stored as an empty name.
    EXPECT_STREQ(g_sGlobal.szMidiOutDevice, "");
    EXPECT_EQ(g_sGlobal.iKnobMode, 1);
    // The colour scheme was not changed, so no message box appears and the test queues no answer
    // for one.
    EXPECT_EQ(g_sGlobal.iBackgroundColour, 2);
}

// A port whose name is not UTF-8 (ALSA names are bytes): the list shows it,
// the saved name selects it, and OK saves it under its own bytes, so that
// the next start still finds it.
TEST_F(ModalDialogTest, APortNamedInBytesThatAreNotUtf8IsSelectedAndSavedByItsBytes)
{
    // Neither byte is complete UTF-8: E9 would need continuation bytes but a blank follows, and F0
    // is a lead byte at the very end. A conversion to text and back that replaced them would lose
    // the name.
    const auto odd = loopback->AttachDevice("Synth\xE9 2\xF0");
    std::strcpy(g_sGlobal.szMidiInDevice, odd->GetSourceName().c_str());
    std::strcpy(g_sGlobal.szMidiOutDevice, "");
    g_sGlobal.bMidiDeviceAutoScan = false;
    CPreferencesDialog d;
    PlatScriptPushDialog(500, [&](void* context) {
        EXPECT_EQ(ComboTexts(d, 2000), (std::vector<std::string>{"Not use MIDI IN device", keys->GetSourceName(),
                                                                 tolvane->GetSourceName(), odd->GetSourceName()}));
        // The odd device was attached last, so it stands at index 3 in both lists.
        EXPECT_EQ(d.GetComboSelected(2000), 3);
        EXPECT_TRUE(PlatSaveDialogImage(static_cast<PlatDialog*>(context), PicturePath("preferences-odd-port.png")));
        // The output: the same device.
        d.SetComboSelected(2001, 3);
    });
    EXPECT_EQ(d.Execute(nullptr, nullptr), 1);
    EXPECT_EQ(std::string(g_sGlobal.szMidiInDevice), odd->GetSourceName());
    EXPECT_EQ(std::string(g_sGlobal.szMidiOutDevice), odd->GetDestinationName());
}

TEST_F(ModalDialogTest, PreferencesWithTheSearchOnDisableThePortListsUntilItIsCleared)
{
    g_sGlobal.bMidiDeviceAutoScan = true;
    g_sGlobal.iBackgroundColour = 0;
    // The dialog is given a second place for the knob mode. It shows 2 at first, and OK must store
    // the new mode here as well as in g_sGlobal, so both end at 0.
    int32_t controlsKnobMode = 2;
    CPreferencesDialog::sm_piControlsKnobMode = &controlsKnobMode;
    CPreferencesDialog d;
    // The function runs before item 2002, the search box, is pressed, so it still sees the port
    // lists disabled. The press clears the box, and the next function, in the same run of the
    // dialog, finds the lists enabled.
    PlatScriptPushDialog(2002, [&](void*) {
        EXPECT_FALSE(d.GetItemEnable(2000));
        EXPECT_FALSE(d.GetItemEnable(2001));
        EXPECT_EQ(d.GetComboSelected(2003), 2);
    });
    PlatScriptPushDialog(500, [&](void*) {
        EXPECT_TRUE(d.GetItemEnable(2000));
        EXPECT_TRUE(d.GetItemEnable(2001));
        // Entry 2 is Tolvane 2. The knob mode goes from 2 to 0 and the colour scheme from 0 to 1,
        // and that last change is what brings up the message box.
        d.SetComboSelected(2000, 2);
        d.SetComboSelected(2003, 0);
        d.SetComboSelected(2005, 1);
    });
    // The new colour scheme waits for the next start.
    PlatScriptPushAlert(1);
    EXPECT_EQ(d.Execute(nullptr, nullptr), 1);
    // The message box came after the dialog, so it is the last prompt on record.
    const PlatScriptPrompt box = PlatScriptPrompts().back();
    EXPECT_EQ(box.sTitle, res.GetLocalizedString("BackgroundColourTitle").toStdString());
    EXPECT_EQ(box.sMessage, res.GetLocalizedString("BackgroundColourMessage").toStdString());
    EXPECT_EQ(box.iIcon, int32_t(PlatAlertIcon::Caution));
    EXPECT_FALSE(g_sGlobal.bMidiDeviceAutoScan);
    EXPECT_EQ(std::string(g_sGlobal.szMidiInDevice), tolvane->GetSourceName());
    EXPECT_EQ(g_sGlobal.iKnobMode, 0);
    EXPECT_EQ(controlsKnobMode, 0);
    EXPECT_EQ(g_sGlobal.iBackgroundColour, 1);

    // Cancel stores nothing.
    PlatScriptPushDialog(501, [&](void*) { d.SetComboSelected(2003, 2); });
    // The list was set to 2 before Cancel, yet the stored mode must still be 0.
    EXPECT_EQ(d.Execute(nullptr, nullptr), -1);
    EXPECT_EQ(g_sGlobal.iKnobMode, 0);
}

TEST_F(ModalDialogTest, ProgramInformationTakesSingleByteTextsOnly)
{
    ParamFuncInitialize();
    struct Case {
        const char* name;
        bool several;         // the record's flags clear
        const char* newName;  // typed into the name field
        int32_t result;
        const char* storedName;
    };
    // The bytes C3 A9 are one accented letter in UTF-8. The dialog refuses that name with result 2
    // and leaves the record alone, so the old name "Bright" is expected back.
    const Case cases[] = {
        {"one program", false, "Warm Pad", 1, "Warm Pad"},
        {"an accented letter", false, "Caf\xC3\xA9", 2, "Bright"},
        {"several programs", true, "Lead", 1, "Lead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagProgramInformation info{};
        std::strcpy(info.szName, "Bright");
        std::strcpy(info.szProgrammer, "Ada");
        std::strcpy(info.szComment, "for the choir");
        info.iCategory = 5;
        // A set flag means that the field holds for the record being edited. With several programs
        // all four are clear.
        info.bName = info.bCategory = info.bProgrammer = info.bComment = !c.several;
        CProgramInfoDialog d;
        PlatScriptPushDialog(500, [&](void* context) {
            EXPECT_EQ(d.GetComboCount(1021), 16);
            // With the flags clear the fields open empty and the category at 0, although the
            // record holds "Bright", "Ada" and 5.
            EXPECT_EQ(d.GetItemText(1020).toStdString(), c.several ? "" : "Bright");
            EXPECT_EQ(d.GetItemText(1017).toStdString(), c.several ? "" : "Ada");
            EXPECT_EQ(d.GetComboSelected(1021), c.several ? 0 : 5);
            uint32_t sig = 0;
            int32_t id = 0;
            EXPECT_TRUE(d.GetFocus(&sig, &id));
            EXPECT_EQ(id, 1020);
            if (!c.several) {
                EXPECT_TRUE(PlatSaveDialogImage(static_cast<PlatDialog*>(context), PicturePath("programinfo.png")));
            }
            d.SetItemText(1020, c.newName);
            // The 39 characters are too many for the field: 24 are stored, the last of them the
            // blank after "name".
            d.SetItemText(1017, "A programmer whose name is far too long");
            d.SetComboSelected(1021, 3);
        });
        EXPECT_EQ(d.Execute(nullptr, &info), c.result);
        EXPECT_STREQ(info.szName, c.storedName);
        if (c.result == 1) {
            EXPECT_STREQ(info.szProgrammer, "A programmer whose name ");
            EXPECT_EQ(info.iCategory, 3);
            // OK sets all four flags, also where they were clear before, so every field now counts
            // as given.
            EXPECT_TRUE(info.bName && info.bCategory && info.bProgrammer && info.bComment);
        } else {
            // A refused name stops the whole record: the programmer and the category typed along
            // with it are not stored either.
            EXPECT_STREQ(info.szProgrammer, "Ada");
            EXPECT_EQ(info.iCategory, 5);
        }
    }
    CProgramInfoDialog d;
    tagProgramInformation info{};
    PlatScriptPushDialog(501);
    EXPECT_EQ(d.Execute(nullptr, &info), -1);
    ParamFuncUninitialize();
}

// Where nobody can see them and no script answers, the dialogs that wait
// for an answer are cancelled at once: nothing they show is stored.
TEST_F(ModalDialogTest, WhereNobodyCanSeeThemTheDialogsAreCancelledAndStoreNothing)
{
    ParamFuncInitialize();
    // Without the script nothing answers the dialogs. The switch outlives this test, so it is
    // turned on again at the end.
    PlatScriptSetEnabled(false);
    std::strcpy(g_sGlobal.szMidiInDevice, "Gone - MIDI Out");
    g_sGlobal.iKnobMode = 2;
    g_sGlobal.iBackgroundColour = 1;
    // The copy is taken after the settings above, so it holds exactly what the dialogs must leave
    // unchanged.
    const tagAppGlobal before = g_sGlobal;
    // Several programs at once: an OK would give them all the empty name.
    tagProgramInformation info{};
    std::strcpy(info.szName, "Bright");
    const tagProgramInformation infoBefore = info;
    CPreferencesDialog preferences;
    CProgramInfoDialog programInfo;
    // The map value dialog works on a block handed in by its caller; the index 7 must come through
    // untouched.
    tagGlobalMapValueBlock block{};
    block.iKind = 2;
    block.iIndex = 7;
    CGlobalMapValueDialog mapValue;
    struct Case {
        const char* what;
        CModalDialog* dialog;
        void* userData;
    };
    const Case cases[] = {
        {"preferences", &preferences, nullptr},
        {"program information", &programInfo, &info},
        {"map value", &mapValue, &block},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Capturing starts anew for each dialog, before it runs, so that the message is looked for
        // in the lines of that dialog.
        CaptureErrorLines();
        EXPECT_EQ(c.dialog->Execute(nullptr, c.userData), -1);
        const std::string said = CapturedErrorLines();
        // Only the start of the message is compared, because the name that follows the quote
        // differs from dialog to dialog.
        EXPECT_NE(said.find("Nobody can see the dialog \""), std::string::npos) << said;
        EXPECT_FALSE(c.dialog->IsShown());
        EXPECT_EQ(g_sGlobal.iDialogCount, 0);
    }
    EXPECT_STREQ(g_sGlobal.szMidiInDevice, before.szMidiInDevice);
    EXPECT_EQ(g_sGlobal.iKnobMode, before.iKnobMode);
    EXPECT_EQ(g_sGlobal.iBackgroundColour, before.iBackgroundColour);
    // The record is compared byte for byte, which covers the name, the category and the flags
    // together.
    EXPECT_EQ(std::memcmp(&info, &infoBefore, sizeof info), 0);
    EXPECT_EQ(block.iIndex, 7);
    PlatScriptSetEnabled(true);
    ParamFuncUninitialize();
}

TEST_F(ModalDialogTest, ProgressShowsIntegerPercentAndStaysUpUntilItsOwnerClosesIt)
{
    // The manager is declared before the dialog that receives it, so it is destroyed after it.
    CMidiManager manager(port.get());
    CProgressDialog d;
    ASSERT_TRUE(d.ShowModalWindow(nullptr, true, &manager));
    EXPECT_TRUE(PlatIsDialogModal(d.GetPlatDialog()));
    struct Case {
        int32_t maximum, progress, percent;
    };
    // The percentage is cut, not rounded: 100 of 201 is 49.75 and shows as 49. A maximum of 0 is
    // taken as 1, which avoids a division by zero and makes a progress of 1 the full 100.
    const Case cases[] = {{201, 100, 49}, {200, 200, 100}, {1, 0, 0}, {0, 1, 100}, {201, 201, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maximum) + " " + std::to_string(c.progress));
        d.SetMaxProgress(c.maximum);
        d.SetProgress(c.progress);
        EXPECT_EQ(d.GetItemValue(9001), c.percent);
        EXPECT_EQ(d.GetMaxProgress(), c.maximum < 1 ? 1 : c.maximum);
    }
    // The last case left the bar at 100, so it is set back to 49 for the text and the picture.
    d.SetMaxProgress(201);
    d.SetProgress(100);
    EXPECT_EQ(d.GetItemText(9001).toStdString(), "49%");
    d.SetDialogTitle(res.GetLocalizedString("TitleReceiveAll"));
    d.SetComment(res.GetLocalizedString("ProgressReceiveAllPrograms"));
    EXPECT_EQ(d.GetItemText(9002).toStdString(), res.GetLocalizedString("ProgressReceiveAllPrograms").toStdString());
    EXPECT_TRUE(PlatSaveDialogImage(d.GetPlatDialog(), PicturePath("progress.png")));

    // Cancel and the close box leave the dialog up: its owner closes it.
    PlatPressDialogItem(d.GetPlatDialog(), 9000);
    PlatRequestDialogClose(d.GetPlatDialog());
    EXPECT_TRUE(d.IsShown());
    // ShowModalWindow returned while the dialog was still up, so its end is an explicit call by
    // whoever opened it.
    d.Destroy();
    EXPECT_FALSE(d.IsShown());
}
