// The CC-map sheet of the global page and its value dialog: the captions of
// the 64 lines, the dialog opened by a double click or Return on a line with
// what it offers and selects, what OK and Cancel write, an assignment the
// dialog does not offer kept as it is, the refresh on window messages, and
// the list's drawing: its back image from its own place of the background
// and a readable selected line in every colour scheme.
#include "framework/services/tagWindowMessage.h"
#include "pages/CGlobalEditCcMapPageLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/CCustomList.h"
#include "framework/hfc/CEfResourceManager.h"
#include "framework/hfc/CHfcBmp.h"
#include "pages/CGlobalMapValueDialog.h"
#include "pages/GlobalEditTable.h"
#include "platform/qt/PlatDialog.h"
#include "tests/support/GlobalPageTestSupport.h"

using namespace globaltest;

namespace {

// The value of Qt::Key_Return; the Enter key of the number pad has a different code.
constexpr int32_t kQtKeyReturn = 0x01000004;

class CcMapPageTest : public GlobalPageTest {
protected:
    CCustomList* List() { return CcMap()->GetList(); }
    std::string Caption(int row) { return List()->GetItem(row)->GetCaption(); }
    // The centre of a line's cell in the window.
    tagHfcPoint LinePoint(int row)
    {
        // A row is first turned into its place in the view and then into a point relative to the
        // page, so the page's corner is added to get window coordinates. The 100 and 7 move the
        // point from the cell's corner into its inside.
        tagHfcPoint cell{0, 0};
        List()->ViewIndexToPoint(&cell, List()->IndexToViewIndex(row));
        const tagHfcRect& page = CcMap()->GetRect();
        return tagHfcPoint{page.left + cell.x + 100, page.top + cell.y + 7};
    }
    // What the dialog showed: its title, name, items, selection.
    struct tagShown {
        std::string sTitle;
        std::string sName;
        std::vector<std::string> asItems;
        // No real selection gives -2: the pop-up's value less 1 is 0 or more for an item. A script
        // that did not run therefore cannot pass for one that found an item.
        int iSelected = -2;
        int iItems = 0;
    };
};

}  // namespace

TEST_F(CcMapPageTest, EachLineShowsItsNameAndAssignmentWithTheColonInOneColumn)
{
    struct Case {
        int value;
        const char* shown;
    };
    const Case cases[] = {
        {-1, "Off"}, {0, "CC# 00"}, {5, "CC# 05"}, {95, "CC# 95"}, {98, "CC# 98"}, {102, "CC# 102"}, {119, "CC# 119"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Set(5, 7, c.value);
        // Set stores the value; this message is what makes the page look at its lines again, and
        // the caption is read once it is delivered.
        m_pRegistry->SendMessageToAllWindow(EfMakeMessage(kWmGlobalParamChanged, Library(), -1, -1, 0), nullptr);
        Deliver();
        const std::string name = CcMap()->GetMapName(7);
        std::string expected = name;
        // Pads a short name and cuts a long one, so the separator starts at character 24 for any
        // name. "Pan" gets 21 spaces, 3 + 21 = 24.
        expected.resize(24, ' ');
        EXPECT_EQ(Caption(7), expected + " : " + c.shown);
    }
    // A name longer than the column is cut to it; a stored number above the
    // instrument's last reads Off.
    EXPECT_EQ(CGlobalEditCcMapPageLayer::MapCaption("An Assignment Name Past The Column", 12),
              "An Assignment Name Past  : CC# 12");
    // Above 119 the caption falls back to Off, unlike 98 in the table above, which the dialog does
    // not offer but the caption still shows as a number.
    EXPECT_EQ(CGlobalEditCcMapPageLayer::MapCaption("Pan", 127), "Pan" + std::string(21, ' ') + " : Off");
    for (int row = 0; row < kGlobalCcMapRows; ++row)
        EXPECT_EQ(Caption(row).substr(24, 3), " : ") << row;
    // Rows down the first column, then the second.
    EXPECT_EQ(List()->IndexToViewIndex(31), 31);
    // With 32 rows to a column, row 31 ends the first column and row 32 starts the second, so rows
    // 0 and 32 share a y and lie one column's width apart.
    tagHfcPoint first{0, 0};
    tagHfcPoint second{0, 0};
    List()->ViewIndexToPoint(&first, List()->IndexToViewIndex(0));
    List()->ViewIndexToPoint(&second, List()->IndexToViewIndex(32));
    EXPECT_EQ(second.y, first.y);
    EXPECT_EQ(second.x - first.x, kCcMapListWidth / kCcMapListColumns);
    // Outside the rows.
    EXPECT_EQ(CcMap()->GetMapValue(-1), -1);
    // The value for a row out of range is -1, the same as for Off, so the value alone cannot tell
    // the two apart; the null name can.
    EXPECT_EQ(CcMap()->GetMapValue(64), -1);
    EXPECT_EQ(CcMap()->GetMapName(64), nullptr);
    // The whole record is compared, so a write that landed in some other parameter would be seen
    // too.
    const Bytes before = Record();
    CcMap()->SetMapValue(64, 3);
    CcMap()->ExecuteMapEdit(-1);
    EXPECT_EQ(Record(), before);
}

TEST_F(CcMapPageTest, TheDialogOpensOnTheAssignmentAndOkWritesTheChoice)
{
    struct Case {
        const char* what;
        int row;
        int stored;
        int button;    // 500 OK, 501 Cancel
        int choose;    // item selected before the button, -1 none
        // Item 0 is Off, items 1 to 96 are numbers 0 to 95, and items 97 to 114 are numbers 102 to
        // 119. So 5 opens on item 6, 102 on 97 and 119 on 114.
        int selected;  // the item the dialog opened on
        // Off, 96 numbers and 18 numbers make 115. A stored number outside these is added as one
        // more item at index 115, so that OK without a choice can keep it.
        size_t items;
        // Follows from the chosen item: item 104 is 102 + (104 - 97) = 109, item 3 is number 2,
        // and item 0 is -1.
        int written;  // the row's value afterwards
        // False for Cancel and also for OK on the item the dialog opened on; then the record, the
        // modified flag and the messages must all stay as they were.
        bool writes;
    };
    const Case cases[] = {
        {"119 is the last item, Off stores -1", 3, 119, 500, 0, 114, 115, -1, true},
        {"5", 40, 5, 500, 104, 6, 115, 109, true},
        {"Off", 10, -1, 500, 1, 0, 115, 0, true},
        {"Cancel", 20, 30, 501, 50, 31, 115, 30, false},
        {"OK on the same item", 63, 102, 500, -1, 97, 115, 102, false},
        // Not offered: kept as it is, after the table's items.
        {"98 kept by OK", 0, 98, 500, -1, 115, 116, 98, false},
        {"98 changed", 0, 98, 500, 3, 115, 116, 2, true},
        {"100 kept by OK", 33, 100, 500, -1, 115, 116, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Set(5, c.row, c.stored);
        // Written raw where the accessor would clip.
        Accessor()->SetParameterDirect(Global(), {5, static_cast<uint32_t>(c.row)}, c.stored);
        // Lets the page take up the stored value, which was written past it.
        CcMap()->CheckParameter();
        // Comes after the stored value is in place, so that this preparation does not count as
        // part of the edit compared with m_asBefore.
        StartEdit();
        tagShown shown;
        // Has to be queued before the double click, because the dialog opens and is answered
        // inside that call. The lambda holds shown and c by reference; both live until the end of
        // this round of the loop.
        PlatScriptPushDialog(c.button, [&](void* context) {
            auto* dialog = static_cast<PlatDialog*>(context);
            shown.sTitle = PlatGetDialogTitle(dialog);
            shown.sName = PlatGetDialogItemText(dialog, CModalDialog::kSignature, CGlobalMapValueDialog::kItemName);
            // The pop-up's item values count from 1.
            shown.iSelected =
                PlatGetDialogItemValue(dialog, CModalDialog::kSignature, CGlobalMapValueDialog::kItemValue) - 1;
            shown.iItems =
                PlatGetDialogItemMaximum(dialog, CModalDialog::kSignature, CGlobalMapValueDialog::kItemValue);
            // Choosing happens after the opening state has been read, otherwise the selection
            // recorded would be the script's own. Items count from 0 in the table and from 1 in
            // the pop-up, hence the + 1.
            if (c.choose >= 0)
                PlatSetDialogItemValue(dialog, CModalDialog::kSignature, CGlobalMapValueDialog::kItemValue,
                                       c.choose + 1);
        });
        const tagHfcPoint p = LinePoint(c.row);
        DoubleClick(p.x, p.y);
        // A script still waiting means that no dialog took it. The test stops, since shown would
        // be empty and the next dialog would be given the wrong script.
        ASSERT_EQ(PlatScriptPending(), 0u) << "the dialog did not open";
        EXPECT_EQ(shown.sTitle, "CC# Map");
        EXPECT_EQ(shown.sName, CcMap()->GetMapName(c.row));
        EXPECT_EQ(shown.iSelected, c.selected);
        EXPECT_EQ(shown.iItems, static_cast<int>(c.items));
        EXPECT_EQ(Get(5, c.row), c.written);
        if (c.writes) {
            // Compares with the record from before the edit with this one parameter changed, so a
            // change to a neighbouring row fails as well.
            EXPECT_EQ(Record(), ExpectedRecord(m_asBefore, 5, c.row, c.written));
            EXPECT_TRUE(m_pWindow->GetModified());
            EXPECT_EQ(Messages17(), 1);
        } else {
            EXPECT_EQ(Record(), m_asBefore);
            EXPECT_FALSE(m_pWindow->GetModified());
            EXPECT_EQ(Messages17(), 0);
        }
        EXPECT_EQ(Caption(c.row), CGlobalEditCcMapPageLayer::MapCaption(CcMap()->GetMapName(c.row), c.written));
    }
    EXPECT_EQ(PlatScriptFailures(), 0);
}

TEST_F(CcMapPageTest, TheDialogOffersOffAndTheNumbersTheInstrumentMaps)
{
    // Straight from the dialog: what it lists for a block.
    struct Case {
        // The position in the table of offered numbers, 6 for number 5. kCcNumberCount, one past
        // the table's end, marks a value that is not in it and makes the dialog add that value as
        // its last item.
        int index;
        int value;
        size_t items;
        const char* last;
    };
    const Case cases[] = {
        {6, 5, 115, "CC# 119"},
        {CGlobalEditCcMapPageLayer::kCcNumberCount, 100, 116, "CC# 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        tagGlobalMapValueBlock block{CGlobalEditCcMapPageLayer::kMapValueKind, "CC# Map", "Panpot", c.index, c.value};
        CGlobalMapValueDialog dialog;
        std::vector<std::string> items;
        // Answered with Cancel. The items are read through the dialog object while it is open,
        // from inside the script.
        PlatScriptPushDialog(501, [&](void* context) {
            // The pictures are for looking at; without the variable nothing is saved and the
            // checks below are the same.
            if (const char* dir = std::getenv("TL2_RENDER_DIR")) {
                EXPECT_TRUE(
                    PlatSaveDialogImage(static_cast<PlatDialog*>(context),
                                        std::string(dir) + "/cc-map-dialog-" + std::to_string(c.value) + ".png"));
            }
            const int32_t count = dialog.GetComboCount(CGlobalMapValueDialog::kItemValue);
            for (int32_t i = 0; i < count; ++i) {
                char text[64] = {};
                dialog.GetComboItem(CGlobalMapValueDialog::kItemValue, i, text, sizeof text);
                items.emplace_back(text);
            }
        });
        // Runs without a parent window and returns -1 for Cancel. The script fills items during
        // this call, so they can be checked right after it.
        EXPECT_EQ(dialog.Execute(nullptr, &block), -1);
        ASSERT_EQ(items.size(), c.items);
        EXPECT_EQ(items[0], "Off");
        EXPECT_EQ(items[1], "CC# 00");
        EXPECT_EQ(items[96], "CC# 95");
        // The numbers 96 to 101 are left out, so the item after 95 is 102.
        EXPECT_EQ(items[97], "CC# 102");
        EXPECT_EQ(items.back(), c.last);
        EXPECT_EQ(std::count(items.begin(), items.end(), "CC# 96"), 0);
        EXPECT_EQ(std::count(items.begin(), items.end(), "CC# 101"), 0);
        EXPECT_EQ(block.iIndex, c.index) << "Cancel leaves the block";
    }
    // The table behind the menu.
    EXPECT_EQ(CGlobalEditCcMapPageLayer::FindCcNumber(-1), 0);
    // Positions count Off as 0, so number 95 is at 95 + 1 = 96. In the calls around this one -1
    // has two meanings: as an argument it is Off, which is found at 0, and as a result it means
    // the number is not offered.
    EXPECT_EQ(CGlobalEditCcMapPageLayer::FindCcNumber(95), 96);
    EXPECT_EQ(CGlobalEditCcMapPageLayer::FindCcNumber(102), 97);
    EXPECT_EQ(CGlobalEditCcMapPageLayer::FindCcNumber(119), 114);
    EXPECT_EQ(CGlobalEditCcMapPageLayer::FindCcNumber(96), -1);
    EXPECT_EQ(CGlobalEditCcMapPageLayer::FindCcNumber(120), -1);
}

TEST_F(CcMapPageTest, ReturnOnTheSelectedLineOpensTheDialog)
{
    Set(5, 0, 20);
    CcMap()->CheckParameter();
    Settle();
    // Return acts on the selected line, so without row 0 selected the rest of the test would say
    // nothing about it.
    ASSERT_TRUE(List()->GetItemSelected(0));
    StartEdit();
    int selected = -2;
    PlatScriptPushDialog(500, [&](void* context) {
        auto* dialog = static_cast<PlatDialog*>(context);
        // The stored number 20 is item 21, since Off comes first.
        selected = PlatGetDialogItemValue(dialog, CModalDialog::kSignature, CGlobalMapValueDialog::kItemValue) - 1;
        // Pop-up values count from 1 and item 0 is Off, so 23 is item 22, which is number 21, the
        // value expected below.
        PlatSetDialogItemValue(dialog, CModalDialog::kSignature, CGlobalMapValueDialog::kItemValue, 23);
    });
    PlatSimulateKey(Plat(), true, kQtKeyReturn, 0, "\r", false);
    PlatSimulateKey(Plat(), false, kQtKeyReturn, 0, "\r", false);
    // The dialog is looked for after Deliver, so it may open while the key's messages are being
    // handled and need not open inside the key call.
    Deliver();
    ASSERT_EQ(PlatScriptPending(), 0u) << "Return opened no dialog";
    EXPECT_EQ(selected, 21);
    EXPECT_EQ(Get(5, 0), 21);
    EXPECT_TRUE(m_pWindow->GetModified());
}

TEST_F(CcMapPageTest, MessagesOfAnyLibraryRefreshTheLinesThatChanged)
{
    Settle();
    // Cleared on every row first, so that a row found dirty later was marked by the refresh under
    // test and not by the page's first drawing.
    for (int row = 0; row < kGlobalCcMapRows; ++row)
        List()->GetItem(row)->SetDirty(false);
    Set(5, 12, 77);
    // From another library's page: this list looks again too.
    m_pRegistry->SendMessageToAllWindow(EfMakeMessage(kWmGlobalParamChanged, Library() + 3, -1, -1, 0), nullptr);
    Deliver();
    EXPECT_EQ(Caption(12), CGlobalEditCcMapPageLayer::MapCaption(CcMap()->GetMapName(12), 77));
    // A refresh looks at the whole list but must mark just the row whose caption changed; marking
    // the others would redraw lines that look the same.
    for (int row = 0; row < kGlobalCcMapRows; ++row)
        EXPECT_EQ(List()->GetItem(row)->IsDirty(), row == 12) << row;
    // The second kind of message, sent when a bank's data is replaced, has to bring the captions
    // up to date in the same way.
    Set(5, 13, -1);
    m_pRegistry->SendMessageToAllWindow(EfMakeMessage(kWmBankDataReplaced, Library(), -1, -1, 0), nullptr);
    Deliver();
    EXPECT_EQ(Caption(13), CGlobalEditCcMapPageLayer::MapCaption(CcMap()->GetMapName(13), -1));
}

TEST_F(CcMapPageTest, TheListDrawsOverItsOwnPlaceOfTheBackgroundWithAReadableSelection)
{
    for (int scheme = 0; scheme < 3; ++scheme) {
        SCOPED_TRACE(scheme);
        // Set before the window is opened, as the window's image and the background fetched below
        // must be of the same scheme.
        g_sGlobal.iBackgroundColourInUse = scheme;
        CLibraryWindow* w = OpenNew(30, 30);
        w->ChangeCurrentPage(1, false);
        Settle();
        Tick();
        // The picture is read straight from the window's image, so the page has to be shown,
        // settled and its pending drawing flushed before this point.
        w->FlushUpdateRect();
        Deliver();
        Render(w, "cc-map-" + std::to_string(scheme));
        const CHfcBmp* image = w->GetImage();
        CHfcBmp* background = GlobalEditBackground();
        ASSERT_NE(image, nullptr);
        ASSERT_NE(background, nullptr);
        // Where the lines leave the list's back showing (right of line 40's
        // text, the rule between the columns), the window shows the
        // background at the same place.
        auto* map = dynamic_cast<CGlobalEditCcMapPageLayer*>(w->GetGlobalPageLayer(1));
        ASSERT_NE(map, nullptr);
        const int pageX = map->GetRect().left;
        const int pageY = map->GetRect().top;
        // The background picture starts at the global edit area, not at the window's corner, so
        // that offset is taken off. A page drawn with the wrong origin would show shifted pixels
        // at the points below.
        const int backX = pageX - kGlobalEditX;
        const int backY = pageY - kGlobalEditY;
        // The last pixel column of the list's first column.
        const int ruleX = kCcMapListX + kCcMapListWidth / kCcMapListColumns - 1;
        const tagHfcPoint points[] = {{ruleX, 200}, {ruleX, 401}, {kCcMapListWidth - 3, 300}, {212, 100}};
        for (const tagHfcPoint& p : points)
            EXPECT_EQ(image->GetPixel(pageX + p.x, pageY + p.y), background->GetPixel(backX + p.x, backY + p.y))
                << p.x << ", " << p.y;
        // The selected line (row 0): its darkest and lightest pixels are
        // text and fill, at 4.5:1 or more.
        auto luminance = [](uint32_t c) {
            // Relative luminance as WCAG defines it: each sRGB channel is made linear and then
            // weighted, so black gives 0 and white 1.
            auto lin = [](uint32_t v) {
                const double s = v / 255.0;
                return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * lin((c >> 16) & 0xFF) + 0.7152 * lin((c >> 8) & 0xFF) + 0.0722 * lin(c & 0xFF);
        };
        // The two start at opposite ends of the range, so the first pixel read replaces both.
        double darkest = 1.0;
        double lightest = 0.0;
        tagHfcPoint cell{0, 0};
        // View index 0 is row 0, the line selected when the page opens.
        map->GetList()->ViewIndexToPoint(&cell, 0);
        // Stays a few pixels inside the cell, so that its edges and the neighbouring line do not
        // count as text or fill.
        for (int y = 4; y < 13; ++y)
            for (int x = 6; x < 200; ++x) {
                const double l = luminance(image->GetPixel(pageX + cell.x + x, pageY + cell.y + y));
                darkest = std::min(darkest, l);
                lightest = std::max(lightest, l);
            }
        // The WCAG contrast ratio, where 0.05 stands for stray light: equal colours give 1, black
        // on white 1.05 / 0.05 = 21.
        EXPECT_GE((lightest + 0.05) / (darkest + 0.05), 4.5);
        w->CHfcWindow::Destroy();
        Deliver();
    }
    // The scheme is a global that outlives the test, and the loop leaves it at 2 when it has run
    // through.
    g_sGlobal.iBackgroundColourInUse = 0;
}
