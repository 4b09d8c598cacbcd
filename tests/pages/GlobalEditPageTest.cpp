// The global settings page of a library window: every number field of the
// settings sheet turned through the window, the value menus of list and
// on/off fields, the refresh on window messages and on a received global
// dump, writing the global data to the instrument, loading, saving and
// restoring it, and the sheet's layout.
#include "framework/services/tagWindowMessage.h"
#include "pages/CGlobalEditGlobalPageLayer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "controls/CCustomButton.h"
#include "controls/CCustomList.h"
#include "controls/CCustomStaticText.h"
#include "framework/hfc/CHfcFile.h"
#include "pages/GlobalEditTable.h"
#include "tests/support/EditPageTestSupport.h"
#include "tests/support/GlobalPageTestSupport.h"

using namespace globaltest;

namespace {

// Looks controls up through the sheet's own table, so the tests name a parameter by group and
// index and need no control numbers. The usual path is to put a value into the record with Set(),
// take a baseline with StartEdit(), act through the window, and then compare Record() with
// m_asBefore, the modified mark and the message count. Steps done before StartEdit() belong to the
// preparation and must not be moved after it.
class GlobalEditPageTest : public GlobalPageTest {
protected:
    // The number field of a layout entry (-1: none).
    int FieldOf(int group, int index)
    {
        // A parameter's name text and its value field carry the same group and index, so these two
        // alone would not tell them apart. The data value kGlobalEditKindField picks the field.
        // The search runs in control order and returns the first match.
        CGlobalEditGlobalPageLayer* sheet = Sheet();
        for (int i = 0; i < sheet->GetCustomControlCount(); ++i) {
            const tagGlobalControlTable* e = sheet->GetControlTableFromIndex(i);
            if (e != nullptr && e->bHeading == 0 && e->iGroup == group && e->iIndex == index &&
                sheet->GetControl(i)->GetData() == kGlobalEditKindField)
                return i;
        }
        return -1;
    }
    CCustomEditText* Field(int group, int index)
    {
        // FieldOf() gives -1 for a parameter without a field, and callers use the returned pointer
        // without a test. Ask for pairs that are on the sheet; FieldOf() itself is the way to test
        // for absence.
        return dynamic_cast<CCustomEditText*>(Sheet()->GetCustomControl(FieldOf(group, index)));
    }
    std::string Shown(CCustomControl* c)
    {
        char text[256] = {};
        c->GetText(text, sizeof text);
        return text;
    }
    std::string ValueText(int group, int index)
    {
        char text[256] = {};
        Accessor()->GetParameterValueString(Global(), {static_cast<uint32_t>(group), static_cast<uint32_t>(index)},
                                            text, sizeof text);
        // The field shows at most iChars characters, so the accessor's text is cut to that length
        // before it is compared. With iChars 3 a text of "ABCDE" becomes "ABC", while "AB" stays
        // whole because substr() stops at the end of the string.
        return std::string(text).substr(0, Field(group, index)->GetCustomParam().iChars);
    }
    void ClickButton(int button)
    {
        const tagHfcPoint p = InWindow(Frame(), Frame()->GetButton(button));
        Click(p.x, p.y);
    }
};

}  // namespace

TEST_F(GlobalEditPageTest, TheSheetFollowsItsTableWithNamesHeadingsAndFieldsInPlace)
{
    CGlobalEditGlobalPageLayer* sheet = Sheet();
    EXPECT_EQ(sheet->GetRect().left, kGlobalSheetX);
    EXPECT_EQ(sheet->GetRect().top, kGlobalSheetY);
    EXPECT_EQ(sheet->GetGlobalType(), 0);
    EXPECT_EQ(CcMap()->GetGlobalType(), 1);
    int headings = 0;
    int cells = 0;
    int fields = 0;
    for (int i = 0; i < sheet->GetCustomControlCount(); ++i) {
        CCustomControl* c = sheet->GetCustomControl(i);
        CHfcControl* w = sheet->GetControl(i);
        const tagGlobalControlTable* e = sheet->GetControlTableFromIndex(i);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(sheet->GetControlTableFromControl(w), e);
        SCOPED_TRACE(i);
        // Headings and scale cells are known from the table entry, names and fields from the
        // control's data. A scale cell has to be caught before the last branch, or it would be
        // held to the column grid and counted as a field.
        if (e->bHeading != 0) {
            ++headings;
            EXPECT_EQ(Shown(c), e->szLabel);
            EXPECT_EQ(w->GetRect().left, e->iColumn * kGlobalColumnWidth);
            EXPECT_EQ(w->GetRect().top, e->iRow * kGlobalRowHeight);
        } else if (e->iKind == kGlobalEntryScaleCell) {
            ++cells;
            // A scale cell's iColumn and iRow are already pixels, shifted down by
            // kGlobalKeyboardY, whereas a heading's are grid units. An iColumn of 2 means x = 2
            // here but 2 * kGlobalColumnWidth for a heading.
            EXPECT_EQ(w->GetRect().left, e->iColumn);
            EXPECT_EQ(w->GetRect().top, e->iRow + kGlobalKeyboardY);
        } else if (w->GetData() == kGlobalEditKindName) {
            EXPECT_EQ(Shown(c), Accessor()->GetParameterName(
                                    Global(), {static_cast<uint32_t>(e->iGroup), static_cast<uint32_t>(e->iIndex)}));
        } else {
            ++fields;
            EXPECT_EQ(w->GetData(), kGlobalEditKindField);
            EXPECT_EQ(w->GetRect().left, e->iColumn * kGlobalColumnWidth + kGlobalValueOffset);
            EXPECT_EQ(Shown(c), ValueText(e->iGroup, e->iIndex));
        }
    }
    EXPECT_EQ(headings, 7);
    EXPECT_EQ(cells, 12);
    EXPECT_EQ(fields, 58);
    // Rows of the record the sheet leaves out.
    const int absent[][2] = {{0, 2}, {0, 4}, {0, 6}, {1, 2}, {2, 0}};
    for (const auto& a : absent)
        EXPECT_EQ(FieldOf(a[0], a[1]), -1) << a[0] << " " << a[1];
    // The accessor never enables these two.
    EXPECT_FALSE(Field(1, 0)->GetEnabled());
    EXPECT_FALSE(Field(0, 9)->GetEnabled());
    EXPECT_TRUE(Field(0, 0)->GetEnabled());
}

// Each control whose data says field gets one step, the disabled ones too, and the result is
// checked against the whole record, so a write that also disturbs a neighbouring parameter fails.
// The edits pile up in the record from field to field, which is why the baseline is taken anew in
// each pass.
TEST_F(GlobalEditPageTest, EveryEnabledFieldTurnedThroughTheWindowWritesItsBytesAndMarksTheLibrary)
{
    CGlobalEditGlobalPageLayer* sheet = Sheet();
    int turned = 0;
    for (int i = 0; i < sheet->GetCustomControlCount(); ++i) {
        CHfcControl* w = sheet->GetControl(i);
        if (w->GetData() != kGlobalEditKindField)
            continue;
        const tagGlobalControlTable* e = sheet->GetControlTableFromIndex(i);
        auto* field = dynamic_cast<CCustomEditText*>(sheet->GetCustomControl(i));
        SCOPED_TRACE(std::to_string(e->iGroup) + "/" + std::to_string(e->iIndex));
        const int before = Get(e->iGroup, e->iIndex);
        const int max =
            Accessor()->GetParameterMax(Global(), {static_cast<uint32_t>(e->iGroup), static_cast<uint32_t>(e->iIndex)});
        StartEdit();
        const tagHfcPoint p = InWindow(sheet, w);
        // A step up at the top of the range would change nothing, so a field already at its
        // maximum is stepped down. With a maximum of 127, a value of 64 should become 65 and a
        // value of 127 should become 126.
        Step(p.x, p.y, before < max ? 1 : -1);
        if (!field->GetEnabled()) {
            EXPECT_EQ(Record(), m_asBefore);
            EXPECT_FALSE(m_pWindow->GetModified());
            EXPECT_EQ(Messages17(), 0);
            continue;
        }
        const int expected = before < max ? before + 1 : before - 1;
        EXPECT_EQ(Get(e->iGroup, e->iIndex), expected);
        EXPECT_NE(Record(), m_asBefore);
        EXPECT_EQ(Record(), ExpectedRecord(m_asBefore, e->iGroup, e->iIndex, expected));
        EXPECT_TRUE(m_pWindow->GetModified());
        EXPECT_EQ(Messages17(), 1);
        // The message brought the field up to date.
        EXPECT_EQ(field->GetValue(), expected);
        EXPECT_EQ(Shown(field), ValueText(e->iGroup, e->iIndex));
        ++turned;
    }
    // The layout test counts 58 fields and 12 scale cells. The cells take part here as well, and
    // two fields are disabled, which gives 58 + 12 - 2 = 68.
    EXPECT_EQ(turned, 68);
    // Nothing of it reached the instrument: the global data goes as a whole.
    EXPECT_EQ(m_pRig->emu.GetGlobal(), CEmulatedInstrument::MakeGlobalPattern());
}

TEST_F(GlobalEditPageTest, AListFieldOffersItsValueTextsAndWritesOnlyAnotherChoice)
{
    struct Case {
        const char* what;
        int group, index;
        int start;
        int choice;  // -1 dismisses
        size_t items;
        const char* firstItem;
        bool writes;
    };
    // Choices are positions in the menu counted from 0, so 120 is the last of 121 items. The fifth
    // row picks the value that is already set and the sixth picks nothing; both must leave the
    // record, the modified mark and the message count alone. A null firstItem skips that check.
    const Case cases[] = {
        {"favourite program", 6, 3, 0, 150, 200, "001", true},
        {"MIDI Control 1", 1, 4, 2, 120, 121, nullptr, true},
        {"velocity curve", 0, 7, 4, 0, 9, nullptr, true},
        {"on/off: local control", 1, 1, 1, 0, 2, nullptr, true},
        {"the value already set", 1, 4, 16, 16, 121, nullptr, false},
        {"dismissed", 6, 0, 5, -1, 200, "001", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The value is put straight into the record, so the sheet has to be refreshed before the
        // menu is opened. StartEdit() comes after both, so that this preparation is not counted as
        // an edit.
        Set(c.group, c.index, c.start);
        Sheet()->UpdateAllParameters();
        StartEdit();
        std::vector<std::string> texts;
        std::vector<bool> checked;
        // The answer is queued before the click because the menu is opened and answered while the
        // click is handled. Its texts and check marks land in the two vectors, which are new in
        // each pass.
        edittest::PushPopupAnswer(c.choice, &texts, &checked);
        CCustomEditText* field = Field(c.group, c.index);
        const tagHfcPoint p = InWindow(Sheet(), field);
        Click(p.x, p.y);
        ASSERT_EQ(texts.size(), c.items);
        if (c.firstItem != nullptr) {
            EXPECT_EQ(texts[0], c.firstItem);
        }
        for (size_t k = 0; k < texts.size(); ++k) {
            char expected[256] = {};
            Accessor()->GetParameterValueString(Global(),
                                                {static_cast<uint32_t>(c.group), static_cast<uint32_t>(c.index)},
                                                static_cast<int>(k), expected, sizeof expected);
            EXPECT_EQ(texts[k], expected) << k;
            EXPECT_EQ(checked[k], static_cast<int>(k) == c.start) << k;
        }
        if (c.writes) {
            EXPECT_EQ(Get(c.group, c.index), c.choice);
            EXPECT_EQ(Record(), ExpectedRecord(m_asBefore, c.group, c.index, c.choice));
            EXPECT_TRUE(m_pWindow->GetModified());
            EXPECT_EQ(Messages17(), 1);
            EXPECT_EQ(Shown(field), ValueText(c.group, c.index));
        } else {
            EXPECT_EQ(Record(), m_asBefore);
            EXPECT_FALSE(m_pWindow->GetModified());
            EXPECT_EQ(Messages17(), 0);
        }
        // The press went to the menu, not into a drag of the field.
        EXPECT_EQ(PlatScriptPending(), 0u);
    }
    // A field of a plain number opens no menu: the press starts its drag.
    StartEdit();
    const tagHfcPoint p = InWindow(Sheet(), Field(0, 0));
    Click(p.x, p.y);
    EXPECT_EQ(Record(), m_asBefore);
    // No menu answer was queued for this press, so a menu opened by mistake would be counted here
    // as a failure.
    EXPECT_EQ(PlatScriptFailures(), 0);
}

TEST_F(GlobalEditPageTest, MessagesOfThisLibraryRefreshTheSheetAndThoseOfAnotherDoNot)
{
    CCustomEditText* tune = Field(0, 0);
    const std::string shown = Shown(tune);
    Set(0, 0, 37);
    const std::string changed = ValueText(0, 0);
    ASSERT_NE(changed, shown);
    // Another library's change leaves this sheet as it is.
    m_pRegistry->SendMessageToAllWindow(EfMakeMessage(kWmGlobalParamChanged, Library() + 5, -1, -1, 0), nullptr);
    Deliver();
    EXPECT_EQ(Shown(tune), shown);
    m_pRegistry->SendMessageToAllWindow(EfMakeMessage(kWmGlobalParamChanged, Library(), -1, -1, 0), nullptr);
    Deliver();
    EXPECT_EQ(Shown(tune), changed);
    EXPECT_EQ(tune->GetValue(), 37);
    // Bank data replaced (message 18) refreshes it too.
    Set(0, 0, -12);
    m_pRegistry->SendMessageToAllWindow(EfMakeMessage(kWmBankDataReplaced, Library(), -1, -1, 0), nullptr);
    Deliver();
    EXPECT_EQ(Shown(tune), ValueText(0, 0));

    // A refresh with nothing changed redraws no field.
    Settle();
    CGlobalEditGlobalPageLayer* sheet = Sheet();
    for (int i = 0; i < sheet->GetCustomControlCount(); ++i)
        sheet->GetControl(i)->SetDirty(false);
    // The dirty flags were cleared by hand, so a flag found set afterwards comes from this call.
    // It must compare the values before it touches a control.
    sheet->UpdateAllParameters();
    for (int i = 0; i < sheet->GetCustomControlCount(); ++i)
        EXPECT_FALSE(sheet->GetControl(i)->IsDirty()) << i;
}

TEST_F(GlobalEditPageTest, ReceivingTheGlobalDataAsksFillsTheRecordAndRefreshesBothSheets)
{
    // Cancel: nothing asked of the instrument.
    PlatScriptPushAlert(2);
    ClickButton(kGlobalButtonReceive);
    std::vector<PlatScriptPrompt> alerts = Prompts(PlatScriptKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].sTitle, Text("TitleReceiveGlobal"));
    EXPECT_EQ(alerts[0].sMessage, Text("ConfirmReceiveGlobal"));
    // The message was compared with a lookup under the same key. Were the text missing from the
    // resources, both sides could be empty and still match.
    EXPECT_FALSE(Text("ConfirmReceiveGlobal").empty());
    EXPECT_FALSE(m_pWindow->GetModified());
    EXPECT_NE(Record(), CEmulatedInstrument::MakeGlobalPattern());

    PlatScriptReset();
    StartEdit();
    PlatScriptPushAlert(1);
    ClickButton(kGlobalButtonReceive);
    Deliver();
    EXPECT_EQ(Record(), CEmulatedInstrument::MakeGlobalPattern());
    EXPECT_TRUE(m_pWindow->GetModified());
    EXPECT_EQ(Messages17(), 1);
    EXPECT_EQ(Shown(Field(0, 0)), ValueText(0, 0));
    EXPECT_EQ(Shown(Field(6, 39)), ValueText(6, 39));
    CCustomList* list = CcMap()->GetList();
    for (int row = 0; row < kGlobalCcMapRows; row += 9)
        EXPECT_EQ(std::string(list->GetItem(row)->GetCaption()),
                  CGlobalEditCcMapPageLayer::MapCaption(CcMap()->GetMapName(row), Get(5, row)))
            << row;

    // The menu's receive does the same; with a modal dialog open nothing.
    g_sGlobal.iDialogCount = 1;
    PlatScriptReset();
    // A dialog count of 1 makes the call return false before it raises an alert, so no answer is
    // queued. The count is global and has to go back to 0 for the steps and tests that follow.
    EXPECT_FALSE(Frame()->ReceiveGlobal());
    EXPECT_TRUE(Prompts(PlatScriptKind::Alert).empty());
    g_sGlobal.iDialogCount = 0;
}

TEST_F(GlobalEditPageTest, WritingTheGlobalDataAsksAndSendsTheDumpWithoutMarkingTheLibrary)
{
    Set(0, 1, 5);
    Set(6, 12, 77);
    Set(5, 3, 102);
    // Cancel sends nothing.
    PlatScriptPushAlert(2);
    EXPECT_FALSE(Frame()->TransmitGlobal());
    // The instrument is emulated beside the test, so its data is read once it is idle. This
    // matters for a check that nothing was sent as much as for one that something was.
    ASSERT_TRUE(m_pRig->emu.WaitUntilIdle(2000));
    EXPECT_EQ(m_pRig->emu.GetGlobal(), CEmulatedInstrument::MakeGlobalPattern());
    std::vector<PlatScriptPrompt> alerts = Prompts(PlatScriptKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].sTitle, Text("TitleWriteGlobal"));
    EXPECT_EQ(alerts[0].sMessage, Text("ConfirmWriteGlobal"));

    // With a modal dialog open: false without asking.
    PlatScriptReset();
    g_sGlobal.iDialogCount = 1;
    EXPECT_FALSE(Frame()->TransmitGlobal());
    EXPECT_TRUE(Prompts(PlatScriptKind::Alert).empty());
    g_sGlobal.iDialogCount = 0;

    // The button and OK: the result goes to the status log.
    StartEdit();
    PlatScriptPushAlert(1);
    ClickButton(kGlobalButtonTransmit);
    ASSERT_TRUE(m_pRig->emu.WaitUntilIdle(2000));
    EXPECT_EQ(m_pRig->emu.GetGlobal(), Record());
    EXPECT_FALSE(m_pWindow->GetModified());
    EXPECT_EQ(Messages17(), 0);

    // The menu's write-all on the global page is the same write.
    Set(0, 1, -3);
    PlatScriptPushAlert(1);
    m_pWindow->OnCommandMidiTransmitAll();
    ASSERT_TRUE(m_pRig->emu.WaitUntilIdle(2000));
    // The value -3 set for this step makes the record differ from what the first write left in the
    // instrument, so equality here proves that a second dump went out.
    EXPECT_EQ(m_pRig->emu.GetGlobal(), Record());
}

// Follows the restore point through its changes. It starts as the initial record, moves to the
// saved record when a global file is written, stays there when data is received from the
// instrument, and moves again when a file is loaded. The record is changed after each of these
// steps or by them, so a restore has something to undo.
TEST_F(GlobalEditPageTest, RestoreReturnsToTheDataLastLoadedOrSaved)
{
    // A new library: back to the initial record.
    const Bytes initial = Record();
    Set(0, 1, 7);
    Set(5, 0, 40);
    PlatScriptPushAlert(2);
    m_pWindow->OnCommandEditRestore();
    EXPECT_NE(Record(), initial) << "Cancel keeps the edits";
    std::vector<PlatScriptPrompt> alerts = Prompts(PlatScriptKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].sTitle, Text("TitleRestoreGlobal"));
    EXPECT_EQ(alerts[0].sMessage, Text("ConfirmRestoreGlobal"));
    StartEdit();
    PlatScriptPushAlert(1);
    m_pWindow->OnCommandEditRestore();
    Deliver();
    EXPECT_EQ(Record(), initial);
    EXPECT_EQ(Messages17(), 1);
    EXPECT_EQ(Shown(Field(0, 1)), ValueText(0, 1));
    EXPECT_EQ(std::string(CcMap()->GetList()->GetItem(0)->GetCaption()),
              CGlobalEditCcMapPageLayer::MapCaption(CcMap()->GetMapName(0), Get(5, 0)));

    // Saved to a global file: the saved record is the one restored.
    Set(0, 1, 3);
    const Bytes saved = Record();
    const std::string path = Path("Stage.tolvane2_glob");
    PlatScriptPushFile(path);
    ClickButton(kGlobalButtonSave);
    Set(0, 1, -9);
    PlatScriptPushAlert(1);
    Frame()->ExecuteRestore();
    EXPECT_EQ(Record(), saved);

    // Received from the instrument, then restored: the saved record again.
    PlatScriptPushAlert(1);
    ASSERT_TRUE(Frame()->ReceiveGlobal());
    EXPECT_EQ(Record(), CEmulatedInstrument::MakeGlobalPattern());
    PlatScriptPushAlert(1);
    Frame()->ExecuteRestore();
    EXPECT_EQ(Record(), saved);

    // Loaded from a file: that file's record.
    Set(0, 1, 11);
    CGlobal other;
    Accessor()->SetParameter(&other, 0u, 0u, 50);
    const std::string otherPath = Path("Other.tolvane2_glob");
    {
        CHfcFile file;
        ASSERT_TRUE(file.Open(otherPath.c_str(), CHfcFile::kModeWrite));
        other.SaveToFile(&file);
        ASSERT_TRUE(file.Close());
    }
    StartEdit();
    PlatScriptPushFile(otherPath);
    ClickButton(kGlobalButtonLoad);
    const Bytes loaded(other.GetDataPtr(), other.GetDataPtr() + CGlobal::kDataSize);
    EXPECT_EQ(Record(), loaded);
    EXPECT_TRUE(m_pWindow->GetModified());
    EXPECT_EQ(Messages17(), 1);
    EXPECT_EQ(Shown(Field(0, 0)), ValueText(0, 0));
    Set(0, 0, -20);
    PlatScriptPushAlert(1);
    Frame()->ExecuteRestore();
    EXPECT_EQ(Record(), loaded);
    EXPECT_EQ(PlatScriptFailures(), 0);
}

TEST_F(GlobalEditPageTest, ADamagedGlobalFileSaysSoAndLeavesTheDataAsItWas)
{
    Set(0, 1, 4);
    CGlobal other;
    const std::string path = Path("Short.tolvane2_glob");
    {
        CHfcFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CHfcFile::kModeWrite));
        other.SaveToFile(&file);
        ASSERT_TRUE(file.Close());
    }
    // The file is written properly first and then cut to 100 bytes, so its length is what is wrong
    // with it and the size error is the one expected.
    ASSERT_EQ(::truncate(path.c_str(), 100), 0);
    StartEdit();
    PlatScriptPushFile(path);
    PlatScriptPushAlert(1);
    ClickButton(kGlobalButtonLoad);
    ExpectReadErrorShown(*m_pResource, Log(), "LoadGlobal", "FileErrorDataSize", "Short.tolvane2_glob");
    EXPECT_EQ(Record(), m_asBefore);
    EXPECT_FALSE(m_pWindow->GetModified());
    EXPECT_EQ(Messages17(), 0);
    // Restore still returns to the data the library had before.
    PlatScriptPushAlert(1);
    // A failed load may change neither the record nor the restore point. The edit of 4 made at the
    // start is undone here, back to the initial data.
    Frame()->ExecuteRestore();
    EXPECT_EQ(Record(),
              Bytes(CX8830GlobalData::sm_mInitGlobalData, CX8830GlobalData::sm_mInitGlobalData + CGlobal::kDataSize));
}

// The restore point follows a save of the whole library as well as a save of the global file
// alone. One edit is made after the save, 88 to 0, and restoring must bring back the complete
// saved record.
TEST_F(GlobalEditPageTest, SavingTheLibraryMakesItsGlobalDataTheOneRestored)
{
    Set(6, 4, 88);
    Set(5, 9, 102);
    const Bytes saved = Record();
    PlatScriptPushFile(Path("Library.tolvane2_all"));
    m_pWindow->OnCommandSaveAs();
    EXPECT_FALSE(m_pWindow->GetModified());
    Set(6, 4, 0);
    PlatScriptPushAlert(1);
    Frame()->ExecuteRestore();
    EXPECT_EQ(Record(), saved);
    EXPECT_EQ(PlatScriptFailures(), 0);
}

TEST_F(GlobalEditPageTest, TheFrameAsksTheWindowForNewSheetsOnlyForItsTwoPages)
{
    struct Case {
        int page;
        bool asks;
    };
    const Case cases[] = {{1, true}, {0, true}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        m_mMessages.messages.clear();
        Frame()->ChangePage(c.page);
        Deliver();
        const std::vector<tagWindowMessage> asked = m_mMessages.Of(kWmGlobalPageChanged);
        ASSERT_EQ(asked.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_TRUE(shelltest::SameMessage(asked[0], kWmGlobalPageChanged, Library(), c.page, -1, 0));
            EXPECT_EQ(Frame()->GetCurrentPage(), c.page);
        }
        // Made again or kept, the sheets are on the window and show the data.
        ASSERT_NE(Sheet(), nullptr);
        // Sheet() and CcMap() are asked again after the change because the sheets may have been
        // replaced; a pointer kept from before the page change must not be used.
        ASSERT_NE(CcMap(), nullptr);
        EXPECT_GE(m_pWindow->GetLayerIndex(Sheet()), 0);
        EXPECT_GE(m_pWindow->GetLayerIndex(CcMap()), 0);
        EXPECT_EQ(Shown(Field(0, 0)), ValueText(0, 0));
    }
}
