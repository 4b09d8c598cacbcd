// Page backgrounds: base panel, sections and headings of each page, and the
// panel marks of the controls.
#include "tools/skin/SkinPages.h"

#include <cmath>
#include <cstring>

#include "pages/ArpEditTable.h"
#include "pages/GlobalEditTable.h"
#include "pages/MasterFxEditTable.h"
#include "pages/ProgramEditTable.h"
#include "pages/TimbreEditTable.h"
#include "pages/TimbreEqEditTable.h"
#include "pages/VocoderEditTable.h"
#include "shell/LibraryWindowLayout.h"
#include "shell/ToolWindowLayout.h"
#include "tools/skin/SkinControls.h"
#include "tools/skin/SkinFont.h"

namespace skin {
namespace {
// Under the program list and the global sheet: both carry text of the
// fixed LCD fonts and the list's own fills, so the colour is the same in
// every scheme (see the contrast figures in the skin test).
constexpr uint32_t kListPanel = Rgb(0x23272B);
// The marks' own sizes are those of the bitmaps drawn here.
static_assert(kPanelKnobSmallSize == kKnobSmallSize && kPanelKnobSize == kKnobSize &&
                  kPanelKnobLargeSize == kKnobLargeSize,
              "knob marks of the knobs' size");
static_assert(kPanelTextAdvance == kCellWidth && kPanelLineHeight == kCellHeight, "labels in the panel font");
constexpr int kHeaderHeight = 44;
constexpr int kLogoReserve = 108 + 5 + 10;  // the logo at the top right, and a gap

uint32_t PanelAt(const tagScheme& s, int y, int height)
{
    return Mix(s.uPanelTop, s.uPanelBottom, height > 1 ? static_cast<float>(y) / (height - 1) : 0.0f);
}

void Base(CSkinImage& img, const tagScheme& s, const char* title, int header = kHeaderHeight)
{
    img.GradientRect(0, 0, img.Width(), img.Height(), s.uPanelTop, s.uPanelBottom);
    if (header > 0) {
        img.GradientRect(0, 0, img.Width(), header, s.uHeaderTop, s.uHeaderBottom);
        img.HLine(0, header, img.Width(), Argb(90, 0, 0, 0));
        img.HLine(0, header + 1, img.Width(), WithAlpha(s.uSectionLight, 0.5f));
    }
    if (title != nullptr) {
        const std::string text(title);
        const int x = img.Width() - kLogoReserve - TextWidth(text, 1);
        DrawText(img, x, 13, text, s.uLegend, 1);
    }
}

// A framed section with its heading set into the top edge.
void Section(CSkinImage& img, const tagScheme& s, int x, int y, int w, int h, const char* heading)
{
    img.FillRoundRect(x + 1, y + 1, w, h, 4.0f, WithAlpha(s.uSectionLight, 0.6f));
    img.FillRoundRect(x, y, w, h, 4.0f, s.uSectionEdge);
    img.FillRoundRect(x + 1, y + 1, w - 2, h - 2, 3.0f, s.uSectionFill);
    if (heading != nullptr && *heading != 0) {
        const std::string text(heading);
        const int tw = TextWidth(text, 1);
        const int tx = x + 10;
        for (int j = y - 4; j < y + 4; ++j)
            img.FillRect(tx - 4, j, tw + 8, 1, j <= y ? PanelAt(s, j, img.Height()) : s.uSectionFill);
        DrawText(img, tx, y - 3, text, s.uLegend, 1);
    }
}

// A dark display panel for text that the page's LCD fonts write.
void Screen(CSkinImage& img, const tagScheme& s, int x, int y, int w, int h, uint32_t fill = kLcdFill)
{
    img.FillRoundRect(x - 1, y - 1, w + 2, h + 2, 3.5f, s.uLcdBezel);
    img.FillRoundRect(x, y, w, h, 2.5f, Rgb(0x050607));
    img.FillRoundRect(x + 1, y + 1, w - 2, h - 2, 2.0f, fill);
    img.HLine(x + 2, y + 1, w - 4, Argb(70, 0, 0, 0));
}

// A block-drag strip: a grip band carrying the block's name.
void Strip(CSkinImage& img, const tagScheme& s, int x, int y, int w, int h, const char* label)
{
    img.FillRoundRect(x, y, w, h, 3.0f, s.uSectionEdge);
    img.FillRoundRectGradient(x + 1, y + 1, w - 2, h - 2, 2.0f, Mix(s.uHeaderTop, s.uSectionLight, 0.25f),
                              s.uHeaderBottom);
    img.FillRect(x + 3, y + 3, 2, h - 6, kAccent);
    DrawText(img, x + 9, y + (h - 7) / 2, label, s.uLegend, 1);
    for (int gx = x + w - 14; gx < x + w - 4; gx += 3)
        for (int gy = y + 4; gy < y + h - 4; gy += 3)
            img.Set(gx, gy, s.uMark);
}

void Legend(CSkinImage& img, const tagScheme& s, int x, int y, const char* text)
{
    DrawText(img, x, y, text, s.uLegend, 1);
}

// ---- the pages

void ProgramEdit(CSkinImage& img, const tagScheme& s, bool)
{
    Base(img, s, "PROGRAM");
    // The program name, eight characters of the large white font.
    Screen(img, s, 15, 10, 98, 26);
    Section(img, s, 7, 52, 255, 72, "VOICE MODE");
    Section(img, s, 268, 52, 319, 72, "KEYBOARD AND SCALE");
    for (int t = 0; t < 2; ++t) {
        const int x = t == 0 ? 7 : 299;
        const int w = t == 0 ? 287 : 288;
        Section(img, s, x, 137, w, 166, nullptr);
    }
    Section(img, s, 7, 314, 580, 88, nullptr);
    Legend(img, s, 106, 311, "LONG RIBBON");
    Legend(img, s, 426, 311, "SHORT RIBBON");
    // The arpeggiator, vocoder and master-effect sections and their
    // screens, which begin right of the on/off switches.
    struct tagBlock {
        int x, w;
        int sx, sw;
    };
    const tagBlock blocks[3] = {{7, 181, 58, 121}, {192, 147, 247, 87}, {343, 244, 350, 229}};
    for (const tagBlock& b : blocks) {
        Section(img, s, b.x, 413, b.w, 63, nullptr);
        Screen(img, s, b.sx, 431, b.sw, 40);
    }
}

struct tagSection {
    int x, y, w, h;
    const char* heading;
};

template <std::size_t N>
void Sections(CSkinImage& img, const tagScheme& s, const char* title, const tagSection (&sections)[N])
{
    Base(img, s, title);
    for (const tagSection& c : sections)
        Section(img, s, c.x, c.y, c.w, c.h, c.heading);
}

void SynthEdit(CSkinImage& img, const tagScheme& s, bool)
{
    // The headings of the curve sections stand clear of the curves' screens.
    static const tagSection kSections[] = {
        {8, 52, 156, 164, "OSC 1"},       {8, 226, 156, 156, "OSC 2"},
        {170, 52, 62, 216, "MIXER"},      {238, 52, 300, 111, "FILTER 1"},
        {238, 169, 300, 101, "FILTER 2"}, {166, 275, 130, 97, "ROUTING"},
        {297, 275, 241, 97, "FILTER EG"}, {544, 52, 132, 104, "AMP"},
        {682, 52, 104, 104, "DRIVE/WS"},  {544, 159, 242, 93, "AMP EG"},
        {544, 275, 242, 97, "ASSIGN EG"}, {8, 394, 156, 98, "VOICE"},
        {8, 502, 156, 96, "PITCH"},       {170, 394, 330, 98, "LFO 1"},
        {170, 502, 330, 96, "LFO 2"},     {506, 394, 280, 204, "VIRTUAL PATCH"},
    };
    Sections(img, s, "TIMBRE SYNTH", kSections);
}

void ArpEdit(CSkinImage& img, const tagScheme& s, bool)
{
    static const tagSection kSections[] = {
        {8, 56, 188, 108, "PATTERN"}, {200, 56, 134, 108, "PLAY"}, {8, 174, 326, 46, "STEPS"}};
    Sections(img, s, "ARPEGGIATOR", kSections);
}

void TimbreEqEdit(CSkinImage& img, const tagScheme& s, bool)
{
    static const tagSection kSections[] = {{10, 56, 198, 98, "RESPONSE"}, {214, 56, 120, 98, "LOW / HIGH"}};
    Sections(img, s, "TIMBRE EQ", kSections);
}

void VocoderEdit(CSkinImage& img, const tagScheme& s, bool)
{
    static const tagSection kSections[] = {
        {8, 56, 72, 162, "CARRIER"},  {86, 56, 124, 162, "MODULATOR"},     {214, 56, 188, 162, "FILTER"},
        {406, 56, 60, 162, "OUTPUT"}, {470, 56, 212, 162, "FORMANT HOLD"}, {8, 228, 674, 172, "BANDS"},
    };
    Sections(img, s, "VOCODER", kSections);
    Screen(img, s, 475, 82, 202, 104);
    for (int k = 0; k < 16; ++k)
        img.VLine(479 + 12 * k + 11, 86, 96, Argb(50, 255, 255, 255));
    // Over the Formant Shift LEDs (the +2 LED is control 46), and the row
    // of band 1's pan knob (control 14; its own label is the band's number).
    static_assert(kVocoderEditControls[46].sBinding.iIndex == 14 && kVocoderEditControls[46].iArg == 2,
                  "control 46 is the Formant Shift +2 LED");
    static_assert(kVocoderEditControls[14].sBinding.iIndex == 21, "control 14 is band 1's pan knob");
    const tagEditControlRow& shift = kVocoderEditControls[46];
    const tagEditControlRow& pan = kVocoderEditControls[14];
    DrawText(img, shift.iX, shift.iY - 12, "SHIFT", s.uLabel);
    DrawText(img, pan.iX - 8 - TextWidth("PAN"), pan.iY + (kKnobSmallSize - kPanelCapHeight) / 2, "PAN", s.uLabel);
}

void MasterFxEdit(CSkinImage& img, const tagScheme& s, bool)
{
    Base(img, s, "MASTER EFFECTS");
    for (int e = 0; e < 2; ++e) {
        const int y = e == 0 ? 61 : 283;
        Screen(img, s, 22, y, 584, 214);
        DrawText(img, 30, y + 6, e == 0 ? "FX 1" : "FX 2", kStrongText, 1);
        img.HLine(30, y + 30, 568, Argb(70, 255, 255, 255));
        img.HLine(30, y + 178, 568, Argb(70, 255, 255, 255));
        for (int gx = 582; gx < 600; gx += 3)
            for (int gy = y + 6; gy < y + 15; gy += 3)
                img.Set(gx, gy, Rgb(0x50565C));
    }
}

void LibraryTop(CSkinImage& img, const tagScheme& s)
{
    Base(img, s, nullptr, 0);
    img.GradientRect(0, 0, img.Width(), 124, s.uHeaderTop, s.uHeaderBottom);
    img.HLine(0, 124, img.Width(), Argb(90, 0, 0, 0));
    img.HLine(0, 125, img.Width(), WithAlpha(s.uSectionLight, 0.5f));
}

void ProgramList(CSkinImage& img, const tagScheme& s, bool fav)
{
    LibraryTop(img, s);
    // The panels on the right end where the widest grid (view mode 1) does,
    // with the grid's margin.
    constexpr int kMargin = 6;
    constexpr int kRight = kProgramCellLeft + 5 * kProgramCellWidth[1] - kProgramCellGap + kMargin;
    // Category and name of the selected program (the two displays).
    const tagProgramListControlRow& name = kProgramListControls[5];
    const tagProgramListControlRow& category = kProgramListControls[6];
    Screen(img, s, category.iX - kMargin, category.iY - 5, kProgramListDisplayChars * 11 + 13,
           name.iY + name.iHeight - category.iY + 10);
    Section(img, s, 198, 52, 300, 44, "PROGRAM");
    if (fav) {
        const int rows = kFavoriteCount / kFavoriteColumns;
        Screen(img, s, kFavoriteLeft - kMargin, kFavoriteTop - 4, kRight - (kFavoriteLeft - kMargin),
               rows * kFavoriteHeight + 8, kListPanel);
        DrawText(img, kFavoriteLeft - 24 - TextWidth("FAVORITES", 1), kFavoriteTop - 14, "FAVORITES", s.uLegend, 1);
        // Favourite banks 1 to 5 down the side, favourites A to H along the
        // top, in the labels' colour: the marks' reads too faintly as text.
        for (int b = 0; b < rows; ++b)
            DrawText(img, kFavoriteLeft - 18, kFavoriteTop + 2 + kFavoriteHeight * b,
                     std::string(1, static_cast<char>('1' + b)), s.uLabel);
        for (int c = 0; c < kFavoriteColumns; ++c)
            DrawText(img, kFavoriteLeft + kFavoriteWidth * c + (kFavoriteWidth - kFavoriteGap - 5) / 2,
                     kFavoriteTop - 14, std::string(1, static_cast<char>('A' + c)), s.uLabel);
    }
    // The page buttons write in the dark font, so their row is light.
    const int rowLeft = kPageButtonLeft - 5;
    img.FillRoundRect(rowLeft, kPageButtonTop - 4, kRight - rowLeft, kPageButtonHeight + 8, 3.0f, Rgb(0x2A2D31));
    img.FillRoundRect(rowLeft + 1, kPageButtonTop - 3, kRight - rowLeft - 2, kPageButtonHeight + 6, 2.5f,
                      Rgb(0xC4C8CD));
    // The grid of programs.
    const int gridLeft = kProgramCellLeft - kMargin;
    Screen(img, s, gridLeft, kProgramCellTop - 3, kRight - gridLeft, kProgramRows * kProgramCellHeight + 9, kListPanel);
}

void GlobalEdit(CSkinImage& img, const tagScheme& s, bool fav)
{
    LibraryTop(img, s);
    DrawLargeText(img, 24, 58, "GLOBAL", s.uLegend, 1);
    // The function buttons' labels stand above them, under the heading.
    const int left = kGlobalEditButtons[kGlobalButtonReceive].iX - 7;
    const int right = kGlobalEditButtons[kGlobalButtonSave].iX + kGlobalButtonWidth + 7;
    Section(img, s, left, 44, right - left, 52, "INSTRUMENT AND FILE");
    // The settings sheet's screen ends where the CC map's begins; both
    // reach below the sheet's last row and keep a margin around their texts.
    constexpr int kMargin = 6;
    constexpr int kTop = kGlobalSheetBackY - 5;
    int lastRow = 0;
    for (const tagGlobalControlTable& entry : kGlobalControlTable)
        if (entry.iKind == kGlobalEntryGrid && entry.iRow > lastRow)
            lastRow = entry.iRow;
    const int bottom = kGlobalSheetBackY + lastRow * kGlobalRowHeight + kCellHeight + kMargin;
    const int height = fav ? bottom - kTop : 212;
    Screen(img, s, kGlobalSheetBackX - kMargin, kTop, kCcMapBackX - 3 - (kGlobalSheetBackX - kMargin), height,
           kListPanel);
    Screen(img, s, kCcMapBackX - 3, kTop, kCcMapListWidth + 13, bottom - kTop, kListPanel);
    // A rule under each heading of the sheet, across its column.
    for (const tagGlobalControlTable& entry : kGlobalControlTable) {
        if (entry.bHeading == 0)
            continue;
        const int x = kGlobalSheetBackX + GlobalEntryX(entry);
        const int y = kGlobalSheetBackY + GlobalEntryY(entry) + kCellHeight + 1;
        const int width = entry.iColumn == 2 ? kCcMapListWidth : kGlobalColumnWidth - 2 * kMargin;
        img.HLine(x, y, width, Argb(70, 255, 255, 255));
    }
    // The rule between the CC map's two columns.
    const int rule = kCcMapBackX + kCcMapListX + kCcMapListWidth / kCcMapListColumns - 1;
    img.VLine(rule, kCcMapBackY + kCcMapListY + 2, kCcMapListHeight - 4, kCcMapRuleColour);
}

void PageSelect(CSkinImage& img, const tagScheme& s, bool)
{
    img.GradientRect(0, 0, img.Width(), img.Height(), s.uHeaderTop, s.uHeaderBottom);
    img.HLine(0, img.Height() - 1, img.Width(), Argb(120, 0, 0, 0));
    // An accent under the tabs.
    img.FillRect(kPageTabX - 5, img.Height() - 2, kPageSelectPageCount * (kPageTabWidth + kPageTabGap) + 2, 1,
                 WithAlpha(kAccent, 0.5f));
}

// The two lines' screens and legends are the page's panel marks.
void MidiMonitor(CSkinImage& img, const tagScheme& s, bool)
{
    Base(img, s, "MIDI MONITOR");
}

void StatusLog(CSkinImage& img, const tagScheme& s, bool)
{
    Base(img, s, "STATUS LOG");
    // "NEW" beside the LED, and one screen behind the nine lines.
    Legend(img, s, kStatusLogLed.iX - 5 - TextWidth("NEW", 1), kStatusLogLed.iY + 3, "NEW");
    const tagToolTextRow& line = kStatusLogFirstLine;
    Screen(img, s, line.iX - 6, line.iY - 2, line.iChars * kCellWidth + 24,
           kStatusLogLineCount * kStatusLogLineSpacing + 10);
}

void VersionInfo(CSkinImage& img, const tagScheme& s, bool)
{
    Base(img, s, nullptr, 0);
    const bool light = &s == &kSchemes[static_cast<int>(ColourScheme::White)];
    img.Draw(Scale2x(MakeLogo(light)), 63, 48);
    // A filter sweep drawn across the panel.
    float px = 20;
    float py = 170;
    for (int x = 21; x < 322; ++x) {
        const float u = (x - 20) / 302.0f;
        const float y = 150.0f - 26.0f * std::sin(u * 3.14159f * 7.0f) * std::exp(-2.4f * u) + 12.0f * u;
        if (x > 21)
            img.Line(px, py, static_cast<float>(x), y, 1.6f, WithAlpha(kAccent, 0.85f));
        px = static_cast<float>(x);
        py = y;
    }
    img.HLine(20, 196, 302, WithAlpha(s.uMark, 0.6f));
    // The screen behind the version line and the publisher's line.
    const tagToolTextRow& first = kVersionInfoLines[0];
    const tagToolTextRow& last = kVersionInfoLines[1];
    Screen(img, s, first.iX - 8, first.iY - 8, first.iChars * kCellWidth + 16, last.iY + kCellHeight + 13 - first.iY);
}

// A page's panel marks plug in here, from the page's own control table
// (shell/EditControlTable.h: MakeEditPanelMarks of the table), e.g.
//   #include "pages/ArpEditTable.h"
#include "pages/GlobalEditTable.h"
//   {"ArpEdit", 342, 226, ArpEdit, kArpEditPanelMarks.data(), kArpEditPanelMarks.size()},
const tagSkinPage kPages[] = {
    {"MasterFXEdit", 630, 518, MasterFxEdit, kMasterFxEditPanelMarks.data(), kMasterFxEditPanelMarks.size()},
    {"ArpEdit", 342, 226, ArpEdit, kArpEditPanelMarks.data(), kArpEditPanelMarks.size()},
    {"VocoderEdit", 690, 408, VocoderEdit, kVocoderEditPanelMarks.data(), kVocoderEditPanelMarks.size()},
    {"SynthEdit", 794, 600, SynthEdit, kTimbreEditPanelMarks.data(), kTimbreEditPanelMarks.size()},
    {"ProgramList", kProgramListWidth, kProgramListHeight, ProgramList, kProgramListPanelMarks.data(),
     kProgramListPanelMarks.size()},
    {"MidiMonitor", kMidiMonitorWidth, kMidiMonitorHeight, MidiMonitor, kMidiMonitorPanelMarks,
     sizeof(kMidiMonitorPanelMarks) / sizeof(kMidiMonitorPanelMarks[0])},
    {"StatusLog", kStatusLogWidth, kStatusLogHeight, StatusLog, nullptr, 0},
    {"PageSelect", kPageSelectWidth, kPageSelectHeight, PageSelect, nullptr, 0},
    {"GlobalEdit", kGlobalEditWidth, kGlobalEditHeight, GlobalEdit, kGlobalEditPanelMarks.data(),
     kGlobalEditPanelMarks.size()},
    {"VersionInfo", kVersionInfoWidth, kVersionInfoHeight, VersionInfo, nullptr, 0},
    {"TimbreEqEdit", 342, 166, TimbreEqEdit, kTimbreEqEditPanelMarks.data(), kTimbreEqEditPanelMarks.size()},
    {"ProgramEdit", 594, 482, ProgramEdit, kProgramEditPanelMarks.data(), kProgramEditPanelMarks.size()},
};

// ---- panel marks

void KnobScale(CSkinImage& img, const tagScheme& s, float cx, float cy, float r)
{
    constexpr float kPi = 3.14159265f;
    for (int i = 0; i <= 10; ++i) {
        const float a = (114.0f + 31.2f * i) * kPi / 180.0f;
        const float r0 = r + 1.5f;
        const float r1 = r + ((i == 0 || i == 5 || i == 10) ? 4.5f : 3.0f);
        img.Line(cx + r0 * std::cos(a), cy + r0 * std::sin(a), cx + r1 * std::cos(a), cy + r1 * std::sin(a), 1.0f,
                 s.uMark);
    }
}

void GraphScreen(CSkinImage& img, const tagScheme& s, int x, int y, int w, int h, bool logFrequency)
{
    Screen(img, s, x - 2, y - 2, w + 4, h + 4);
    const uint32_t grid = Argb(34, 255, 255, 255);
    const uint32_t major = Argb(64, 255, 255, 255);
    if (logFrequency) {
        // The EQ graphs' axis runs from 16 Hz to 26 kHz.
        const float lo = std::log10(16.0f);
        const float hi = std::log10(26000.0f);
        for (float decade = 10.0f; decade <= 10000.0f; decade *= 10.0f)
            for (int m = 1; m <= 9; ++m) {
                const float f = decade * m;
                if (f < 16.0f || f > 26000.0f)
                    continue;
                const int gx = x + static_cast<int>(w * (std::log10(f) - lo) / (hi - lo));
                img.VLine(gx, y, h, m == 1 ? major : grid);
            }
        img.HLine(x, y + h / 2, w, major);
        img.HLine(x, y + h / 4, w, grid);
        img.HLine(x, y + 3 * h / 4, w, grid);
    } else {
        for (int i = 1; i < 4; ++i) {
            img.VLine(x + w * i / 4, y, h, grid);
            img.HLine(x, y + h * i / 4, w, grid);
        }
    }
}
}  // namespace

void DrawPanelMarks(CSkinImage& img, const tagScheme& s, const tagPanelMark* marks, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const tagPanelMark& m = marks[i];
        const tagPanelBox box = PanelMarkBox(m);
        const int w = box.iRight - box.iLeft;
        const int h = box.iBottom - box.iTop;
        switch (m.iKind) {
        case kPanelMarkKnobSmall:
        case kPanelMarkKnob:
        case kPanelMarkKnobLarge: KnobScale(img, s, m.iX + w * 0.5f, m.iY + h * 0.5f, w * 0.5f); break;
        case kPanelMarkTextField: Screen(img, s, m.iX - 3, m.iY - 3, w + 5, h + 5); break;
        case kPanelMarkSwitch:
        case kPanelMarkButton:
        case kPanelMarkBitmapList:
            img.FillRoundRect(m.iX - 2, m.iY - 2, w + 4, h + 4, 4.0f, WithAlpha(s.uSectionEdge, 0.8f));
            break;
        case kPanelMarkSlider: {
            const int cx = m.iX + w / 2;
            img.FillRoundRect(cx - 3, m.iY + 4, 6, h - 8, 3.0f, Rgb(0x050607));
            for (int t = 0; t <= 10; ++t) {
                const int ty = m.iY + 6 + (h - 12) * t / 10;
                const int len = (t % 5 == 0) ? 5 : 3;
                img.HLine(m.iX - 1 - len + 3, ty, len, s.uMark);
                img.HLine(m.iX + w - 2, ty, len, s.uMark);
            }
            break;
        }
        case kPanelMarkGraph: GraphScreen(img, s, m.iX, m.iY, w, h, false); break;
        case kPanelMarkEqGraph: GraphScreen(img, s, m.iX, m.iY, w, h, true); break;
        case kPanelMarkValueBar: Screen(img, s, m.iX, m.iY, w, h); break;
        case kPanelMarkStrip: Strip(img, s, m.iX, m.iY, w, h, m.pLabel != nullptr ? m.pLabel : ""); continue;
        default: break;
        }
        // At the box the layout tests hold clear of the other labels and controls.
        const tagPanelBox label = PanelLabelBox(m);
        if (label.iRight > label.iLeft)
            DrawText(img, label.iLeft, label.iTop, m.pLabel, s.uLabel);
    }
}

const tagSkinPage* GetSkinPages(std::size_t* count)
{
    *count = sizeof(kPages) / sizeof(kPages[0]);
    return kPages;
}

const tagSkinPage* FindSkinPageByName(const std::string& page)
{
    for (const tagSkinPage& p : kPages)
        if (page == p.pName)
            return &p;
    return nullptr;
}

const tagSkinPage* FindSkinPage(const std::string& name, int* scheme, bool* fav)
{
    if (name.compare(0, 3, "BG_") != 0)
        return nullptr;
    std::string rest = name.substr(3);
    *fav = rest.size() > 3 && rest.compare(rest.size() - 3, 3, "Fav") == 0;
    if (*fav)
        rest.resize(rest.size() - 3);
    for (const tagSkinPage& page : kPages) {
        const std::string base(page.pName);
        if (rest.compare(0, base.size(), base) != 0)
            continue;
        const std::string suffix = rest.substr(base.size());
        for (int k = 0; k < kColourSchemeCount; ++k)
            if (suffix == kSchemes[k].pSuffix) {
                *scheme = k;
                return &page;
            }
    }
    return nullptr;
}

CSkinImage MakePageBackground(const tagSkinPage& page, int scheme, bool fav)
{
    return MakePageBackground(page, scheme, fav, page.pMarks, page.uMarkCount);
}

CSkinImage MakePageBackground(const tagSkinPage& page, int scheme, bool fav, const tagPanelMark* marks,
                              std::size_t count)
{
    CSkinImage img(page.iWidth, page.iHeight, Rgb(0));
    const tagScheme& s = kSchemes[scheme];
    page.pDrawLayout(img, s, fav);
    DrawPanelMarks(img, s, marks, count);
    return img;
}
}  // namespace skin
