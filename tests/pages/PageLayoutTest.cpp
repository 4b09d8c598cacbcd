// Where the editing pages put their texts, measured on the real pages: each
// value-overlay label (at the widest text its parameter has) inside the page
// and clear of every other control and label, each field (the global
// sheet's too) wide enough for the longest text of its parameter, and the
// background's marks on their controls with the labels clear of every
// control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "controls/CCustomControl.h"
#include "controls/CCustomStaticText.h"
#include "data/model/CGlobal.h"
#include "data/params/CVxGlobalAccessor.h"
#include "pages/ArpEditTable.h"
#include "pages/CArpEditWindow.h"
#include "pages/CMasterFxEditLayer.h"
#include "pages/CMasterFxEditWindow.h"
#include "pages/CMasterFxKnobAssignTable.h"
#include "pages/CProgramEditWindow.h"
#include "pages/CTimbreEditWindow.h"
#include "pages/CTimbreEqEditWindow.h"
#include "pages/CVocoderEditWindow.h"
#include "pages/GlobalEditTable.h"
#include "pages/MasterFxEditTable.h"
#include "pages/ProgramEditTable.h"
#include "pages/TimbreEditTable.h"
#include "pages/TimbreEqEditTable.h"
#include "pages/VocoderEditTable.h"
#include "shell/CValueDisplayLayer.h"
#include "tests/support/EditPageTestSupport.h"

using namespace edittest;

namespace {

// Picks the window OpenPage() creates and the parameters Varied() returns. A new enumerator needs
// a case in OpenPage() and a row in kPages, or the loops over the pages pass it by.
enum ePage { kProgramPage, kTimbrePage, kTimbreEqPage, kArpPage, kVocoderPage, kMasterFxPage };

// One page under test with the constant table it is built from. Row i of pRows describes control i
// of the opened page, and the tests index both with the same number, so the order of the table
// matters.
struct tagPage {
    ePage eWhich;
    const char* pName;
    const tagEditControlRow* pRows;
    size_t uCount;
};

// The tests that loop over the pages run in this order, and the windows they open stay open
// together until TearDown(). The counts come from the tables themselves, so a row added to a table
// is measured without a change here.
const tagPage kPages[] = {
    {kProgramPage, "program", kProgramEditControls, std::size(kProgramEditControls)},
    {kTimbrePage, "timbre synth", kTimbreEditControls, std::size(kTimbreEditControls)},
    {kTimbreEqPage, "timbre EQ", kTimbreEqEditControls, std::size(kTimbreEqEditControls)},
    {kArpPage, "arpeggiator", kArpEditControls, std::size(kArpEditControls)},
    {kVocoderPage, "vocoder", kVocoderEditControls, std::size(kVocoderEditControls)},
    {kMasterFxPage, "master effect", kMasterFxEditControls, std::size(kMasterFxEditControls)},
};

// The value texts the overlay and the fields cut: 31 characters.
constexpr size_t kLongestShown = CValueDisplayLayer::kTextSize - 1;

// A rectangle with no width or no height, or with its edges swapped, counts as empty. The tests
// use (0, 0)-(0, 0) to say that a control has no label.
bool Empty(const tagHfcRect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// True when the two rectangles keep `gap` pixels between them.
bool Apart(const tagHfcRect& a, const tagHfcRect& b, int gap)
{
    // An empty rectangle covers nothing. Without this test the (0, 0)-(0, 0) of a missing label
    // would count as touching a control that lies at the page's top left corner.
    if (Empty(a) || Empty(b))
        return true;
    // Room on one side is enough, and right and bottom are the first pixels outside. With a gap of
    // 2, a right edge at 10 and a left edge at 12 pass (10 + 2 <= 12), while a left edge at 11
    // fails unless another side is clear. A gap of 0 lets the two share an edge.
    return a.right + gap <= b.left || b.right + gap <= a.left || a.bottom + gap <= b.top || b.bottom + gap <= a.top;
}

// The right and bottom edges may equal the page's size, since they lie one pixel past the
// rectangle.
bool Inside(const tagHfcRect& r, int width, int height)
{
    return r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
}

tagHfcRect Rect(const tagPanelBox& b)
{
    return tagHfcRect{b.iLeft, b.iTop, b.iRight, b.iBottom};
}

// The text serves the failure messages and, in the test of the background marks, the comparison
// itself: two rectangles are equal when their texts are.
std::string Describe(const tagHfcRect& r)
{
    // Four 32-bit numbers of at most 11 characters, the 9 characters between them and the final
    // zero make 54, so the text is not cut.
    char text[64];
    std::snprintf(text, sizeof(text), "(%d, %d)-(%d, %d)", r.left, r.top, r.right, r.bottom);
    return text;
}

// Opens the real editing windows and measures the parameters behind their controls. The helpers
// change and read the program through the accessor. They do not refresh the page, so a test that
// reads a control's own text has to refresh it first.
class PageLayoutTest : public EditPageTest {
protected:
    // The windows go first, while the fixture they were opened in still stands. The qualified call
    // runs CHfcWindow's own Destroy() and passes by any override in the window classes.
    void TearDown() override
    {
        for (CBaseWindow* w : m_apOpen)
            w->CHfcWindow::Destroy();
        Deliver();
        EditPageTest::TearDown();
    }
    // Creates the window of one page, brings it to the front and returns its main layer, whose
    // control numbers match the table's rows. A failed creation is reported here without ending
    // the test, so callers check the layer before they use it.
    CBaseLayer* OpenPage(ePage which)
    {
        CBaseWindow* w = nullptr;
        bool created = false;
        switch (which) {
        case kProgramPage: {
            // The program window's Create() takes no timbre number, so it does not go through
            // Made().
            auto* p = new CProgramEditWindow;
            created = p->Create("Program", 30, 30, Param(), kProgram);
            w = p;
            break;
        }
        // The two timbre windows are opened on timbre 0, which Varied() relies on. The windows
        // that belong to no single timbre get -1.
        case kTimbrePage: w = Made(new CTimbreEditWindow, 0, &created); break;
        case kTimbreEqPage: w = Made(new CTimbreEqEditWindow, 0, &created); break;
        case kArpPage: w = Made(new CArpEditWindow, -1, &created); break;
        case kVocoderPage: w = Made(new CVocoderEditWindow, -1, &created); break;
        case kMasterFxPage: w = Made(new CMasterFxEditWindow, -1, &created); break;
        }
        EXPECT_TRUE(created);
        Front(w);
        m_apOpen.push_back(w);
        return w->GetMainLayer();
    }
    // Keeps the window's own type for the call of Create() and hands the window back as the common
    // base class. Whether the creation worked goes out through `created`, as the return value is
    // taken by the window.
    template <class Window>
    CBaseWindow* Made(Window* w, int timbre, bool* created)
    {
        *created = w->Create("Edit", 30, 30, Param(), kProgram, timbre);
        return w;
    }

    // The longest value text of a parameter over its range, in the
    // program as it stands.
    size_t LongestText(const tagVxCommonParamId& id)
    {
        // Tries each value from the minimum to the maximum, both included. The range and the texts
        // are asked of the program as it stands, so they can differ between the states
        // ForEachState() makes.
        size_t longest = 0;
        const int min = Accessor()->GetParameterMin(Program(), id);
        const int max = Accessor()->GetParameterMax(Program(), id);
        for (int v = min; v <= max; ++v) {
            // Cleared for each value, so that a call that writes nothing counts as an empty text
            // and not as the text of the value before.
            char text[256] = {};
            Accessor()->GetParameterValueString(Program(), id, v, text, sizeof(text));
            // A text is counted up to the 31 characters that can be shown: one of 40 characters
            // counts as 31.
            longest = std::max(longest, std::min(std::strlen(text), kLongestShown));
        }
        return longest;
    }
    // Runs `f` in every program state the varied parameters make (all
    // their values combined), and puts the program back after.
    void ForEachState(const std::vector<tagVxCommonParamId>& varied, const std::function<void()>& f, size_t k = 0)
    {
        // The depth k walks along the list, and past its end all parameters are set and `f` runs.
        // Two parameters with 3 and 4 values give 12 runs, and an empty list gives one run in the
        // program as it stands.
        if (k == varied.size()) {
            f();
            return;
        }
        const tagVxCommonParamId& id = varied[k];
        // Read before the loop overwrites it. Each level puts its own parameter back when its loop
        // ends, so the inner ones are restored before the outer one takes its next value.
        const int before = Get(id);
        for (int v = Accessor()->GetParameterMin(Program(), id); v <= Accessor()->GetParameterMax(Program(), id); ++v) {
            Set(id, v);
            ForEachState(varied, f, k + 1);
        }
        Set(id, before);
    }
    // The parameters whose values change what other controls' texts say
    // (the oscillator controls follow OSC 1's wave and modulation).
    static std::vector<tagVxCommonParamId> Varied(ePage which)
    {
        // Both ids name sub 0, the timbre OpenPage() opens the window for. The other pages give an
        // empty list, and so a single run.
        if (which == kTimbrePage)
            return {{2, 19, 0}, {2, 21, 0}};
        return {};
    }

    // The windows OpenPage() made, in the order they were opened. The tests leave them open, and
    // TearDown() destroys them.
    std::vector<CBaseWindow*> m_apOpen;
};

}  // namespace

// Works in three passes: the widest text of each label over all states, then the label rectangles,
// then the comparisons. The rectangles must all exist before the last pass, because a label is
// also compared with those of later controls.
TEST_F(PageLayoutTest, EachValueLabelStandsByItsOwnControlAndCoversNoOther)
{
    for (const tagPage& c : kPages) {
        SCOPED_TRACE(c.pName);
        CBaseLayer* page = OpenPage(c.eWhich);
        ASSERT_NE(page, nullptr);
        const int count = page->GetCustomControlCount();
        // Each label at the widest text its parameter has in any state.
        std::vector<size_t> widest(static_cast<size_t>(count), 0);
        ForEachState(Varied(c.eWhich), [&] {
            for (int i = 0; i < count; ++i) {
                CCustomControl* custom = page->GetCustomControl(i);
                // A control without a value display keeps a width of 0 here and an empty rectangle
                // below, and so takes no part in the comparisons.
                if (custom->GetControlInfo().valueDisplay != 0)
                    widest[static_cast<size_t>(i)] =
                        std::max(widest[static_cast<size_t>(i)], LongestText(page->GetControlCommonId(custom)));
            }
        });
        std::vector<tagHfcRect> labels(static_cast<size_t>(count), tagHfcRect{0, 0, 0, 0});
        for (int i = 0; i < count; ++i) {
            const tagCustomControlInfo info = page->GetCustomControl(i)->GetControlInfo();
            if (info.valueDisplay == 0)
                continue;
            const int n = static_cast<int>(widest[static_cast<size_t>(i)]);
            // The origin depends on the number of characters as well as on the control's place, so
            // it is asked for the widest text. The label is then n character widths plus 3 pixels
            // wide.
            const tagHfcPoint p =
                CCustomControl::GetValueTextOrigin(info.displayPosition, page->GetControl(i)->GetRect(), n);
            labels[static_cast<size_t>(i)] = tagHfcRect{p.x, p.y, p.x + CValueDisplayLayer::kCharWidth * n + 3,
                                                        p.y + CValueDisplayLayer::kLabelHeight};
        }
        for (int i = 0; i < count; ++i) {
            const tagHfcRect& label = labels[static_cast<size_t>(i)];
            if (Empty(label))
                continue;
            SCOPED_TRACE("the label of control " + std::to_string(i) + " at " + Describe(label));
            EXPECT_TRUE(Inside(label, page->GetWidth(), page->GetHeight()));
            for (int j = 0; j < count; ++j) {
                // Its own name on the panel stays readable too.
                const tagHfcRect printed = Rect(PanelLabelBox(EditControlPanelMark(c.pRows[j])));
                EXPECT_TRUE(Apart(label, printed, 0)) << "covers the printed label of control " << j;
                // The label belongs beside its own control, so the two pixels of air are not asked
                // of that pair. The printed name above is checked for the own control too.
                if (j == i)
                    continue;
                // Two pixels of air, or it reads as the other's.
                const tagHfcRect& other = page->GetControl(j)->GetRect();
                EXPECT_TRUE(Apart(label, other, 2)) << "touches control " << j << " at " << Describe(other);
                // Each pair of labels is compared once, from the lower number: labels 2 and 5 meet
                // at i = 2 and are skipped at i = 5.
                EXPECT_TRUE(j < i || Apart(label, labels[static_cast<size_t>(j)], 0))
                    << "covers the label of control " << j;
            }
        }
    }
}

TEST_F(PageLayoutTest, EveryFieldHoldsTheLongestTextOfItsParameter)
{
    for (const tagPage& c : kPages) {
        // The master-effect page binds its fields by type (its own test).
        if (c.eWhich == kMasterFxPage)
            continue;
        SCOPED_TRACE(c.pName);
        CBaseLayer* page = OpenPage(c.eWhich);
        ASSERT_NE(page, nullptr);
        // Rows that are no value fields stay at 0 and pass the comparison below without being
        // measured.
        std::vector<size_t> longest(c.uCount, 0);
        ForEachState(Varied(c.eWhich), [&] {
            for (size_t i = 0; i < c.uCount; ++i) {
                const tagEditControlRow& row = c.pRows[i];
                if ((row.iClass == kEditCtlEditText || row.iClass == kEditCtlStaticText) &&
                    row.iEditKind == kEditKindValue)
                    longest[i] = std::max(
                        longest[i], LongestText(page->GetControlCommonId(page->GetCustomControl(static_cast<int>(i)))));
            }
        });
        for (size_t i = 0; i < c.uCount; ++i) {
            SCOPED_TRACE("field " + std::to_string(i));
            // iWidth counts characters. As LongestText() stops at 31, a field of 31 columns passes
            // with any text.
            EXPECT_LE(longest[i], static_cast<size_t>(c.pRows[i].iWidth));
        }
    }
}

TEST_F(PageLayoutTest, TheProgramPageDisplaysHoldEveryTextTheyShow)
{
    // Each display shows a text made of other parameters: every state of
    // those, refreshed through the page, read back from the display.
    struct Case {
        int control;
        std::vector<tagVxCommonParamId> varied;
    };
    // Display 3 has no row here; ProgramEditPageTest expects it to stay empty.
    const Case cases[] = {
        {kProgramCtlFirstDisplay + 0, {{8, 1, 0}}},               // arpeggiator type
        {kProgramCtlFirstDisplay + 1, {{8, 2, 0}, {7, 2, 0}}},    // latch, key sync
        {kProgramCtlFirstDisplay + 2, {{5, 6, 0}}},               // vocoder source
        {kProgramCtlFirstDisplay + 4, {{6, 1, 0}, {6, 2, 0}}},    // effect 1's ribbon parameter
        {kProgramCtlFirstDisplay + 5, {{6, 25, 0}, {6, 26, 0}}},  // effect 2's
    };
    auto* page = dynamic_cast<CEditLayerBase*>(OpenPage(kProgramPage));
    ASSERT_NE(page, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const int columns = kProgramEditControls[c.control].iWidth;
        ForEachState(c.varied, [&] {
            // Setting a parameter changes the program and not the control. Without this refresh
            // the same old text would be measured in every state.
            page->UpdateParameter(c.control);
            char text[256] = {};
            page->GetCustomControl(c.control)->GetText(text, sizeof(text));
            EXPECT_LE(std::strlen(text), static_cast<size_t>(columns)) << '"' << text << '"';
        });
    }
}

TEST_F(PageLayoutTest, TheEffectFieldsHoldEveryNameAndValueOfEveryType)
{
    // The master-effect page lays each type's parameters out anew: the
    // names, the values and the ribbon's choices of every type fit.
    CVxProgramAccessor* accessor = Accessor();
    for (int e = 0; e < CMasterFxEditLayer::kEffects; ++e) {
        const int base = CMasterFxEditLayer::kRowsPerEffect * e;
        const tagVxCommonParamId type = CMasterFxEditLayer::GetCommonId(base + CMasterFxEditLayer::kRowType);
        EXPECT_LE(LongestText(type), static_cast<size_t>(kMasterFxTypeChars));
        // Visibility, names and ranges are asked again under each type, and the type is put back
        // at the end.
        ForEachState({type}, [&] {
            SCOPED_TRACE("effect " + std::to_string(e + 1) + " type " + std::to_string(Get(type)));
            for (int k = 0; k < CMasterFxEditLayer::kParams; ++k) {
                const tagVxCommonParamId id =
                    CMasterFxEditLayer::GetCommonId(base + CMasterFxEditLayer::kRowFirstParam + k);
                if (!accessor->IsVisible(Program(), id))
                    continue;
                SCOPED_TRACE(k);
                const char* name = accessor->GetParameterName(Program(), id);
                EXPECT_LE(std::strlen(name != nullptr ? name : ""), static_cast<size_t>(kMasterFxLabelChars));
                EXPECT_LE(LongestText(id), static_cast<size_t>(kMasterFxValueChars));
            }
            EXPECT_LE(LongestText(CMasterFxEditLayer::GetCommonId(base + CMasterFxEditLayer::kRowPolarity)),
                      static_cast<size_t>(kMasterFxValueChars));
            // Built inside the loop over the types, so that it is made from the program with the
            // current type set.
            const CMasterFxKnobAssignTable table(Program(), static_cast<unsigned int>(e));
            // The bound is included, so the index equal to GetCount() is asked for as well. A null
            // name counts as an empty text.
            for (int v = 0; v <= table.GetCount(); ++v) {
                const char* name = table.GetParameterNameByControlIndex(v);
                EXPECT_LE(std::strlen(name != nullptr ? name : ""), static_cast<size_t>(kMasterFxValueChars));
            }
        });
    }
}

TEST_F(PageLayoutTest, TheGlobalSheetHoldsEveryNameAndValue)
{
    // Each entry of the settings sheet: its name and the longest text of
    // its value, in the sheet's columns.
    CVxGlobalAccessor* accessor = VxGetGlobalAccessor();
    ASSERT_NE(accessor, nullptr);
    CGlobal* global = m_mBanks.GetGlobal();
    ASSERT_NE(global, nullptr);
    for (const tagGlobalControlTable& entry : kGlobalControlTable) {
        if (entry.bHeading != 0)
            continue;
        SCOPED_TRACE(std::to_string(entry.iGroup) + ", " + std::to_string(entry.iIndex));
        const tagVxGlobalParamId id{static_cast<uint32_t>(entry.iGroup), static_cast<uint32_t>(entry.iIndex)};
        size_t longest = 0;
        for (int v = accessor->GetParameterMin(global, id); v <= accessor->GetParameterMax(global, id); ++v) {
            char text[256] = {};
            accessor->GetParameterValueString(global, id, v, text, sizeof(text));
            longest = std::max(longest, std::strlen(text));
        }
        // A scale cell has its own column width and no name to measure; the other entries are held
        // to the field width and to the name column.
        const bool cell = entry.iKind == kGlobalEntryScaleCell;
        EXPECT_LE(longest, static_cast<size_t>(cell ? kGlobalScaleChars : kGlobalFieldChars));
        if (!cell) {
            const char* name = accessor->GetParameterName(global, id);
            EXPECT_LE(std::strlen(name != nullptr ? name : ""), static_cast<size_t>(kGlobalNameChars));
        }
    }
}

TEST_F(PageLayoutTest, TheBackgroundMarksLieOnTheirControlsAndTheLabelsClearOfEveryControl)
{
    // A label needs air: two pixels to any control.
    constexpr int kGap = 2;
    for (const tagPage& c : kPages) {
        SCOPED_TRACE(c.pName);
        CBaseLayer* page = OpenPage(c.eWhich);
        ASSERT_NE(page, nullptr);
        for (size_t i = 0; i < c.uCount; ++i) {
            SCOPED_TRACE("control " + std::to_string(i));
            const tagPanelMark mark = EditControlPanelMark(c.pRows[i]);
            const tagHfcRect& own = page->GetControl(static_cast<int>(i))->GetRect();
            // A mark that is a label alone has no box to compare. The others must match their
            // control's rectangle to the pixel.
            if (mark.iKind != kPanelMarkLabel) {
                tagHfcRect drawn = Rect(PanelMarkBox(mark));
                // A filter graph's control reaches past its drawing area
                // (2 pixels up and left, 4 down and right) for its handle.
                const int32_t cls = c.pRows[i].iClass;
                // An area of (10, 10)-(50, 40) has to belong to a control at (8, 8)-(54, 44).
                if (cls == kEditCtlFilterGraphA || cls == kEditCtlFilterGraphB)
                    drawn = tagHfcRect{drawn.left - 2, drawn.top - 2, drawn.right + 4, drawn.bottom + 4};
                EXPECT_EQ(Describe(drawn), Describe(own)) << "the background's mark is off its control";
            }
            const tagHfcRect label = Rect(PanelLabelBox(mark));
            if (Empty(label) || mark.iKind == kPanelMarkStrip)
                continue;
            SCOPED_TRACE(std::string(mark.pLabel) + " at " + Describe(label));
            EXPECT_TRUE(Inside(label, page->GetWidth(), page->GetHeight()));
            // The label's own control is not left out here, unlike in the test of the value
            // labels: a printed name keeps its two pixels from that one too.
            for (int j = 0; j < page->GetCustomControlCount(); ++j) {
                const tagHfcRect& other = page->GetControl(j)->GetRect();
                EXPECT_TRUE(Apart(label, other, kGap)) << "touches control " << j << " at " << Describe(other);
            }
        }
    }
}
