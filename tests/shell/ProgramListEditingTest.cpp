// The program list's selection and commands: presses with Shift and
// Command, the auto dump of a newly chosen program, the keys, the category
// hold, the information dialog (renaming), clear and restore, the
// right-click menu, the report, and the transfers of programs to and from
// the emulated instrument over the loopback.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "data/params/CX8830ProgramAccessor.h"
#include "data/params/X8830Record.h"
#include "platform/qt/PlatDialog.h"
#include "shell/CModalDialog.h"
#include "shell/CProgramInfoDialog.h"
#include "tests/support/ProgramListEnv.h"
#include "tests/support/ShellTestWindows.h"

using namespace shelltest;

namespace {

using Bytes = std::vector<uint8_t>;

// These are bits of the modifiers argument that the list's mouse handlers take; 0 is a plain
// press.
constexpr int kShift = 1;
constexpr int kCommand = 2;
constexpr int kControl = 8;

class ProgramListEditingTest : public ProgramListEnv {
protected:
    // Returns a copy of the record's bytes, so a snapshot taken before a command does not follow
    // later changes to the program.
    static Bytes Record(CProgram* p) { return Bytes(p->GetDataPtr(), p->GetDataPtr() + CProgram::kRecordSize); }
    // A program of the instrument: its pattern with a readable name.
    static Bytes Named(int k, const char* name)
    {
        // The first 8 bytes are blanked before the name goes in, so a shorter one is padded with
        // spaces and no pattern bytes remain behind it. The name is copied without its terminator
        // and must have at most 8 characters; a longer one would overwrite the bytes after the
        // field. "NUMBER33" fills it exactly.
        Bytes record = CEmulatedInstrument::MakeProgramPattern(k);
        std::memset(record.data(), ' ', 8);
        std::memcpy(record.data(), name, std::strlen(name));
        return record;
    }
    // The category hold of mode `mode` taken as a library's stored list
    // information would give it.
    void Hold(int mode)
    {
        // The mode is stored in the bank list first, because ValueInitialize is what makes the
        // list take it up. Programs must have their final programmer names before this call.
        m_pWindow->GetBankList()->SetListInformation(CBankList::kListCategoryHoldMode, mode);
        m_pList->ValueInitialize();
    }
};

}  // namespace

TEST_F(ProgramListEditingTest, ShiftAddsTheRunFromTheFirstSelectedAndCommandTogglesOnRelease)
{
    struct Case {
        const char* name;
        std::vector<int> before;
        int clicked;
        int modifiers;
        std::vector<int> after;
    };
    // A Shift run goes from the lowest selected index to the cell clicked, in either direction,
    // and adds to what is selected. With {3, 30} and a click on 6 the run is 3 to 6, and 30 stays.
    // An empty selection counts as starting at index 0.
    const Case cases[] = {
        {"shift below the first", {3}, 10, kShift, {3, 4, 5, 6, 7, 8, 9, 10}},
        {"shift above the first", {15}, 10, kShift, {10, 11, 12, 13, 14, 15}},
        {"the earlier selection stays", {3, 30}, 6, kShift, {3, 4, 5, 6, 30}},
        {"shift with nothing selected runs from 001", {}, 2, kShift, {0, 1, 2}},
        {"command adds", {3}, 7, kCommand, {3, 7}},
        {"command removes", {3, 7}, 3, kCommand, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.before);
        int x = 0;
        int y = 0;
        CellPoint(c.clicked, &x, &y);
        m_pList->OnHfcMouseLButtonDown(nullptr, x, y, c.modifiers);
        // Command changes nothing until the release.
        if (c.modifiers == kCommand) {
            EXPECT_EQ(Selection(), c.before);
        }
        m_pList->OnHfcMouseLButtonUp(nullptr, x, y, c.modifiers);
        EXPECT_EQ(Selection(), c.after);
        // No press may be left pending, or it would carry over into the next case, which uses the
        // same list.
        EXPECT_EQ(m_pList->GetClickState(), 0);
        EXPECT_EQ(m_pList->GetPressIndex(), -1);
    }
    // Neither sends anything to the instrument.
    EXPECT_EQ(Dumps(), 0);
}

TEST_F(ProgramListEditingTest, APlainClickChoosesOnReleaseAndSendsANewChoiceOnceWhenAutoDumpIsOn)
{
    // `dumps` is the number of programs the case itself sends, not a running total.
    struct Case {
        const char* name;
        std::vector<int> before;
        int clicked;
        bool autoDump;
        int dumps;
    };
    const Case cases[] = {
        {"the only selected program", {0}, 0, true, 0},
        {"another program", {0}, 5, true, 1},
        {"one of several selected", {2, 3, 4}, 3, true, 1},
        {"auto dump off", {0}, 7, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.before);
        g_sGlobal.bAutoDumpEnabled = c.autoDump;
        // The count runs on over the cases, so the test compares differences from here.
        const int dumpsBefore = Dumps();
        int x = 0;
        int y = 0;
        CellPoint(c.clicked, &x, &y);
        m_pList->OnHfcMouseLButtonDown(nullptr, x, y, 0);
        // Nothing goes out on the press; several selected stay until the
        // release.
        EXPECT_EQ(Dumps(), dumpsBefore);
        // With several selected, the press cannot yet tell what the click will become, so the
        // selection is checked between press and release. A single selection is not checked at
        // this point.
        if (c.before.size() > 1) {
            EXPECT_EQ(Selection(), c.before);
        }
        m_pList->OnHfcMouseLButtonUp(nullptr, x, y, 0);
        EXPECT_EQ(Selection(), std::vector<int>{c.clicked});
        EXPECT_EQ(Dumps() - dumpsBefore, c.dumps);
        // A sent program must also be recorded as the host's current one, by index and by library,
        // and must have arrived in the instrument's edit buffer byte for byte.
        if (c.dumps > 0) {
            EXPECT_EQ(m_pHost->iCurrentIndex, c.clicked);
            EXPECT_EQ(m_pHost->iCurrentWindow, m_pWindow->GetLibraryId());
            // The instrument takes in the dump on its own time, so its edit buffer is read after
            // it has gone idle.
            ASSERT_TRUE(m_pRig->emu.WaitUntilIdle(2000));
            EXPECT_EQ(m_pRig->emu.GetProgram(CEmulatedInstrument::kTargetEditBuffer), Record(Program(c.clicked)));
        }
    }
}

TEST_F(ProgramListEditingTest, ThePressThroughTheWindowSelectsAndAPageButtonTurnsThePage)
{
    // Window points: the list lies 37 below the window's top.
    int x = 0;
    int y = 0;
    CellPoint(12, &x, &y);
    // CellPoint gives points relative to the list, while the simulated mouse works in window
    // coordinates, hence the 37 added to y here and below.
    PlatSimulateMouse(m_pWindow->GetPlatWindow(), 1, 1, x, y + 37, 0);
    PlatSimulateMouse(m_pWindow->GetPlatWindow(), 2, 1, x, y + 37, 0);
    Deliver();
    EXPECT_EQ(Selection(), std::vector<int>{12});
    // Page C's button, then a press off every cell changes no selection.
    PlatSimulateMouse(m_pWindow->GetPlatWindow(), 1, 1, 580 + 76 * 2 + 30, 115 + 37, 0);
    // The page buttons lie 76 apart from x 580, so 580 + 152 + 30 = 762 falls on the third one,
    // which is page index 2.
    PlatSimulateMouse(m_pWindow->GetPlatWindow(), 2, 1, 580 + 76 * 2 + 30, 115 + 37, 0);
    Deliver();
    EXPECT_EQ(m_pList->GetBankPage(), 2);
    EXPECT_EQ(Selection(), std::vector<int>{12});
    CellPoint(85, &x, &y);
    // A page holds 40 programs, so index 85 lies on page 2 (80 to 119), the one just turned to.
    ClickCell(85);
    EXPECT_EQ(Selection(), std::vector<int>{85});
}

TEST_F(ProgramListEditingTest, ViewModeTwosRightHalfHoldsNoProgramToPress)
{
    m_pList->ChangeViewMode(CProgramListLayer::kViewModeNames, true);
    // Columns 5 to 9 would be programs 200 to 399.
    const int points[][2] = {{23 + 96 * 5 + 10, 140}, {23 + 96 * 9 + 50, 600}, {23 + 96 * 7, 300}};
    // Columns are 96 wide from x 23, and rows are 12 high from y 131. The first point, x 513 and y
    // 140, is column 5, row 0, which would give 5 * 40 + 0 = 200, one past the last program.
    for (const auto& p : points) {
        SCOPED_TRACE(std::to_string(p[0]) + "," + std::to_string(p[1]));
        EXPECT_EQ(m_pList->PointToIndex(p[0], p[1]), -1);
        m_pList->OnHfcMouseLButtonDown(nullptr, p[0], p[1], 0);
        m_pList->OnHfcMouseLButtonUp(nullptr, p[0], p[1], 0);
        // Program 0 was selected before the presses, so a press that hits no program must neither
        // move nor empty the selection.
        EXPECT_EQ(Selection(), std::vector<int>{0});
    }
    // The last program of the left half is there.
    EXPECT_EQ(m_pList->PointToIndex(23 + 96 * 4 + 10, 131 + 12 * 39 + 6), 199);
    // The point just checked is column 4, row 39: x 23 + 384 + 10 = 417 and y 131 + 468 + 6 = 605,
    // so the index is 4 * 40 + 39 = 199.
    ClickCell(199);
    EXPECT_EQ(Selection(), std::vector<int>{199});
}

TEST_F(ProgramListEditingTest, TheArrowsMoveTheSelectionWithinTheListAndTurnThePage)
{
    struct Case {
        int from;
        int key;
        int to;
        int page;
    };
    // Keys 37 to 40 are left, up, right and down. Up and down step by 1, left and right by a page
    // of 40, and a step that would leave 0 to 199 is dropped whole, not cut short: 170 + 40 = 210
    // stays at 170, while 159 + 40 = 199 moves. The page is the new index divided by 40.
    const Case cases[] = {
        {170, 39, 170, 4}, {199, 40, 199, 4}, {0, 38, 0, 0},  {39, 37, 39, 0},   {39, 40, 40, 1},
        {40, 38, 39, 0},   {45, 37, 5, 0},    {5, 39, 45, 1}, {159, 39, 199, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        m_pList->SelectCell(c.from, 0);
        m_pList->ChangeViewMode(0, true);
        // The count is taken after SelectCell, so that the difference below covers the key alone.
        const int dumps = Dumps();
        Key(c.key);
        EXPECT_EQ(Selection(), std::vector<int>{c.to});
        EXPECT_EQ(m_pList->GetBankPage(), c.page);
        // A move sends the new program; staying sends nothing.
        EXPECT_EQ(Dumps() - dumps, c.to != c.from ? 1 : 0);
        // The page shown is drawn at once.
        for (int i = c.page * 40; i < c.page * 40 + 40; ++i)
            ASSERT_FALSE(m_pList->GetCellFlag(i) & CProgramListLayer::kCellDirty) << i;
    }
}

TEST_F(ProgramListEditingTest, UnderACategoryHoldTheKeysAndClicksKeepToTheHeldPrograms)
{
    // Programmers: "AA" on every third program, "BB" elsewhere.
    for (int i = 0; i < 200; ++i)
        Program(i)->SetProgrammerName(i % 3 == 0 ? "AA" : "BB");
    // The names are set before this call, because the hold marks cells by them. Program 0 is
    // selected and has "AA", so the held programs are the multiples of 3.
    Hold(CProgramListLayer::kHoldProgrammer);
    ASSERT_EQ(Selection(), std::vector<int>{0});
    EXPECT_TRUE(m_pList->GetCellFlag(3) & CProgramListLayer::kCellCategoryHold);
    EXPECT_FALSE(m_pList->GetCellFlag(4) & CProgramListLayer::kCellCategoryHold);
    struct Case {
        int from;
        int key;
        int to;
    };
    // Down and up go to the nearest held program; left and right do nothing.
    const Case cases[] = {{0, 40, 3}, {3, 40, 6}, {6, 38, 3}, {0, 38, 0}, {198, 40, 198}, {3, 39, 3}, {3, 37, 3}};
    // The search goes past programs that are not held: down from 0 skips 1 and 2 and lands on 3.
    // From 198 the next multiple of 3 would be 201, beyond the list, so the selection stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        m_pList->SelectCell(c.from, 0);
        Key(c.key);
        EXPECT_EQ(Selection(), std::vector<int>{c.to});
    }
    // Shift and Command take only held programs.
    m_pList->SelectCell(0, 0);
    // Cell 7 is not held, yet it still ends the run: of 0 to 7 the held ones 0, 3 and 6 are taken.
    ClickCell(7, kShift);
    EXPECT_EQ(Selection(), (std::vector<int>{0, 3, 6}));
    // 8 is not a multiple of 3, so toggling it changes nothing, whereas 9 below is added.
    ClickCell(8, kCommand);
    EXPECT_EQ(Selection(), (std::vector<int>{0, 3, 6}));
    ClickCell(9, kCommand);
    EXPECT_EQ(Selection(), (std::vector<int>{0, 3, 6, 9}));
}

TEST_F(ProgramListEditingTest, ReturnOpensTheEditorOfTheFirstSelectedAndDoubleClickOfTheCellPressed)
{
    // The lambda given to the factory captures nothing, so what it records goes into static
    // locals. Statics outlive one run of the test, so both are reset before use.
    static int s_iMade;
    static int s_iProgram;
    s_iMade = 0;
    s_iProgram = -1;
    tagLibraryPageFactory factory{};
    factory.pfnCreateProgramEditWindow = [](const char*, int, int, const tagWindowParam& param,
                                            int program) -> CBaseWindow* {
        ++s_iMade;
        s_iProgram = program;
        tagTestWindowSetup spec;
        spec.iProgram = program;
        auto* editor = new CTestWindow;
        EXPECT_TRUE(editor->Create("Edit", 30, 30, param, spec));
        return editor;
    };
    SetLibraryPageFactory(&factory);
    m_pList->ClearSelectedFlag();
    // 13 is Return. With nothing selected there is no first program, and the factory must not be
    // called.
    Key(13);
    EXPECT_EQ(s_iMade, 0);
    Select({4, 9});
    Key(13);
    EXPECT_EQ(s_iMade, 1);
    EXPECT_EQ(s_iProgram, 4);
    EXPECT_NE(m_pList->GetEditWindow(4), nullptr);
    int x = 0;
    int y = 0;
    CellPoint(22, &x, &y);
    // The double click goes by the cell under the point, not by the selection, which is still {4,
    // 9} from before, and it then leaves that cell alone selected.
    m_pList->OnHfcMouseLButtonDoubleClick(nullptr, x, y, 0);
    EXPECT_EQ(s_iProgram, 22);
    EXPECT_EQ(Selection(), std::vector<int>{22});
    // Off the cells nothing opens.
    m_pList->OnHfcMouseLButtonDoubleClick(nullptr, 700, 60, 0);
    // One editor came from Return and one from the double click; the last double click added none.
    EXPECT_EQ(s_iMade, 2);
    // Clearing a program closes its editor.
    m_pList->SelectCell(4, 0);
    // The answer is queued before the key, because the question comes up and is answered inside
    // the key's handling. 1 answers OK and 2 Cancel throughout these tests.
    PlatScriptPushAlert(1);
    Key(46);
    EXPECT_EQ(m_pList->GetEditWindow(4), nullptr);
    // The other editor stays, so the closing goes by program and does not sweep up all editors.
    EXPECT_NE(m_pList->GetEditWindow(22), nullptr);
}

TEST_F(ProgramListEditingTest, DeleteAsksClearsTheSelectedAndRestoreBringsThemBack)
{
    // With nothing selected Delete asks, clears nothing, and OK forgets
    // the program on the instrument.
    g_sGlobal.sCurrent = tagCurrentProgramInfo{1, m_pWindow->GetLibraryId(), 0, m_pWindow->GetBankList()};
    // The current program is held twice, as a library id with an index and as a pointer. Both are
    // set to program 0 so that the checks below can see both being dropped.
    g_sGlobal.pCurrentProgram = Program(0);
    m_pList->ClearSelectedFlag();
    PlatScriptPushAlert(1);
    Key(46);
    ASSERT_EQ(Prompts(PlatScriptKind::Alert).size(), 1u);
    EXPECT_EQ(Prompts(PlatScriptKind::Alert)[0].sTitle, Text("TitleInitializeProgram"));
    EXPECT_EQ(Prompts(PlatScriptKind::Alert)[0].sMessage, Text("ConfirmInitializeProgram"));
    EXPECT_FALSE(Text("ConfirmInitializeProgram").empty());
    // The whole list is compared, since an empty selection must not be taken as program 0 or as
    // everything.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(Name(i), NameOf(i)) << i;
    EXPECT_EQ(g_sGlobal.sCurrent.bSet, 0);
    EXPECT_EQ(g_sGlobal.pCurrentProgram, nullptr);
    EXPECT_FALSE(m_pWindow->GetModified());

    // Cancel keeps the programs.
    Select({5, 6});
    PlatScriptPushAlert(2);
    Key(46);
    EXPECT_EQ(Name(5), NameOf(5));
    // OK clears both, marks them and the library; the backups stay.
    PlatScriptPushAlert(1);
    Key(46);
    EXPECT_TRUE(Program(5)->IsInitData());
    EXPECT_TRUE(Program(6)->IsInitData());
    EXPECT_EQ(Name(7), NameOf(7));
    EXPECT_TRUE(m_pWindow->GetModified());

    // Restore asks, then both come back with messages 7 and 2 each; two
    // programs restored send no auto dump.
    const int dumps = Dumps();
    PlatScriptPushAlert(2);
    m_pWindow->OnCommandEditRestore();
    // The Cancel answer left the program cleared, so the restore that follows starts from cleared
    // data.
    EXPECT_TRUE(Program(5)->IsInitData());
    PlatScriptPushAlert(1);
    m_pWindow->OnCommandEditRestore();
    EXPECT_EQ(Name(5), NameOf(5));
    EXPECT_EQ(Name(6), NameOf(6));
    EXPECT_EQ(Dumps(), dumps);
    // The messages are delivered before they are counted; the count is asserted because the first
    // one is then looked up by index.
    Deliver();
    ASSERT_EQ(Sent(kWmProgramParamChanged), 2);
    EXPECT_EQ(Sent(kWmProgramNameChanged), 2);
    EXPECT_TRUE(SameMessage(m_mMessages.Of(kWmProgramParamChanged)[0], kWmProgramParamChanged, 5, -1,
                            m_pWindow->GetLibraryId(), -1));
    // One program restored goes to the instrument.
    m_pList->SelectCell(6, 0);
    // Program 6 has already been restored above, but the command runs again and sends it, this
    // time with one program selected. The total goes up by one over selecting and restoring
    // together.
    PlatScriptPushAlert(1);
    m_pList->ExecuteRestore();
    EXPECT_EQ(Dumps(), dumps + 1);
    EXPECT_EQ(m_pHost->iCurrentIndex, 6);
}

// Cut clears the same way as Delete but differs in two points: it shows no question, and it leaves
// the record of the current program standing even when that very program is cut.
TEST_F(ProgramListEditingTest, CutClearsWithoutAskingAndKeepsTheProgramOnTheInstrument)
{
    g_sGlobal.sCurrent = tagCurrentProgramInfo{1, m_pWindow->GetLibraryId(), 9, m_pWindow->GetBankList()};
    g_sGlobal.pCurrentProgram = Program(9);
    // The program cut is the one set as current, otherwise the checks on the globals would prove
    // nothing.
    Select({9});
    m_pWindow->OnCommandCut();
    EXPECT_TRUE(Prompts(PlatScriptKind::Alert).empty());
    EXPECT_TRUE(Program(9)->IsInitData());
    EXPECT_EQ(g_sGlobal.sCurrent.bSet, 1);
    EXPECT_EQ(g_sGlobal.pCurrentProgram, Program(9));
    // The globals outlive this test, and Cut has left them pointing at a program of its window, so
    // they are taken back by hand. After a Delete confirmed with nothing selected this is not
    // needed, as the command drops them.
    g_sGlobal.sCurrent = tagCurrentProgramInfo{0, -1, -1, nullptr};
    g_sGlobal.pCurrentProgram = nullptr;
}

TEST_F(ProgramListEditingTest, TheInformationDialogRenamesTheProgramAndRefusesMultiByteTexts)
{
    Select({12, 14});
    // This copy is the reference for the cases that must write nothing.
    const Bytes before = Record(Program(12));
    struct Case {
        const char* name;
        const char* newName;
        const char* comment;
        int button;
        bool written;
        bool errorBox;
    };
    // The refused name holds two bytes above 7F, C3 and A9. The dialog is left with OK there too,
    // so it is the text and not the button that stops the writing.
    const Case cases[] = {
        {"cancel", "Other", "A comment", CModalDialog::kCommandCancel, false, false},
        {"a byte above 7F", "Caf\xC3\xA9", "A comment", CModalDialog::kCommandOk, false, true},
        {"OK", "Warm Pad", "Slow attack, for strings", CModalDialog::kCommandOk, true, false},
    };
    // The order of the cases matters. The first two leave program 12 as it was, and the OK case,
    // which renames it, comes last; moved forward, it would break both the comparison with
    // `before` and the check of the name shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatScriptReset();
        std::string shownName;
        // The callback runs while the dialog is open, within the handling of the key below, so
        // capturing the loop's locals by reference is enough. After it the dialog ends with the
        // given button.
        PlatScriptPushDialog(static_cast<int32_t>(c.button), [&](void* context) {
            auto* dialog = static_cast<PlatDialog*>(context);
            // The name is read before it is overwritten, so this is what the dialog itself filled
            // in.
            shownName = PlatGetDialogItemText(dialog, CModalDialog::kSignature, CProgramInfoDialog::kItemName);
            PlatSetDialogItemText(dialog, CModalDialog::kSignature, CProgramInfoDialog::kItemName, c.newName);
            PlatSetDialogItemText(dialog, CModalDialog::kSignature, CProgramInfoDialog::kItemProgrammer, "Jo");
            PlatSetDialogItemText(dialog, CModalDialog::kSignature, CProgramInfoDialog::kItemComment, c.comment);
            // Popup values count from 1: category 3.
            PlatSetDialogItemValue(dialog, CModalDialog::kSignature, CProgramInfoDialog::kItemCategory, 4);
        });
        // An answer is queued just for the case that raises the error box, so none is left waiting
        // in the others.
        if (c.errorBox)
            PlatScriptPushAlert(1);
        // Messages recorded in earlier cases are dropped, so the counts below belong to this case.
        m_mMessages.messages.clear();
        Key('i');
        EXPECT_EQ(shownName, NameOf(12));
        // The dialog works on the first selected program alone.
        EXPECT_EQ(Selection(), std::vector<int>{12});
        const std::vector<PlatScriptPrompt> alerts = Prompts(PlatScriptKind::Alert);
        ASSERT_EQ(alerts.size(), c.errorBox ? 1u : 0u);
        if (c.errorBox) {
            EXPECT_EQ(alerts[0].sTitle, Text("ErrorDialogTitle"));
            EXPECT_EQ(alerts[0].sMessage, Text("ErrorCannotUseMultiByteChar"));
        }
        Deliver();
        if (!c.written) {
            EXPECT_EQ(Record(Program(12)), before);
            EXPECT_EQ(Sent(kWmProgramParamChanged), 0);
            EXPECT_FALSE(m_pWindow->GetModified());
            continue;
        }
        EXPECT_EQ(Name(12), "Warm Pad");
        EXPECT_STREQ(Program(12)->GetProgrammerName(), "Jo");
        EXPECT_STREQ(Program(12)->GetComment(), "Slow attack, for strings");
        // {0, 53, 0} addresses the category. It is stored from 0, so popup value 4 arrives as 3.
        EXPECT_EQ(VxGetProgramAccessor()->GetParameter(Program(12), {0, 53, 0}), 3);
        // Program 14 was selected along with 12 at the start, and must not have taken over the new
        // name.
        EXPECT_EQ(Name(14), NameOf(14));
        ASSERT_EQ(Sent(kWmProgramParamChanged), 1);
        EXPECT_TRUE(SameMessage(m_mMessages.Of(kWmProgramParamChanged)[0], kWmProgramParamChanged, 12, -1,
                                m_pWindow->GetLibraryId(), -1));
        EXPECT_TRUE(m_pWindow->GetModified());
        char shown[64] = {};
        // The display numbers programs from 1 with three digits, so index 12 reads "013".
        m_pList->GetNameDisplay()->GetText(shown, sizeof(shown));
        EXPECT_STREQ(shown, "013:Warm Pad");
    }
    // With nothing selected "I" opens nothing.
    m_pList->ClearSelectedFlag();
    // The reset empties the list of prompts; without it the dialogs of the cases above would still
    // be found by the check below.
    PlatScriptReset();
    Key('I');
    EXPECT_TRUE(PlatScriptPrompts().empty());
}

// The dialog offers the categories under the names the list and the
// report give them; the one chosen is what the list then shows.
TEST_F(ProgramListEditingTest, TheInformationDialogNamesTheCategoriesAsTheReportDoes)
{
    const tagVxCommonParamId categoryNumber{0, 53, 0};
    // Category 12 is stored directly, so the popup must open on 12 + 1 = 13. The callback then
    // picks 14, which must be stored as 13.
    VxGetProgramAccessor()->SetParameter(Program(12), categoryNumber, 12);
    Select({12});
    std::vector<std::string> offered;
    int32_t shown = 0;
    PlatScriptReset();
    PlatScriptPushDialog(static_cast<int32_t>(CModalDialog::kCommandOk), [&](void* context) {
        auto* dialog = static_cast<PlatDialog*>(context);
        const int32_t item = CProgramInfoDialog::kItemCategory;
        // Entries are read by index from 0, although the popup's value counts from 1. The maximum
        // serves as the number of entries.
        for (int32_t i = 0; i < PlatGetDialogItemMaximum(dialog, CModalDialog::kSignature, item); ++i)
            offered.push_back(PlatGetDialogPopupEntry(dialog, CModalDialog::kSignature, item, i));
        shown = PlatGetDialogItemValue(dialog, CModalDialog::kSignature, item);
        // Popup values count from 1: category 13.
        PlatSetDialogItemValue(dialog, CModalDialog::kSignature, item, 14);
    });
    Key('i');
    Deliver();
    std::vector<std::string> names;
    // kMaxCategory is itself a valid category, so the loop includes it.
    for (int c = 0; c <= CProgram::kMaxCategory; ++c)
        names.emplace_back(CProgram::GetCategoryName(c));
    EXPECT_EQ(offered, names);
    EXPECT_EQ(shown, 13) << "the program's own, Split";
    EXPECT_EQ(VxGetProgramAccessor()->GetParameter(Program(12), categoryNumber), 13);
    char category[64] = {};
    m_pList->GetCategoryDisplay()->GetText(category, sizeof(category));
    EXPECT_STREQ(category, "Simple Wave");
}

TEST_F(ProgramListEditingTest, TheRightClickMenuOffersNineItemsOverAProgramAndCarriesOutTheChoice)
{
    Select({2, 3});
    int x = 0;
    int y = 0;
    CellPoint(30, &x, &y);
    // The right press on an unselected program selects it alone.
    m_pList->OnHfcMouseRButtonDown(nullptr, x, y, 0);
    EXPECT_EQ(Selection(), std::vector<int>{30});
    // Menu choices count from 1 while the text keys count from 00: choice 3 is the item of key 02,
    // which clears. Its question takes the alert answer queued next.
    PlatScriptPushPopup(3);
    PlatScriptPushAlert(1);
    // With the right button the menu opens on the release; the press before it did no more than
    // settle the selection.
    m_pList->OnHfcMouseRButtonUp(nullptr, x, y, 0);
    const std::vector<PlatScriptPrompt> menus = Prompts(PlatScriptKind::PopupMenu);
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_EQ(menus[0].asButtons.size(), 9u);
    for (int n = 0; n < 9; ++n) {
        char key[32];
        std::snprintf(key, sizeof(key), "ProgListPopupMenu%02d", n);
        EXPECT_EQ(menus[0].asButtons[n], Text(key)) << n;
        EXPECT_FALSE(Text(key).empty()) << n;
    }
    EXPECT_TRUE(Program(30)->IsInitData());

    // A right press on a selected one keeps the selection; Control with the
    // left button opens the same menu. Copy, then paste onto another.
    Select({7, 8});
    CellPoint(8, &x, &y);
    m_pList->OnHfcMouseRButtonDown(nullptr, x, y, 0);
    EXPECT_EQ(Selection(), (std::vector<int>{7, 8}));
    PlatScriptPushPopup(1);
    // With Control the menu opens on the press itself, so no release follows here.
    m_pList->OnHfcMouseLButtonDown(nullptr, x, y, kControl);
    m_pList->SelectCell(11, 0);
    CellPoint(11, &x, &y);
    PlatScriptPushPopup(2);
    m_pList->OnHfcMouseLButtonDown(nullptr, x, y, kControl);
    // Two programs were copied but one cell was selected for the paste, so the first of the two
    // lands on 11. Program 8, the second one, is still in its place.
    EXPECT_EQ(Name(11), NameOf(7));
    EXPECT_EQ(Name(8), NameOf(8));

    // Off the cells no menu is shown.
    PlatScriptReset();
    m_pList->OnHfcMouseRButtonUp(nullptr, 700, 60, 0);
    EXPECT_TRUE(Prompts(PlatScriptKind::PopupMenu).empty());
}

TEST_F(ProgramListEditingTest, TheReportIsWrittenAndStaysInItsPlace)
{
    const std::string path = Path("Library report.txt");
    // The path is queued as the answer to the file dialog that the report command opens.
    PlatScriptPushFile(path);
    m_pWindow->OnCommandFileReport();
    struct stat info {};
    // The file is looked for after the command has returned, so a report that was written and then
    // removed again fails here.
    ASSERT_EQ(::stat(path.c_str(), &info), 0) << "the report is gone";
    std::ifstream in(path);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(NameOf(0)), std::string::npos);
    EXPECT_NE(text.find(NameOf(199)), std::string::npos);
    // The report marks nothing modified.
    EXPECT_FALSE(m_pWindow->GetModified());
}

// The report files every program under the category the list shows: the
// instrument's, as received, and the one INFO then gave.
TEST_F(ProgramListEditingTest, TheReportNamesTheCategoriesReceivedAndTheOneInfoGave)
{
    const tagVxCommonParamId categoryNumber{0, 53, 0};
    for (int k = 0; k < 200; ++k) {
        Bytes record = CEmulatedInstrument::MakeProgramPattern(k);
        // Taking k modulo 16 gives a category from 0 to 15 in turn, so the 200 programs cover all
        // sixteen values several times over.
        record[kX8830CategoryByte] = static_cast<uint8_t>(k % 16);
        m_pRig->emu.SetProgram(k, record);
    }
    // One answer is for the question, the other for the result box after the transfer.
    PlatScriptPushAlert(1);
    PlatScriptPushAlert(1);
    m_pWindow->OnCommandMidiReceiveAll();
    // The last program is compared first, so that a receive that stopped early ends the test here
    // and not in the report's lines.
    ASSERT_EQ(Record(Program(199)), m_pRig->emu.GetProgram(199));
    Select({12});
    PlatScriptReset();
    PlatScriptPushDialog(static_cast<int32_t>(CModalDialog::kCommandOk), [&](void* context) {
        // Popup values count from 1: category 13.
        PlatSetDialogItemValue(static_cast<PlatDialog*>(context), CModalDialog::kSignature,
                               CProgramInfoDialog::kItemCategory, 14);
    });
    Key('i');
    Deliver();
    ASSERT_EQ(VxGetProgramAccessor()->GetParameter(Program(12), categoryNumber), 13);

    const std::string path = Path("Categories.txt");
    PlatScriptPushFile(path);
    m_pWindow->OnCommandFileReport();
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // One line stands ahead of the 200 programs, so program k is found on line k + 1.
    ASSERT_EQ(lines.size(), 201u);
    for (int k = 0; k < 200; ++k) {
        SCOPED_TRACE(k);
        const std::string& line = lines[static_cast<size_t>(k + 1)];
        // The category is the third field. The inner find gives the first tab, the outer one the
        // second, and one past that is where the field begins; the next tab ends it.
        const size_t from = line.find('\t', line.find('\t') + 1) + 1;
        char shown[64] = {};
        VxGetProgramAccessor()->GetParameterValueString(Program(k), categoryNumber, shown, sizeof(shown));
        EXPECT_EQ(line.substr(from, line.find('\t', from) - from), shown);
        // Program 12 received category 12 and was then given 13 in the dialog. The others keep
        // what the instrument sent, for example 17 % 16 = 1 for program 17.
        EXPECT_STREQ(shown, CProgram::GetCategoryName(k == 12 ? 13 : k % 16));
    }
}

// ---- Transfers with the emulated instrument

TEST_F(ProgramListEditingTest, TheCurrentProgramItemsActOnTheSelectionAndNeverOnProgram001Unchosen)
{
    m_pRig->emu.SetProgram(CEmulatedInstrument::kTargetEditBuffer, Named(50, "EDITBUF"));
    // Nothing selected: the receive and the transmit do nothing.
    m_pList->ClearSelectedFlag();
    // Program 0 is the one a missing selection could be mistaken for, so its bytes are kept for
    // comparison.
    const Bytes first = Record(Program(0));
    m_pWindow->OnCommandMidiReceiveCurrent();
    m_pWindow->OnCommandMidiTransmitCurrent();
    EXPECT_EQ(Record(Program(0)), first);
    EXPECT_EQ(Dumps(), 0);
    EXPECT_TRUE(Selection().empty());

    // Program 018 selected: the edit buffer comes into it.
    Select({17, 40});
    // Of the two selected, the first takes the edit buffer, and the selection shrinks to it.
    // Program 40 drops out.
    m_pWindow->OnCommandMidiReceiveCurrent();
    EXPECT_EQ(Name(17), "EDITBUF");
    EXPECT_EQ(Selection(), std::vector<int>{17});
    EXPECT_TRUE(m_pWindow->GetModified());
    Deliver();
    ASSERT_EQ(Sent(kWmProgramParamChanged), 1);
    ASSERT_EQ(Sent(kWmProgramEntryChanged), 1);
    EXPECT_TRUE(SameMessage(m_mMessages.Of(kWmProgramEntryChanged)[0], kWmProgramEntryChanged, 17, -1,
                            m_pWindow->GetLibraryId(), -1));
    char shown[64] = {};
    m_pList->GetNameDisplay()->GetText(shown, sizeof(shown));
    EXPECT_STREQ(shown, "018:EDITBUF");

    // And program 031 goes out to the edit buffer.
    m_pList->SelectCell(30, 0);
    m_pWindow->OnCommandMidiTransmitCurrent();
    ASSERT_TRUE(m_pRig->emu.WaitUntilIdle(2000));
    EXPECT_EQ(m_pRig->emu.GetProgram(CEmulatedInstrument::kTargetEditBuffer), Record(Program(30)));
    EXPECT_EQ(m_pHost->iCurrentIndex, 30);

    // Without MIDI nothing is tried.
    g_sGlobal.pMidiManager = nullptr;
    // Index 30 is valid and both calls have a program to work on, so it is the missing manager
    // that makes them return false.
    EXPECT_FALSE(m_pList->TransmitToCurrent(30));
    EXPECT_FALSE(m_pList->ReceiveFromCurrent(30));
}

TEST_F(ProgramListEditingTest, TheSelectedProgramsAreReceivedAndWrittenByNumberAfterTheQuestion)
{
    // The numbers leave a gap on purpose: 6 lies between 5 and 9, and shows whether the transfers
    // keep to the selected programs or run through the range.
    for (int k : {4, 5, 9})
        m_pRig->emu.SetProgram(k, Named(k, ("IN" + std::to_string(k)).c_str()));
    Select({4, 5, 9});
    int x = 0;
    int y = 0;
    // The point is on a selected cell, so the menu acts on all three.
    CellPoint(5, &x, &y);
    // Cancel at the question receives nothing.
    PlatScriptPushPopup(4);
    PlatScriptPushAlert(2);
    m_pList->OnHfcMouseRButtonUp(nullptr, x, y, 0);
    EXPECT_EQ(Name(4), NameOf(4));
    EXPECT_EQ(Prompts(PlatScriptKind::Alert).back().sTitle, Text("TitleReceiveProgram"));
    // OK receives the three.
    PlatScriptPushPopup(4);
    PlatScriptPushAlert(1);
    m_pList->OnHfcMouseRButtonUp(nullptr, x, y, 0);
    EXPECT_EQ(Name(4), "IN4");
    EXPECT_EQ(Name(5), "IN5");
    EXPECT_EQ(Name(9), "IN9");
    EXPECT_EQ(Name(6), NameOf(6));
    EXPECT_TRUE(m_pWindow->GetModified());

    // Write: the three renamed go to their numbers.
    for (int k : {4, 5, 9})
        Program(k)->SetProgramName(("OUT" + std::to_string(k)).c_str());
    PlatScriptPushPopup(5);
    PlatScriptPushAlert(1);
    m_pList->OnHfcMouseRButtonUp(nullptr, x, y, 0);
    ASSERT_TRUE(m_pRig->emu.WaitUntilIdle(2000));
    for (int k : {4, 5, 9})
        EXPECT_EQ(m_pRig->emu.GetProgram(k), Record(Program(k))) << k;
    // The instrument's program 6 still differs from the library's, so the write did not touch it.
    EXPECT_NE(m_pRig->emu.GetProgram(6), Record(Program(6)));

    // A receive that fails part-way keeps what arrived before it.
    m_pRig->emu.AddFault({CEmulatedInstrument::EFault::Silent, 9, 0});
    // The instrument now stays silent for program 9, and the shorter reply timeout keeps the wait
    // for it brief.
    m_pRig->manager->SetReplyTimeout(100);
    m_pRig->emu.SetProgram(4, Named(4, "AGAIN"));
    // The question and the manager's error box; the list adds none.
    PlatScriptReset();
    PlatScriptPushPopup(4);
    PlatScriptPushAlert(1);
    PlatScriptPushAlert(1);
    m_pList->OnHfcMouseRButtonUp(nullptr, x, y, 0);
    EXPECT_EQ(Prompts(PlatScriptKind::Alert).size(), 2u);
    EXPECT_EQ(Name(4), "AGAIN");
    // The failed program keeps its library contents, the name given before the write, while 4,
    // received ahead of it, has the new ones.
    EXPECT_EQ(Name(9), "OUT9");
}

TEST_F(ProgramListEditingTest, OneNumberedProgramIsReceivedOrSentWithItsResultAlert)
{
    m_pRig->emu.SetProgram(33, Named(33, "NUMBER33"));
    struct Case {
        const char* name;
        bool receive;
        bool fail;
        const char* title;
        // Null means that the text of the result box is not compared, as in the failing cases.
        const char* text;
    };
    const Case cases[] = {
        {"receive", true, false, "Receive Program", "Receive succeeded."},
        {"transmit", false, false, "Transmit Program", "Transmit succeeded."},
        {"receive failing", true, true, "Receive Program Failed", nullptr},
        {"transmit failing", false, true, "Transmit Program Failed", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatScriptReset();
        m_pRig->emu.ClearFaults();
        // Faults stay set until cleared, hence the clearing above before each case. This one makes
        // the instrument refuse program 33.
        if (c.fail)
            m_pRig->emu.AddFault({CEmulatedInstrument::EFault::Refuse, 33, 0});
        m_pList->SelectCell(33, 0);
        // The question, any box of the manager's own, the result.
        for (int i = 0; i < 4; ++i)
            PlatScriptPushAlert(1);
        // Four answers are queued although at most three boxes are expected, so a box too many
        // shows up in the count below instead of finding no answer.
        if (c.receive)
            m_pWindow->OnCommandMidiReceiveSelected();
        else
            m_pWindow->OnCommandMidiTransmitSelected();
        const std::vector<PlatScriptPrompt> alerts = Prompts(PlatScriptKind::Alert);
        // This is asserted because front and back are used next, and the question and the result
        // must be two different boxes.
        ASSERT_GE(alerts.size(), 2u);
        EXPECT_EQ(alerts.front().sTitle, Text(c.receive ? "TitleReceiveProgram" : "TitleWriteProgram"));
        EXPECT_EQ(alerts.back().sTitle, c.title);
        if (c.text != nullptr) {
            EXPECT_EQ(alerts.back().sMessage, c.text);
        }
        // A failure: the question, the manager's error box, the list's.
        EXPECT_EQ(alerts.size(), c.fail ? 3u : 2u);
        if (c.receive && !c.fail) {
            EXPECT_EQ(Name(33), "NUMBER33");
        }
        // A success uses two of the four answers and a failure three, so the rest are dropped
        // here.
        PlatScriptReset();
    }
}

TEST_F(ProgramListEditingTest, AllProgramsAreReceivedAndWrittenAfterTheQuestion)
{
    // Cancel: nothing.
    PlatScriptPushAlert(2);
    m_pWindow->OnCommandMidiReceiveAll();
    EXPECT_EQ(Name(0), NameOf(0));
    EXPECT_EQ(Prompts(PlatScriptKind::Alert)[0].sTitle, Text("TitleReceiveAllPrograms"));
    EXPECT_EQ(Prompts(PlatScriptKind::Alert)[0].sMessage, Text("ConfirmReceiveAllPrograms"));
    // The question and the result box.
    PlatScriptPushAlert(1);
    PlatScriptPushAlert(1);
    m_pWindow->OnCommandMidiReceiveAll();
    // Every 33rd program is sampled, from 0 to 198, seven in all.
    for (int k = 0; k < 200; k += 33)
        EXPECT_EQ(Record(Program(k)), CEmulatedInstrument::MakeProgramPattern(k)) << k;
    EXPECT_TRUE(m_pWindow->GetModified());
    char shown[64] = {};
    m_pList->GetNameDisplay()->GetText(shown, sizeof(shown));
    EXPECT_EQ(std::string(shown), "001:" + std::string(Program(0)->GetProgramName()));

    // After the receive, library and instrument hold the same programs. Renaming the library's
    // makes them differ, so the comparison at the end can succeed only if the write took place.
    NamePrograms(m_pWindow, 'W');
    PlatScriptReset();
    PlatScriptPushAlert(1);
    PlatScriptPushAlert(1);
    m_pWindow->OnCommandMidiTransmitAll();
    EXPECT_EQ(Prompts(PlatScriptKind::Alert)[0].sTitle, Text("TitleWriteAllPrograms"));
    ASSERT_TRUE(m_pRig->emu.WaitUntilIdle(2000));
    for (int k = 0; k < 200; k += 33)
        EXPECT_EQ(m_pRig->emu.GetProgram(k), Record(Program(k))) << k;
}
