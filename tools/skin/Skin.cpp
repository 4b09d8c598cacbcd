// The table from registered bitmap names to their drawings, and the writers.
#include "tools/skin/Skin.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "shell/CResourceManager.h"
#include "tools/skin/SkinControls.h"
#include "tools/skin/SkinFont.h"
#include "tools/skin/SkinPages.h"
#include "tools/skin/SkinPng.h"
#include "tools/skin/SkinStyle.h"

namespace skin {
namespace {
using tagMaker = std::function<CSkinImage()>;

// The table is a function-local static, built once on the first call. The language guards that
// first call against concurrent entry, and afterwards the map is only read, so the threads of
// WriteSkin can share it without a lock.
const std::map<std::string, tagMaker>& Makers()
{
    // Keys must match the registered bitmap names exactly. A value is a function, not a picture,
    // so nothing is drawn until MakeSkinBitmap looks the name up. Page backgrounds have no entry
    // here; they are found through FindSkinPage.
    static const std::map<std::string, tagMaker> s_makers = {
        {"LcdChar", [] { return MakeFont(eFont::Ink); }},
        {"LcdCharDim", [] { return MakeFont(eFont::InkDim); }},
        {"LcdCharSelected", [] { return MakeFont(eFont::InkSelected); }},
        {"LcdCharBack", [] { return MakeFont(eFont::InkBack); }},
        {"LcdCharWhite", [] { return MakeFont(eFont::White); }},
        {"LcdCharWhiteDim", [] { return MakeFont(eFont::WhiteDim); }},
        {"LcdCharWhiteSelected", [] { return MakeFont(eFont::WhiteSelected); }},
        {"LcdCharWhiteBack", [] { return MakeFont(eFont::WhiteBack); }},
        {"LcdCharLarge", [] { return MakeFont(eFont::LargeInk); }},
        {"LcdCharLargeDim", [] { return MakeFont(eFont::LargeInkDim); }},
        {"LcdCharLargeSelected", [] { return MakeFont(eFont::LargeInkSelected); }},
        {"LcdCharLargeWhite", [] { return MakeFont(eFont::LargeWhite); }},
        {"LcdCharLargeWhiteDim", [] { return MakeFont(eFont::LargeWhiteDim); }},
        {"LcdCharLargeWhiteSelected", [] { return MakeFont(eFont::LargeWhiteSelected); }},
        {"LcdCharStrong", [] { return MakeFont(eFont::Strong); }},
        {"LcdCharStrongDim", [] { return MakeFont(eFont::StrongDim); }},
        {"LedButtonLarge", [] { return MakeLedButton(false); }},
        {"LedButtonLargeDim", [] { return MakeLedButton(true); }},
        {"LedStepRed", [] { return MakeLedStep(); }},
        {"Knob", [] { return MakeKnob(kKnobSize, false); }},
        {"KnobDim", [] { return MakeKnob(kKnobSize, true); }},
        {"KnobSmall", [] { return MakeKnob(kKnobSmallSize, false); }},
        {"KnobSmallDim", [] { return MakeKnob(kKnobSmallSize, true); }},
        {"KnobLarge", [] { return MakeKnob(kKnobLargeSize, false); }},
        {"KnobLargeDim", [] { return MakeKnob(kKnobLargeSize, true); }},
        {"SwitchOnOff", [] { return MakeSwitchOnOff(false); }},
        {"SwitchOnOffDim", [] { return MakeSwitchOnOff(true); }},
        {"TriggerButtonSmall", [] { return MakeTriggerButton(false); }},
        {"TriggerButtonSmallDim", [] { return MakeTriggerButton(true); }},
        {"ButtonCategoryHold", [] { return MakeButton(44, 20, "HOLD", false); }},
        {"ButtonEdit", [] { return MakeButton(40, 15, "EDIT", false); }},
        {"ButtonEditDim", [] { return MakeButton(40, 15, "EDIT", true); }},
        {"ButtonEditEq", [] { return MakeButton(36, 15, "EQ", false); }},
        {"ButtonEditEqDim", [] { return MakeButton(36, 15, "EQ", true); }},
        {"ButtonEditSynth", [] { return MakeButton(64, 15, "SYNTH", false); }},
        {"ButtonEditSynthDim", [] { return MakeButton(64, 15, "SYNTH", true); }},
        {"ButtonEditLarge", [] { return MakeButton(72, 20, "EDIT", false); }},
        {"ButtonEditLargeDim", [] { return MakeButton(72, 20, "EDIT", true); }},
        {"ButtonFunction", [] { return MakeButton(44, 20, "", false); }},
        {"ButtonFunctionDim", [] { return MakeButton(44, 20, "", true); }},
        {"ButtonRandomize", [] { return MakeButton(64, 20, "RANDOM", false); }},
        {"ButtonRandomizeDim", [] { return MakeButton(64, 20, "RANDOM", true); }},
        {"ButtonPopup", [] { return MakeButton(44, 20, "v", false); }},
        {"ButtonPopupDim", [] { return MakeButton(44, 20, "v", true); }},
        {"ButtonArrowLeft", [] { return MakeButton(22, 16, "<", false); }},
        {"ButtonArrowLeftDim", [] { return MakeButton(22, 16, "<", true); }},
        {"ButtonArrowRight", [] { return MakeButton(22, 16, ">", false); }},
        {"ButtonArrowRightDim", [] { return MakeButton(22, 16, ">", true); }},
        {"VerticalSliderTop", [] { return MakeSliderThumb(false); }},
        {"VerticalSliderTopDim", [] { return MakeSliderThumb(true); }},
        {"BitmapListFilterRouting", [] { return MakeFilterRoutingList(); }},
        {"BitmapListPageSelectTab", [] { return MakePageSelectTab(); }},
        {"BitmapListVelocityCurve", [] { return MakeVelocityCurveList(); }},
        {"BitmapListVoiceMode", [] { return MakeVoiceModeList(); }},
        {"BitmapListOsc1Ctrl1", [] { return MakeOsc1CtrlList(1); }},
        {"BitmapListOsc1Ctrl2", [] { return MakeOsc1CtrlList(2); }},
        {"BitmapListOscWaveform", [] { return MakeOscWaveformList(); }},
        {"BitmapListOsc1Mod", [] { return MakeOsc1ModList(); }},
        {"BitmapListOsc2Mod", [] { return MakeOsc2ModList(); }},
        {"LogoTl2Editor", [] { return MakeLogo(false); }},
        {"LogoTl2EditorBlack", [] { return MakeLogo(true); }},
        {"ValueBarMixer", [] { return MakeValueBarMixer(); }},
        {"ScaleKeyboard", [] { return MakeScaleKeyboard(); }},
        {"FormantHoldBar", [] { return MakeFormantHoldBar(); }},
    };
    return s_makers;
}
}  // namespace

// Keeps the order of the registered table, which is therefore also the order of pictures on the
// contact sheets.
std::vector<std::string> SkinBitmapNames()
{
    std::vector<std::string> names;
    for (const auto& name : CResourceManager::sm_asBmpName)
        names.emplace_back(name);
    return names;
}

// Draws one bitmap by its registered name. Pages are tried first, then the table of makers. On
// false, out has not been touched.
bool MakeSkinBitmap(const std::string& name, CSkinImage& out)
{
    int scheme = 0;
    bool fav = false;
    // The lookup also fills in the scheme and the fav flag that the name stands for; both are
    // needed to draw the background.
    if (const tagSkinPage* page = FindSkinPage(name, &scheme, &fav)) {
        out = MakePageBackground(*page, scheme, fav);
        return true;
    }
    const auto& makers = Makers();
    const auto it = makers.find(name);
    if (it == makers.end())
        return false;
    out = it->second();
    return true;
}

// Draws each registered bitmap and writes it as a PNG in the folder. A failure is reported and
// makes the result false, but the remaining names are still worked through.
bool WriteSkin(const std::string& folder, int threads)
{
    const std::vector<std::string> names = SkinBitmapNames();
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex report;
    auto work = [&] {
        // The shared counter hands each index to one thread, so no bitmap is drawn twice and a
        // slow one does not hold up the rest. With 3 names and 2 threads, indices 0, 1 and 2 are
        // worked on, and 3 and 4 end the two loops.
        for (size_t i = next++; i < names.size(); i = next++) {
            CSkinImage img;
            const std::string path = folder + "/" + names[i] + ".png";
            // Kept apart from the write result so that the message can tell a name without a
            // drawing from a file that could not be written.
            const bool drawn = MakeSkinBitmap(names[i], img);
            if (!drawn || !WritePng(path, img, PngLayout::kFastDecode)) {
                // The lock keeps messages of different threads from mixing. The flag is atomic and
                // goes only from true to false, so the order of failures does not matter.
                std::lock_guard<std::mutex> lock(report);
                std::fprintf(stderr, "tl2skin: %s %s\n", drawn ? "cannot write" : "no drawing for", path.c_str());
                ok = false;
            }
        }
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread does a share of the work itself: 4 threads means 3
    // started here, and 1 or less means none.
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    // The workers hold references to the locals of this function, so they must be joined before it
    // returns, and before the result is read.
    for (std::thread& t : pool)
        t.join();
    return ok;
}

namespace {
// Lays pictures out in rows on a neutral grey with their names.
class CSheet {
public:
    explicit CSheet(int width) : m_iWidth(width) {}
    // Places a picture to the right of the last one, or starts a new row when it would pass the
    // right margin of 8 pixels. A picture taller than maxHeight is cut off at the bottom, not
    // scaled.
    void Add(const std::string& name, const CSkinImage& img, int maxHeight)
    {
        tagItem item{name, img, std::min(img.Height(), maxHeight)};
        // A name can be wider than its picture, so the wider of the two sets the space taken;
        // otherwise neighbouring names would overlap.
        const int w = std::max(img.Width(), TextWidth(name));
        if (m_iX + w > m_iWidth - 8) {
            m_iX = 8;
            // The picture sits 12 below its name, so a step of 22 leaves 10 clear. From y 8 with a
            // row 260 high, the pictures end at 280 and the next names start at 290.
            m_iY += m_iRow + 22;
            m_iRow = 0;
        }
        item.x = m_iX;
        item.y = m_iY;
        m_aItems.push_back(item);
        m_iX += w + 12;
        // The row grows to its tallest picture, counted after cutting; the next wrap or break
        // steps down by this.
        m_iRow = std::max(m_iRow, item.height);
    }
    // Ends the current row whatever room is left, with 4 pixels more space than an ordinary wrap,
    // to set the next group apart.
    void Break()
    {
        m_iX = 8;
        m_iY += m_iRow + 26;
        m_iRow = 0;
    }
    // Positions were fixed in Add, so the height follows from the last row: its pictures end at
    // m_iY + 12 + m_iRow, which leaves 18 pixels at the foot.
    CSkinImage Render(uint32_t background) const
    {
        CSkinImage img(m_iWidth, m_iY + m_iRow + 30, background);
        for (const tagItem& item : m_aItems) {
            DrawText(img, item.x, item.y, item.name, Rgb(0xE0E0E0));
            img.Draw(item.img, item.x, item.y + 12, 0, 0, item.img.Width(), item.height);
        }
        return img;
    }

private:
    struct tagItem {
        std::string name;
        // Held by value, because WriteContactSheets reads its pictures into a local that is gone
        // before the sheet is rendered.
        CSkinImage img;
        int height;
        int x = 0;
        int y = 0;
    };
    int m_iWidth;
    int m_iX = 8;
    int m_iY = 8;
    int m_iRow = 0;
    std::vector<tagItem> m_aItems;
};
}  // namespace

// Works from the PNG files in the folder, not from the makers, so WriteSkin must have filled it
// first. Writes one sheet per colour scheme. A picture that cannot be read is left off and makes
// the result false, but the sheet is still written.
bool WriteContactSheets(const std::string& folder, const std::string& out)
{
    const std::vector<std::string> names = SkinBitmapNames();
    bool ok = true;
    for (int k = 0; k < kColourSchemeCount; ++k) {
        CSheet sheet(2000);
        // Controls and fonts first (strips shown by their first frames),
        // then the backgrounds of this scheme.
        for (const std::string& name : names) {
            int scheme = 0;
            bool fav = false;
            // A name that belongs to a page is a background and waits for the second pass.
            if (FindSkinPage(name, &scheme, &fav) != nullptr)
                continue;
            CSkinImage img;
            if (!ReadPng(folder + "/" + name + ".png", img)) {
                std::fprintf(stderr, "tl2skin: cannot read %s\n", name.c_str());
                ok = false;
                continue;
            }
            // The rfind from position 0 is a test for the prefix. Knob strips are cut at 12 times
            // their width, twelve frames where the frames are square: a strip 32 wide is cut at
            // 384. Other strips are cut at 260.
            sheet.Add(name, img, name.rfind("Knob", 0) == 0 ? img.Width() * 12 : 260);
        }
        sheet.Break();
        for (const std::string& name : names) {
            int scheme = 0;
            bool fav = false;
            // The lookup stands first because it fills in scheme, which the second test reads.
            if (FindSkinPage(name, &scheme, &fav) == nullptr || scheme != k)
                continue;
            CSkinImage img;
            if (ReadPng(folder + "/" + name + ".png", img))
                sheet.Add(name, img, img.Height());
            else
                ok = false;
        }
        // The write stands to the left of the && so that it takes place even after an earlier
        // failure.
        ok = WritePng(out + "/skin-sheet-" + std::to_string(k) + ".png", sheet.Render(Rgb(0x606468))) && ok;
    }
    return ok;
}

namespace {
// A control placed on a preview page: its panel mark, and either a frame
// of a bitmap strip or a text in a font.
struct tagPlaced {
    // Position and label, handed to MakePageBackground, which takes the marks with the page; the
    // control itself is drawn afterwards at the same iX and iY.
    tagPanelMark sMark;
    const char* pBitmap;  // null: text
    // Counted from 0 at the top of the strip. The frame starts at iFrame * iFrameHeight: frame 72
    // of a strip with 32-pixel frames starts at row 2304.
    int iFrame;
    int iFrameHeight;
    // With both pBitmap and pText null, nothing is drawn over the page and the entry counts for
    // its panel mark alone, as with the graphs.
    const char* pText;
    const char* pFont = "LcdCharWhite";
    // A smaller width than the strip's cuts the frame on the right, which is how the mixer bars
    // are shown partly filled.
    int iWidth = 0;  // 0: the strip's width
};

// The page in the three schemes side by side.
bool ComposePreview(const std::string& folder, const char* pageName, const std::vector<tagPlaced>& placed,
                    CSkinImage& row)
{
    const tagSkinPage* page = FindSkinPageByName(pageName);
    if (page == nullptr)
        return false;
    // The marks are copied out into an array of their own because the background call takes a
    // plain pointer and a count.
    std::vector<tagPanelMark> marks;
    for (const tagPlaced& p : placed)
        marks.push_back(p.sMark);
    // Strips already read, by name, so that a file is loaded once for all schemes and controls.
    // The pointers handed out stay valid while more are added, since a std::map does not move its
    // elements.
    std::map<std::string, CSkinImage> bitmaps;
    auto bitmap = [&](const std::string& name) -> const CSkinImage* {
        auto it = bitmaps.find(name);
        if (it == bitmaps.end()) {
            CSkinImage img;
            // A failed read is not stored; both users of the lambda give up on null.
            if (!ReadPng(folder + "/" + name + ".png", img))
                return nullptr;
            it = bitmaps.emplace(name, std::move(img)).first;
        }
        return &it->second;
    };
    // Room for three pages with 10 pixels around and between them: a page 300 wide gives 940, with
    // pages at 10, 320 and 630. The 3 has to agree with kColourSchemeCount, which drives the loop.
    row = CSkinImage(3 * (page->iWidth + 10) + 10, page->iHeight + 20, Rgb(0x606468));
    for (int k = 0; k < kColourSchemeCount; ++k) {
        // The background comes first and the controls go over it. A fresh one is drawn for each
        // scheme, while the controls stay the same.
        CSkinImage img = MakePageBackground(*page, k, false, marks.data(), marks.size());
        const CSkinImage* logo = bitmap(GetColourSchemeLogo(static_cast<ColourScheme>(k)));
        if (logo == nullptr)
            return false;
        // Placed from the right edge, 5 pixels in, so logos of different widths line up on that
        // side.
        img.Draw(*logo, img.Width() - 5 - logo->Width(), 5);
        for (const tagPlaced& p : placed) {
            // For an entry without a bitmap the font strip is loaded, even if the entry has no
            // text, so its font must exist in the folder.
            const CSkinImage* strip = bitmap(p.pBitmap != nullptr ? p.pBitmap : p.pFont);
            if (strip == nullptr)
                return false;
            if (p.pBitmap != nullptr) {
                img.Draw(*strip, p.sMark.iX, p.sMark.iY, 0, p.iFrame * p.iFrameHeight,
                         p.iWidth != 0 ? p.iWidth : strip->Width(), p.iFrameHeight);
            } else if (p.pText != nullptr) {
                // A font strip is one column of 128 cells, so the cell is as wide as the strip and
                // a 128th of its height.
                const int cw = strip->Width();
                const int ch = strip->Height() / 128;
                // The character code picks the cell: with cells 8 high, A (65) starts at row 520.
                // The mask folds codes above 127 back into the strip.
                for (size_t i = 0; p.pText[i] != 0; ++i)
                    img.Draw(*strip, p.sMark.iX + cw * static_cast<int>(i), p.sMark.iY, 0,
                             (static_cast<unsigned char>(p.pText[i]) & 127) * ch, cw, ch);
            }
        }
        row.Put(img, 10 + k * (page->iWidth + 10), 10);
    }
    return true;
}
}  // namespace

// Shows the arpeggiator and program pages with sample settings in the colour schemes. Like the
// contact sheets it reads the finished PNG files, so the skin must have been written to the folder
// before.
bool WritePreview(const std::string& folder, const std::string& out)
{
    // Positions are pixels on the page. The values are fixed samples, chosen here and not read
    // from a program; the two switches show different frames, 2 and 0.
    std::vector<tagPlaced> arp = {
        {{kPanelMarkTextField, 31, 79, 10, 0, "TIMBRE", kPanelLabelAbove}, nullptr, 0, 0, "Timbre 1+2"},
        {{kPanelMarkTextField, 31, 107, 10, 0, "TYPE", kPanelLabelAbove}, nullptr, 0, 0, "Up&Down"},
        {{kPanelMarkTextField, 31, 135, 10, 0, "RESOLUTION", kPanelLabelAbove}, nullptr, 0, 0, "1/16"},
        {{kPanelMarkTextField, 109, 107, 10, 0, "OCTAVE", kPanelLabelAbove}, nullptr, 0, 0, "2"},
        {{kPanelMarkTextField, 109, 135, 10, 0, "LAST STEP", kPanelLabelAbove}, nullptr, 0, 0, "8"},
        {{kPanelMarkSwitch, 205, 74, 0, 0, "LATCH", kPanelLabelDefault}, "SwitchOnOff", 2, 20, nullptr},
        {{kPanelMarkSwitch, 270, 74, 0, 0, "KEY SYNC", kPanelLabelDefault}, "SwitchOnOff", 0, 20, nullptr},
        {{kPanelMarkKnobSmall, 210, 113, 0, 0, "GATE", kPanelLabelDefault}, "KnobSmall", 72, 32, nullptr},
        {{kPanelMarkKnobSmall, 277, 113, 0, 0, "SWING", kPanelLabelDefault}, "KnobSmall", 50, 32, nullptr},
        {{kPanelMarkButton, 58, 190, 22, 16, nullptr, kPanelLabelNone}, "ButtonArrowLeft", 0, 16, nullptr},
        {{kPanelMarkButton, 90, 190, 22, 16, nullptr, kPanelLabelNone}, "ButtonArrowRight", 1, 16, nullptr},
        {{kPanelMarkLabel, 18, 194, 0, 0, "ROTATE", kPanelLabelDefault}, nullptr, -1, 0, nullptr},
    };
    static const char* const kSteps[8] = {"1", "2", "3", "4", "5", "6", "7", "8"};
    // Listed rather than computed because the spacing is not quite even: 24 pixels up to 273, then
    // 23 to the last at 296.
    const int stepX[8] = {129, 153, 177, 201, 225, 249, 273, 296};
    // Steps 1, 4 and 7 take frame 2 and the others frame 0, so both looks of the button appear in
    // the row.
    for (int k = 0; k < 8; ++k)
        arp.push_back({{kPanelMarkSwitch, stepX[k], 186, 20, 20, kSteps[k], kPanelLabelAbove},
                       "TriggerButtonSmall",
                       (k % 3 == 0) ? 2 : 0,
                       20,
                       nullptr});
    // Later entries are drawn over earlier ones. The mixer bars set iWidth, the last member, and
    // since members are filled in order they have to give a font as well.
    std::vector<tagPlaced> program = {
        {{kPanelMarkTextField, 20, 14, 15, 18, nullptr, kPanelLabelNone},
         nullptr,
         0,
         0,
         "Init Prg",
         "LcdCharLargeWhite"},
        {{kPanelMarkTextField, 184, 10, 5, 0, "BPM", kPanelLabelRight}, nullptr, 0, 0, "120.0"},
        {{kPanelMarkTextField, 201, 22, 4, 0, "OCT", kPanelLabelRight}, nullptr, 0, 0, "+0"},
        {{kPanelMarkBitmapList, 93, 61, 160, 56, nullptr, kPanelLabelNone}, "BitmapListVoiceMode", 2, 56, nullptr},
        {{kPanelMarkLed, 21, 64, 0, 0, "SGL", kPanelLabelDefault}, "LedButtonLarge", 0, 12, nullptr},
        {{kPanelMarkLed, 21, 78, 0, 0, "LAY", kPanelLabelDefault}, "LedButtonLarge", 0, 12, nullptr},
        {{kPanelMarkLed, 21, 91, 0, 0, "SPL", kPanelLabelDefault}, "LedButtonLarge", 2, 12, nullptr},
        {{kPanelMarkLed, 21, 104, 0, 0, "MLT", kPanelLabelDefault}, "LedButtonLarge", 0, 12, nullptr},
        {{kPanelMarkTextField, 368, 73, 14, 0, "SPLIT", kPanelLabelLeft}, nullptr, 0, 0, "C4"},
        {{kPanelMarkTextField, 368, 101, 14, 0, "T2 CH", kPanelLabelLeft}, nullptr, 0, 0, "Global"},
        {{kPanelMarkTextField, 489, 73, 14, 0, nullptr, kPanelLabelNone}, nullptr, 0, 0, "Equal Temp"},
        {{kPanelMarkTextField, 489, 101, 14, 0, nullptr, kPanelLabelNone}, nullptr, 0, 0, "C"},
        {{kPanelMarkButton, 180, 134, 64, 15, nullptr, kPanelLabelNone}, "ButtonEditSynth", 0, 15, nullptr},
        {{kPanelMarkButton, 253, 134, 36, 15, nullptr, kPanelLabelNone}, "ButtonEditEq", 0, 15, nullptr},
        {{kPanelMarkButton, 473, 134, 64, 15, nullptr, kPanelLabelNone}, "ButtonEditSynth", 0, 15, nullptr},
        {{kPanelMarkButton, 546, 134, 36, 15, nullptr, kPanelLabelNone}, "ButtonEditEq", 0, 15, nullptr},
        {{kPanelMarkBitmapList, 31, 184, 64, 32, nullptr, kPanelLabelNone}, "BitmapListOscWaveform", 0, 32, nullptr},
        {{kPanelMarkBitmapList, 104, 184, 64, 32, nullptr, kPanelLabelNone}, "BitmapListOscWaveform", 1, 32, nullptr},
        {{kPanelMarkBitmapList, 30, 219, 64, 14, nullptr, kPanelLabelNone}, "BitmapListOsc1Mod", 0, 14, nullptr},
        {{kPanelMarkBitmapList, 103, 219, 64, 14, nullptr, kPanelLabelNone}, "BitmapListOsc2Mod", 2, 14, nullptr},
        {{kPanelMarkValueBar, 215, 188, 62, 11, "OSC1", kPanelLabelLeft}, "ValueBarMixer", 0, 9, nullptr, "", 44},
        {{kPanelMarkValueBar, 215, 202, 62, 11, "OSC2", kPanelLabelLeft}, "ValueBarMixer", 0, 9, nullptr, "", 20},
        {{kPanelMarkValueBar, 215, 216, 62, 11, "NOISE", kPanelLabelLeft}, "ValueBarMixer", 0, 9, nullptr, "", 5},
        {{kPanelMarkGraph, 30, 254, 60, 43, nullptr, kPanelLabelNone}, nullptr, 0, 0, nullptr},
        {{kPanelMarkGraph, 103, 254, 60, 43, nullptr, kPanelLabelNone}, nullptr, 0, 0, nullptr},
        {{kPanelMarkEqGraph, 181, 251, 101, 46, nullptr, kPanelLabelNone}, nullptr, 0, 0, nullptr},
        {{kPanelMarkSwitch, 15, 447, 0, 0, nullptr, kPanelLabelNone}, "SwitchOnOff", 2, 20, nullptr},
        {{kPanelMarkSwitch, 204, 447, 0, 0, nullptr, kPanelLabelNone}, "SwitchOnOff", 0, 20, nullptr},
        {{kPanelMarkButton, 146, 409, 40, 15, nullptr, kPanelLabelNone}, "ButtonEdit", 0, 15, nullptr},
        {{kPanelMarkButton, 301, 409, 40, 15, nullptr, kPanelLabelNone}, "ButtonEdit", 0, 15, nullptr},
        {{kPanelMarkButton, 546, 409, 40, 15, nullptr, kPanelLabelNone}, "ButtonEdit", 0, 15, nullptr},
        {{kPanelMarkLabel, 61, 441, 0, 0, nullptr, kPanelLabelNone}, nullptr, 0, 0, "Up & Down"},
        {{kPanelMarkLabel, 61, 456, 0, 0, nullptr, kPanelLabelNone}, nullptr, 0, 0, "[Latch]  [KeySync]"},
        {{kPanelMarkLabel, 355, 439, 0, 0, nullptr, kPanelLabelNone}, nullptr, 0, 0, "Stereo Delay"},
        {{kPanelMarkLabel, 355, 459, 0, 0, nullptr, kPanelLabelNone}, nullptr, 0, 0, "Ensemble"},
        {{kPanelMarkTextField, 62, 338, 11, 0, "TIMBRE", kPanelLabelLeft}, nullptr, 0, 0, "Timbre 1+2"},
        {{kPanelMarkTextField, 244, 338, 20, 0, "RANGE", kPanelLabelLeft}, nullptr, 0, 0, "Scale: 2 Oct"},
    };
    // A font name left blank to reach iWidth is put back to the default of tagPlaced.
    for (tagPlaced& p : program)
        if (p.pFont != nullptr && *p.pFont == 0)
            p.pFont = "LcdCharWhite";
    CSkinImage arpRow;
    CSkinImage programRow;
    // The arpeggiator page is composed first; if either fails, no preview is written.
    if (!ComposePreview(folder, "ArpEdit", arp, arpRow) || !ComposePreview(folder, "ProgramEdit", program, programRow))
        return false;
    // As wide as the wider row and as high as both together, with the arpeggiator on top and both
    // starting at the left edge.
    CSkinImage sheet(std::max(arpRow.Width(), programRow.Width()), arpRow.Height() + programRow.Height(),
                     Rgb(0x606468));
    sheet.Put(arpRow, 0, 0);
    sheet.Put(programRow, 0, arpRow.Height());
    return WritePng(out, sheet);
}

// Prints sample lines in each of the sixteen fonts from the finished PNG files. One unreadable
// font ends the call with false and no picture is written.
bool WriteFontSample(const std::string& folder, const std::string& out)
{
    const char* const fonts[] = {"LcdChar",
                                 "LcdCharDim",
                                 "LcdCharSelected",
                                 "LcdCharBack",
                                 "LcdCharWhite",
                                 "LcdCharWhiteDim",
                                 "LcdCharWhiteSelected",
                                 "LcdCharWhiteBack",
                                 "LcdCharLarge",
                                 "LcdCharLargeDim",
                                 "LcdCharLargeSelected",
                                 "LcdCharLargeWhite",
                                 "LcdCharLargeWhiteDim",
                                 "LcdCharLargeWhiteSelected",
                                 "LcdCharStrong",
                                 "LcdCharStrongDim"};
    // The last three lines together run through the printable ASCII codes 32 to 126 in order, so a
    // wrong or missing glyph shows up by its place.
    const std::string lines[] = {"Tolvane 2 ABC abc 0123 -+%", " !\"#$%&'()*+,-./0123456789:;<=>?@",
                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`", "abcdefghijklmnopqrstuvwxyz{|}~"};
    // Allows 100 pixels per font, four lines of 25. A font up to 9 high needs at most 4 * 12 + 6 =
    // 54, so the sheet has space to spare.
    CSkinImage img(720, 16 * 4 * 25 + 20, Rgb(0x808488));
    int y = 6;
    for (const char* name : fonts) {
        CSkinImage font;
        if (!ReadPng(folder + "/" + std::string(name) + ".png", font))
            return false;
        const int cw = font.Width();
        const int ch = font.Height() / 128;
        DrawText(img, 6, y, name, Rgb(0x101010));
        // Half the row on the LCD colour, half on the light list fill.
        for (const std::string& line : lines) {
            // The fills reach one pixel above and below the glyphs and meet at x 430. Lines are ch
            // + 3 apart, which leaves one pixel of background between them.
            img.FillRect(160, y - 1, 270, ch + 2, kLcdFill);
            img.FillRect(430, y - 1, 284, ch + 2, Rgb(0x999999));
            // Stops at x 700 so that wide fonts stay on the sheet: with cells 18 wide, 30
            // characters are drawn and the rest of the line is dropped.
            for (size_t i = 0; i < line.size() && 160 + static_cast<int>(i) * cw < 700; ++i) {
                const int code = static_cast<unsigned char>(line[i]);
                img.Draw(font, 162 + static_cast<int>(i) * cw, y, 0, code * ch, cw, ch);
                // Small fonts are drawn a second time on the light half. Taller ones are not,
                // because their single copy may run on across it.
                if (ch <= 9)
                    img.Draw(font, 432 + static_cast<int>(i) * cw, y, 0, code * ch, cw, ch);
            }
            y += ch + 3;
            // A font more than 9 high shows the first line only. The test comes after y has moved
            // on, so the next font starts below it.
            if (ch > 9)
                break;
        }
        y += 6;
    }
    return WritePng(out, img);
}
}  // namespace skin
