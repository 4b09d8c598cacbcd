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

namespace skin
{
namespace
{
using tagMaker = std::function<CSkinImage()>;

const std::map<std::string, tagMaker>& Makers()
{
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
}

std::vector<std::string> SkinBitmapNames()
{
    std::vector<std::string> names;
    for (const auto& name : CResourceManager::sm_asBmpName)
        names.emplace_back(name);
    return names;
}

bool MakeSkinBitmap(const std::string& name, CSkinImage& out)
{
    int scheme = 0;
    bool fav = false;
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

bool WriteSkin(const std::string& folder, int threads)
{
    const std::vector<std::string> names = SkinBitmapNames();
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex report;
    auto work = [&] {
        for (size_t i = next++; i < names.size(); i = next++) {
            CSkinImage img;
            const std::string path = folder + "/" + names[i] + ".png";
            const bool drawn = MakeSkinBitmap(names[i], img);
            if (!drawn || !WritePng(path, img)) {
                std::lock_guard<std::mutex> lock(report);
                std::fprintf(stderr, "tl2skin: %s %s\n", drawn ? "cannot write" : "no drawing for", path.c_str());
                ok = false;
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    return ok;
}

namespace
{
// Lays pictures out in rows on a neutral grey with their names.
class CSheet
{
public:
    explicit CSheet(int width) : m_iWidth(width) {}
    void Add(const std::string& name, const CSkinImage& img, int maxHeight)
    {
        tagItem item{name, img, std::min(img.Height(), maxHeight)};
        const int w = std::max(img.Width(), TextWidth(name));
        if (m_iX + w > m_iWidth - 8) {
            m_iX = 8;
            m_iY += m_iRow + 22;
            m_iRow = 0;
        }
        item.x = m_iX;
        item.y = m_iY;
        m_aItems.push_back(item);
        m_iX += w + 12;
        m_iRow = std::max(m_iRow, item.height);
    }
    void Break()
    {
        m_iX = 8;
        m_iY += m_iRow + 26;
        m_iRow = 0;
    }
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
}

bool WriteContactSheets(const std::string& folder, const std::string& out)
{
    const std::vector<std::string> names = SkinBitmapNames();
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
        CSheet sheet(2000);
        // Controls and fonts first (strips shown by their first frames),
        // then the backgrounds of this scheme.
        for (const std::string& name : names) {
            int scheme = 0;
            bool fav = false;
            if (FindSkinPage(name, &scheme, &fav) != nullptr)
                continue;
            CSkinImage img;
            if (!ReadPng(folder + "/" + name + ".png", img)) {
                std::fprintf(stderr, "tl2skin: cannot read %s\n", name.c_str());
                ok = false;
                continue;
            }
            sheet.Add(name, img, name.rfind("Knob", 0) == 0 ? img.Width() * 12 : 260);
        }
        sheet.Break();
        for (const std::string& name : names) {
            int scheme = 0;
            bool fav = false;
            if (FindSkinPage(name, &scheme, &fav) == nullptr || scheme != k)
                continue;
            CSkinImage img;
            if (ReadPng(folder + "/" + name + ".png", img))
                sheet.Add(name, img, img.Height());
            else
                ok = false;
        }
        ok = WritePng(out + "/skin-sheet-" + std::to_string(k) + ".png", sheet.Render(Rgb(0x606468))) && ok;
    }
    return ok;
}

bool WriteFontSample(const std::string& folder, const std::string& out)
{
    const char* const fonts[] = {"LcdChar", "LcdCharDim", "LcdCharSelected", "LcdCharBack",
                                 "LcdCharWhite", "LcdCharWhiteDim", "LcdCharWhiteSelected", "LcdCharWhiteBack",
                                 "LcdCharLarge", "LcdCharLargeDim", "LcdCharLargeSelected", "LcdCharLargeWhite",
                                 "LcdCharLargeWhiteDim", "LcdCharLargeWhiteSelected", "LcdCharStrong",
                                 "LcdCharStrongDim"};
    const std::string lines[] = {"Tolvane 2 ABC abc 0123 -+%", " !\"#$%&'()*+,-./0123456789:;<=>?@",
                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`", "abcdefghijklmnopqrstuvwxyz{|}~"};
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
            img.FillRect(160, y - 1, 270, ch + 2, kLcdFill);
            img.FillRect(430, y - 1, 284, ch + 2, Rgb(0x999999));
            for (size_t i = 0; i < line.size() && 160 + static_cast<int>(i) * cw < 700; ++i) {
                const int code = static_cast<unsigned char>(line[i]);
                img.Draw(font, 162 + static_cast<int>(i) * cw, y, 0, code * ch, cw, ch);
                if (ch <= 9)
                    img.Draw(font, 432 + static_cast<int>(i) * cw, y, 0, code * ch, cw, ch);
            }
            y += ch + 3;
            if (ch > 9)
                break;
        }
        y += 6;
    }
    return WritePng(out, img);
}
}
