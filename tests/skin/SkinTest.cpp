// The skin the build draws: its files stored for fast decoding, fonts laid
// out as 128 glyphs with the glyph of code c at y = c x height, readable
// text colours in every colour scheme, knob strips whose arc and pointer
// follow the value, and page backgrounds whose labels follow the panel
// marks of the pages' control tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

#include "shell/CResourceManager.h"
#include "shell/LibraryWindowLayout.h"
#include "tools/skin/Skin.h"
#include "tools/skin/SkinFont.h"
#include "tools/skin/SkinPages.h"
#include "tools/skin/SkinPng.h"
#include "tools/skin/SkinStyle.h"

using namespace skin;

namespace {
std::string ResourcePath(const std::string& name)
{
    const char* dir = std::getenv("TL2_RESOURCE_DIR");
    return std::string(dir != nullptr ? dir : "resources") + "/" + name + ".png";
}

CSkinImage Load(const std::string& name)
{
    CSkinImage img;
    EXPECT_TRUE(ReadPng(ResourcePath(name), img)) << name;
    return img;
}

double Luminance(uint32_t c)
{
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(Red(c)) + 0.7152 * lin(Green(c)) + 0.0722 * lin(Blue(c));
}

double Contrast(uint32_t a, uint32_t b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour of a glyph's ink: column 0 of 'H' is set on every cap row.
uint32_t InkOf(const CSkinImage& font)
{
    const int h = font.Height() / 128;
    return font.Get(0, 'H' * h + 2);
}

// `over` drawn with its alpha on an opaque `under`.
uint32_t Over(uint32_t over, uint32_t under)
{
    CSkinImage one(1, 1, under);
    one.Blend(0, 0, over);
    return one.Get(0, 0);
}

// How a PNG file is stored: its colour type and the filter byte of each
// row (empty when the file is not one that a plain reading of its chunks
// can take apart).
struct PngStorage {
    int colourType = -1;
    std::vector<int> rowFilters;
};

PngStorage StorageOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto word = [&](size_t at) {
        return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
               static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    PngStorage storage;
    uint32_t width = 0, height = 0;
    int bitDepth = 0;
    std::vector<unsigned char> stream;
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t length = word(at);
        const std::string type(bytes.begin() + static_cast<long>(at) + 4, bytes.begin() + static_cast<long>(at) + 8);
        if (at + 12 + length > bytes.size())
            return {};
        if (type == "IHDR" && length >= 13) {
            width = word(at + 8);
            height = word(at + 12);
            bitDepth = bytes[at + 16];
            storage.colourType = bytes[at + 17];
        } else if (type == "IDAT") {
            stream.insert(stream.end(), bytes.begin() + static_cast<long>(at) + 8,
                          bytes.begin() + static_cast<long>(at) + 8 + length);
        }
        at += 12 + length;
    }
    const int channels = storage.colourType == 6 ? 4 : storage.colourType == 2 ? 3 : 0;
    if (channels == 0 || bitDepth != 8 || width == 0 || height == 0)
        return storage;
    const size_t stride = 1 + static_cast<size_t>(width) * channels;
    std::vector<unsigned char> rows(stride * height);
    uLongf size = static_cast<uLongf>(rows.size());
    if (uncompress(rows.data(), &size, stream.data(), static_cast<uLong>(stream.size())) != Z_OK || size != rows.size())
        return storage;
    for (uint32_t y = 0; y < height; ++y)
        storage.rowFilters.push_back(rows[y * stride]);
    return storage;
}
}  // namespace

// The editor decodes a bitmap when it first draws it, the page backgrounds
// of its first window among them: every bitmap of the skin is stored as
// RGBA with unfiltered rows, the layout that decodes fastest. The pictures
// kept elsewhere stay compact (RGB when opaque).
TEST(SkinTest, TheEditorsBitmapsAreStoredForFastDecoding)
{
    for (const std::string& name : SkinBitmapNames()) {
        SCOPED_TRACE(name);
        const PngStorage storage = StorageOf(ResourcePath(name));
        EXPECT_EQ(storage.colourType, 6);
        ASSERT_FALSE(storage.rowFilters.empty());
        EXPECT_EQ(std::count(storage.rowFilters.begin(), storage.rowFilters.end(), 0),
                  static_cast<long>(storage.rowFilters.size()));
    }
    const std::string compact = (std::filesystem::temp_directory_path() / "tl2-skin-compact.png").string();
    ASSERT_TRUE(WritePng(compact, CSkinImage(8, 4, Rgb(0x336699))));
    EXPECT_EQ(StorageOf(compact).colourType, 2);
    std::filesystem::remove(compact);
}

TEST(SkinTest, EveryRegisteredNameHasADrawing)
{
    for (const char* name : CResourceManager::sm_asBmpName) {
        SCOPED_TRACE(name);
        CSkinImage img;
        EXPECT_TRUE(MakeSkinBitmap(name, img));
        EXPECT_GT(img.Width(), 0);
    }
    CSkinImage img;
    EXPECT_FALSE(MakeSkinBitmap("NoSuchBitmap", img));
}

TEST(SkinTest, FontsHoldTheGlyphOfEachCodeInItsBand)
{
    struct Case {
        const char* name;
        bool cellFilled;  // the Back and Selected fonts fill every cell
    };
    const Case cases[] = {
        {"LcdChar", false},
        {"LcdCharDim", false},
        {"LcdCharSelected", true},
        {"LcdCharBack", true},
        {"LcdCharWhite", false},
        {"LcdCharWhiteDim", false},
        {"LcdCharWhiteSelected", true},
        {"LcdCharWhiteBack", true},
        {"LcdCharLarge", false},
        {"LcdCharLargeDim", false},
        {"LcdCharLargeSelected", true},
        {"LcdCharLargeWhite", false},
        {"LcdCharLargeWhiteDim", false},
        {"LcdCharLargeWhiteSelected", true},
        {"LcdCharStrong", false},
        {"LcdCharStrongDim", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CSkinImage font = Load(c.name);
        ASSERT_EQ(0, font.Height() % 128);
        const int h = font.Height() / 128;
        const int w = font.Width();
        const uint32_t ink = InkOf(font);
        EXPECT_EQ(255, Alpha(ink));
        auto inked = [&](int code, int x, int y) { return font.Get(x, code * h + y) == ink; };
        // 'H': both stems on every cap row, the bar across the middle, no
        // ink in the spacing column or above the band's top.
        const int scale = h / 9;
        for (int y = 0; y < 7 * scale; ++y) {
            EXPECT_TRUE(inked('H', 0, y)) << y;
            EXPECT_TRUE(inked('H', 5 * scale - 1, y)) << y;
            EXPECT_FALSE(inked('H', w - 1, y)) << y;
        }
        EXPECT_TRUE(inked('H', 2 * scale, 3 * scale));
        EXPECT_FALSE(inked('H', 2 * scale, 0));
        // Its neighbours' bands hold other glyphs: 'G' has no stem on the right at the top.
        EXPECT_FALSE(inked('G', 5 * scale - 1, 0));
        // The blank glyphs: code 0 (empty columns of a field) and space.
        const uint32_t blank = font.Get(2 * scale, 0 * h + 3 * scale);
        EXPECT_EQ(blank, font.Get(2 * scale, ' ' * h + 3 * scale));
        EXPECT_EQ(c.cellFilled ? 255 : 0, Alpha(blank));
        // Glyph 1 is the caret: ink on the band's last row only.
        EXPECT_TRUE(inked(1, 0, h - 1));
        EXPECT_FALSE(inked(1, 0, 0));
        // A descender reaches below the cap rows.
        EXPECT_TRUE(inked('p', 0, 8 * scale));
    }
}

TEST(SkinTest, TextReadsAgainstItsBackgroundInEveryScheme)
{
    // Text colour of a font against the colour behind it: a point of a
    // page background where the font writes, or a fill colour the program
    // draws under the text (program-list selection 0xFF999999, number box
    // 0xAAAAAAAA over the list), or the font's own cell. Value texts need
    // 4.5:1; disabled texts 3:1.
    struct Case {
        const char* font;
        const char* background;  // null: `fill` alone
        int x, y;                // point of the background under the text
        uint32_t fill;           // drawn over the background first, 0 none
        double minimum;
    };
    const Case cases[] = {
        {"LcdCharWhite", "BG_ProgramListFav", 400, 300, 0, 4.5},
        {"LcdCharWhite", "BG_ProgramListBlackFav", 400, 300, 0, 4.5},
        {"LcdCharWhite", "BG_ProgramListWhiteFav", 400, 300, 0, 4.5},
        {"LcdCharWhite", "BG_ProgramListFav", 700, 60, 0, 4.5},
        {"LcdCharWhite", "BG_ProgramListWhiteFav", 30, 58, 0, 4.5},
        {"LcdCharLargeWhite", "BG_ProgramListWhiteFav", 30, 70, 0, 4.5},
        {"LcdChar", "BG_ProgramListFav", 400, 300, 0xAAAAAAAA, 4.5},
        {"LcdChar", "BG_ProgramListBlackFav", 400, 300, 0xAAAAAAAA, 4.5},
        {"LcdChar", "BG_ProgramListWhiteFav", 400, 300, 0xAAAAAAAA, 4.5},
        {"LcdChar", nullptr, 0, 0, 0xFF999999, 4.5},
        {"LcdChar", nullptr, 0, 0, 0xFF9B9B9B, 4.5},  // the CC map's selected line
        {"LcdChar", "BG_ProgramListWhiteFav", 590, 110, 0, 4.5},
        {"LcdCharWhite", "BG_GlobalEditFav", 100, 300, 0, 4.5},
        {"LcdCharWhite", "BG_GlobalEditBlackFav", 100, 300, 0, 4.5},
        {"LcdCharWhite", "BG_GlobalEditWhiteFav", 700, 300, 0, 4.5},
        {"LcdCharStrong", "BG_GlobalEditWhiteFav", 100, 140, 0, 4.5},
        {"LcdCharWhite", "BG_MasterFXEditWhite", 200, 150, 0, 4.5},
        {"LcdCharWhite", "BG_MidiMonitorWhite", 100, 92, 0, 4.5},
        {"LcdCharWhite", "BG_StatusLogWhite", 100, 100, 0, 4.5},
        {"LcdCharWhite", "BG_VersionInfoWhite", 100, 232, 0, 4.5},
        {"LcdCharWhite", "BG_ProgramEditWhite", 100, 445, 0, 4.5},
        {"LcdCharWhite", "BG_ProgramEditBlack", 400, 445, 0, 4.5},
        {"LcdCharWhiteDim", "BG_GlobalEditFav", 100, 300, 0, 3.0},
        {"LcdCharWhite", nullptr, 0, 0, 0xCC000066, 4.5},  // the value overlay's box
        // The same places in "Red".
        {"LcdCharWhite", "BG_ProgramListFav", 30, 58, 0, 4.5},
        {"LcdCharLargeWhite", "BG_ProgramListFav", 30, 70, 0, 4.5},
        {"LcdChar", "BG_ProgramListFav", 590, 110, 0, 4.5},
        {"LcdCharWhite", "BG_GlobalEditFav", 700, 300, 0, 4.5},
        {"LcdCharStrong", "BG_GlobalEditFav", 100, 140, 0, 4.5},
        {"LcdCharWhite", "BG_MasterFXEdit", 200, 150, 0, 4.5},
        {"LcdCharWhite", "BG_MidiMonitor", 100, 92, 0, 4.5},
        {"LcdCharWhite", "BG_StatusLog", 100, 100, 0, 4.5},
        {"LcdCharWhite", "BG_VersionInfo", 100, 232, 0, 4.5},
        {"LcdCharWhite", "BG_ProgramEdit", 100, 445, 0, 4.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " on " + (c.background ? c.background : "fill"));
        const uint32_t ink = InkOf(Load(c.font));
        uint32_t under = Rgb(0x808080);
        if (c.background != nullptr)
            under = Load(c.background).Get(c.x, c.y);
        else if (Alpha(c.fill) != 255)
            under = Rgb(0x3A3D42);  // a panel under a translucent fill
        if (c.fill != 0)
            under = Over(c.fill, under);
        const double ratio = Contrast(ink, under);
        std::printf("contrast %-22s on %-24s %5.1f:1\n", c.font, c.background ? c.background : "fill", ratio);
        EXPECT_GE(ratio, c.minimum);
    }
    // Headings and labels the backgrounds print themselves, against the
    // lightest and darkest panel colour they stand on.
    const uint32_t overlayInk = InkOf(Load("LcdCharWhite"));
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const tagScheme& s = kSchemes[k];
        const uint32_t panels[] = {s.uPanelTop, s.uPanelBottom, s.uHeaderTop, s.uHeaderBottom, s.uSectionFill};
        for (uint32_t panel : panels) {
            EXPECT_GE(Contrast(s.uLabel, panel), 4.5);
            EXPECT_GE(Contrast(s.uLegend, panel), 4.5);
            // The value overlay's translucent box lies on every panel.
            EXPECT_GE(Contrast(overlayInk, Over(0xCC000066, panel)), 4.5);
        }
        // The ticks and slots of the marks, as graphics, on the panels and
        // sections they are drawn on.
        for (uint32_t panel : {s.uPanelTop, s.uPanelBottom, s.uSectionFill})
            EXPECT_GE(Contrast(s.uMark, panel), 3.0);
        // A strip's name on its grip band, at the band's top and bottom
        // (the program page's timbre 1 strip, beside its name).
        const CSkinImage page = Load(std::string("BG_ProgramEdit") + s.pSuffix);
        for (int y : {132, 142})
            EXPECT_GE(Contrast(s.uLegend, page.Get(70, y)), 4.5) << y;
        // The favourites' column letters are text, in the labels' colour
        // (the bar across the middle of the "A" over the first column).
        const CSkinImage list = Load(std::string("BG_ProgramList") + s.pSuffix + "Fav");
        const int ax = kFavoriteLeft + (kFavoriteWidth - kFavoriteGap - 5) / 2;
        EXPECT_EQ(s.uLabel, list.Get(ax + 2, kFavoriteTop - 14 + 3));
    }
    // The fonts that carry their own cell.
    const char* const filled[] = {"LcdCharWhiteBack", "LcdCharWhiteSelected", "LcdCharLargeWhiteSelected",
                                  "LcdCharSelected",  "LcdCharBack",          "LcdCharLargeSelected"};
    for (const char* name : filled) {
        SCOPED_TRACE(name);
        const CSkinImage font = Load(name);
        const int h = font.Height() / 128;
        const double ratio = Contrast(InkOf(font), font.Get(font.Width() - 1, 'H' * h));
        std::printf("contrast %-26s on its cell %5.1f:1\n", name, ratio);
        EXPECT_GE(ratio, 4.5);
    }
}

TEST(SkinTest, KnobFramesFollowTheValue)
{
    struct Case {
        const char* name;
        int size;
    };
    const Case cases[] = {{"KnobSmall", 32}, {"Knob", 40}, {"KnobLarge", 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CSkinImage knob = Load(c.name);
        ASSERT_EQ(101 * c.size, knob.Height());
        // The end of the arc at the maximum lies at the lower right (66
        // degrees below the horizontal on screen), its start at the lower left.
        const double r = c.size * 0.5 - 2.75;
        const double a = 66.0 * 3.14159265 / 180.0;
        const int ex = static_cast<int>(c.size * 0.5 + r * std::cos(a));
        const int ey = static_cast<int>(c.size * 0.5 + r * std::sin(a));
        const int sx = c.size - 1 - ex;
        auto accent = [&](int frame, int x, int y) {
            const uint32_t p = knob.Get(x, frame * c.size + y);
            return Red(p) > 200 && Green(p) > 100 && Green(p) < 180 && Blue(p) < 90;
        };
        EXPECT_FALSE(accent(0, ex, ey));
        EXPECT_FALSE(accent(0, sx, ey));
        EXPECT_FALSE(accent(50, ex, ey));
        EXPECT_TRUE(accent(50, sx, ey));
        EXPECT_TRUE(accent(100, ex, ey));
        // The pointer: straight up at the middle value, nothing there at 0.
        const uint32_t up50 = knob.Get(c.size / 2, 50 * c.size + c.size / 2 - c.size / 5);
        const uint32_t up0 = knob.Get(c.size / 2, 0 * c.size + c.size / 2 - c.size / 5);
        EXPECT_GT(Red(up50), 200);
        EXPECT_LT(Red(up0), 200);
        // Outside the ring the frames stay transparent for the panel.
        EXPECT_EQ(0, Alpha(knob.Get(0, 0)));
    }
}

TEST(SkinTest, LabelsFollowThePanelMarksOfTheControlTable)
{
    const tagSkinPage* arp = FindSkinPageByName("ArpEdit");
    ASSERT_NE(nullptr, arp);
    struct Case {
        int scheme;
        int dx, dy;  // how far the control moved
    };
    const Case cases[] = {{0, 0, 0}, {0, 30, 0}, {1, 0, 12}, {2, -20, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        const tagPanelMark table[] = {
            {kPanelMarkKnobSmall, 210 + c.dx, 113 + c.dy, 0, 0, "GATE", kPanelLabelDefault},
            {kPanelMarkTextField, 60 + c.dx, 107 + c.dy, 8, 0, "TYPE", kPanelLabelDefault},
        };
        const CSkinImage bare = MakePageBackground(*arp, c.scheme, false, nullptr, 0);
        const CSkinImage marked = MakePageBackground(*arp, c.scheme, false, table, 2);
        // The label of the knob is centred above it, the field's left of it,
        // in the scheme's label colour.
        auto labelled = [&](int x0, int y0, int x1, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (marked.Get(x, y) == kSchemes[c.scheme].uLabel && bare.Get(x, y) != marked.Get(x, y))
                        return true;
            return false;
        };
        EXPECT_TRUE(labelled(210 + c.dx, 113 + c.dy - 14, 242 + c.dx, 113 + c.dy - 7));
        EXPECT_FALSE(labelled(210 + c.dx, 113 + c.dy + 4, 242 + c.dx, 113 + c.dy + 28));
        EXPECT_TRUE(labelled(60 + c.dx - 40, 107 + c.dy, 60 + c.dx - 6, 107 + c.dy + 7));
        // The field's LCD window lies behind its characters.
        EXPECT_EQ(kLcdFill, marked.Get(60 + c.dx + 10, 107 + c.dy + 4));
        // Away from the marks the page is what its layout alone draws.
        EXPECT_EQ(bare.Get(300, 200), marked.Get(300, 200));
        EXPECT_EQ(bare.Get(20, 20), marked.Get(20, 20));
    }
}

namespace {
// The shape of a page's control table: one constant row per control.
struct tagDemoRow {
    int iX, iY;
    const char* pLabel;
};
constexpr tagDemoRow kDemoRows[] = {{210, 113, "GATE"}, {277, 113, "SWING"}};
constexpr auto kDemoMarks = MakePanelMarks(kDemoRows, [](const tagDemoRow& r) {
    return tagPanelMark{kPanelMarkKnobSmall, r.iX, r.iY, 0, 0, r.pLabel, kPanelLabelDefault};
});
static_assert(kDemoMarks.size() == 2 && kDemoMarks[1].iX == 277, "marks follow the rows");
}  // namespace

TEST(SkinTest, PageControlTablesBecomePanelMarksAtCompileTime)
{
    const tagSkinPage* arp = FindSkinPageByName("ArpEdit");
    ASSERT_NE(nullptr, arp);
    const CSkinImage bare = MakePageBackground(*arp, 0, false, nullptr, 0);
    const CSkinImage marked = MakePageBackground(*arp, 0, false, kDemoMarks.data(), kDemoMarks.size());
    int changed = 0;
    for (int y = 90; y < 150; ++y)
        for (int x = 270; x < 315; ++x)
            changed += bare.Get(x, y) != marked.Get(x, y);
    EXPECT_GT(changed, 20);
}

TEST(SkinTest, ContactSheetsTileTheGeneratedBitmaps)
{
    const char* dir = std::getenv("TL2_RESOURCE_DIR");
    ASSERT_NE(nullptr, dir);
    // A folder of its own: another run of the tests may write its sheets
    // beside these at the same time.
    std::string folder = testing::TempDir() + "tl2skin-sheets-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(folder.data()));
    const std::string out = folder;
    ASSERT_TRUE(WriteContactSheets(dir, out));
    for (int k = 0; k < 3; ++k) {
        CSkinImage sheet;
        ASSERT_TRUE(ReadPng(out + "/skin-sheet-" + std::to_string(k) + ".png", sheet)) << k;
        EXPECT_GT(sheet.Width() * sheet.Height(), 982 * 630 * 4);
    }
    std::filesystem::remove_all(out);
}

TEST(SkinTest, PanelLabelsStandClearOfEachOtherAndOfTheMarks)
{
    // A label needs air: two pixels to a mark or to another label, and two
    // character cells to a label on the same line, or the two read as one
    // phrase ("DETUNE VIBRATO").
    constexpr int kGap = 2;
    constexpr int kBeside = 2 * kPanelTextAdvance;
    auto empty = [](const tagPanelBox& b) { return b.iRight <= b.iLeft || b.iBottom <= b.iTop; };
    auto apart = [&](const tagPanelBox& a, const tagPanelBox& b, int gap) {
        return empty(a) || empty(b) || a.iRight + gap <= b.iLeft || b.iRight + gap <= a.iLeft ||
               a.iBottom + gap <= b.iTop || b.iBottom + gap <= a.iTop;
    };
    auto sameLine = [](const tagPanelBox& a, const tagPanelBox& b) { return a.iTop < b.iBottom && b.iTop < a.iBottom; };
    auto text = [](const tagPanelBox& b) {
        return "(" + std::to_string(b.iLeft) + ", " + std::to_string(b.iTop) + ")-(" + std::to_string(b.iRight) + ", " +
               std::to_string(b.iBottom) + ")";
    };
    std::size_t count = 0;
    const tagSkinPage* pages = GetSkinPages(&count);
    for (std::size_t p = 0; p < count; ++p) {
        const tagSkinPage& page = pages[p];
        SCOPED_TRACE(page.pName);
        for (std::size_t i = 0; i < page.uMarkCount; ++i) {
            const tagPanelMark& mark = page.pMarks[i];
            const tagPanelBox label = PanelLabelBox(mark);
            if (empty(label))
                continue;
            SCOPED_TRACE(std::string(mark.pLabel) + " at " + text(label));
            EXPECT_TRUE(label.iLeft >= 0 && label.iTop >= 0 && label.iRight <= page.iWidth &&
                        label.iBottom <= page.iHeight);
            for (std::size_t j = 0; j < page.uMarkCount; ++j) {
                const tagPanelMark& other = page.pMarks[j];
                if (j > i) {
                    const tagPanelBox next = PanelLabelBox(other);
                    EXPECT_TRUE(apart(label, next, sameLine(label, next) ? kBeside : kGap))
                        << "touches the label " << other.pLabel << " at " << text(PanelLabelBox(other));
                }
                // A strip's label is its own inside; a bare label has no control.
                const bool own = j == i && mark.iKind == kPanelMarkStrip;
                if (!own && other.iKind != kPanelMarkLabel) {
                    EXPECT_TRUE(apart(label, PanelMarkBox(other), kGap))
                        << "touches the mark " << j << " at " << text(PanelMarkBox(other));
                }
            }
        }
    }
}

TEST(SkinTest, LabelBoxesKnowWhichGlyphsReachBelowTheCapitals)
{
    // PanelTextHeight gives 9 rows to a text with one of these and 7 to
    // every other: the font's pictures have to agree.
    for (int code = 32; code < 127; ++code) {
        SCOPED_TRACE(code);
        bool foot = false;
        for (int x = 0; x < kGlyphWidth; ++x)
            foot = foot || GlyphPixel(code, x, 7) || GlyphPixel(code, x, 8);
        const char text[2] = {static_cast<char>(code), 0};
        EXPECT_EQ(foot ? kPanelLineHeight : kPanelCapHeight, PanelTextHeight(text));
    }
}
