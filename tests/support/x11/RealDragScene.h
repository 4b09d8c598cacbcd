// The scene of the real drag under a virtual X display, shared by the
// program that shows it (tests/tools/tl2xdrag) and the test that drives it
// (tests/x11): where the two framework windows, their layers and controls
// lie, the drag image, the payload, and the lines the program reports.
//
// The program reports on standard output, one line each, starting "xd ":
//   ready source X,Y target X,Y               both windows shown, source active;
//                                             the screen points of their contents
//   source press X,Y mods M                   the source control is pressed
//   drag begin image WxH offset DX,DY entries N
//   <side> window <op> X,Y mods M             a window's drag message (screen point)
//   <side> window leave
//   <side> control <op> X,Y mods M effect E   the control's call (control point)
//   <side> control leave
//   target refuser <op> X,Y mods M effect E   the same for the refusing control
//   target refuser leave
//   <side> entry I type T index K size S HEX  one entry of a flavour dropped there
//   target layer <op> X,Y mods M              the target layer's own call (layer point)
//   target layer leave
//   target window-local <op> X,Y mods M       the target window's own call (window point)
//   target window-local leave
//   source result E                           what TrackDrag returned
//   source release X,Y mods M                 the source control's button up
//   done
// where <side> is source or target and <op> enter, in or receive. Both
// controls take a drag that carries a program: move, copy with Option (4),
// alias with Command (2).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace realdrag {
struct tagBox {
    int32_t left, top, width, height;
};

constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 1024;

// The windows as created (their frames' top-left corners on the screen and
// their contents' sizes), layers in their window's content, controls in
// their layer's coordinates. Where the contents lie on the screen below the
// frames' title bars the program reports when it is ready.
constexpr tagBox kSourceWindow{80, 100, 400, 300};
constexpr tagBox kSourceLayer{20, 20, 360, 260};
constexpr tagBox kSourceControl{40, 40, 200, 120};
constexpr tagBox kTargetWindow{640, 100, 480, 360};
constexpr tagBox kTargetLayer{40, 30, 400, 300};
constexpr tagBox kTargetControl{60, 50, 240, 160};
// Beside the target control: offers its effect while tracking, refuses the drop.
constexpr tagBox kTargetRefuser{320, 50, 60, 160};

// Pixels the pointer moves from the press before the source starts its drag.
constexpr int32_t kDragThreshold = 4;

// The drag image: four upright bands of these colours, its top-left corner
// at this offset from the pointer.
constexpr int32_t kImageWidth = 64;
constexpr int32_t kImageHeight = 24;
constexpr int32_t kImageOffsetX = -12;
constexpr int32_t kImageOffsetY = -8;
constexpr uint32_t kImageBands[4] = {0xFFE04030, 0xFF30C060, 0xFF3050E0, 0xFFF0D020};

inline uint32_t ImagePixel(int32_t x, int32_t /*y*/)
{
    return kImageBands[(x * 4) / kImageWidth];
}

// The two registered types of the payload.
constexpr char kProgramTypeName[] = "RealDragProgram";
constexpr char kTagTypeName[] = "RealDragTag";
constexpr int32_t kProgramSize = 644;

struct tagEntry {
    bool program;  // else a tag
    int32_t item;
    std::vector<uint8_t> bytes;
};

// Three items in one drag: a program with its tag, a program alone, and a
// program with a tag that holds zero and high bytes.
inline std::vector<tagEntry> Payload()
{
    auto program = [](uint32_t seed) {
        std::vector<uint8_t> b(kProgramSize);
        uint32_t x = seed;
        for (size_t i = 0; i < b.size(); ++i) {
            x = x * 1664525u + 1013904223u;
            b[i] = static_cast<uint8_t>(x >> 24);
        }
        // Runs of the bytes a careless copy would stop at or sign-extend.
        for (size_t i = 100; i < 116; ++i)
            b[i] = 0x00;
        for (size_t i = 200; i < 216; ++i)
            b[i] = 0xFF;
        return b;
    };
    auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    std::vector<tagEntry> out;
    out.push_back({true, 0, program(1)});
    out.push_back({false, 0, text("Init Program")});
    out.push_back({true, 1, program(2)});
    out.push_back({true, 2, program(3)});
    out.push_back({false, 2, {0x50, 0x00, 0x80, 0xFF, 0x7F, 0x00}});
    return out;
}

inline std::string Hex(const uint8_t* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    s.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        s.push_back(digits[data[i] >> 4]);
        s.push_back(digits[data[i] & 0xF]);
    }
    return s;
}

inline std::string Point(int32_t x, int32_t y)
{
    return std::to_string(x) + "," + std::to_string(y);
}

// "<who> <op> X,Y mods M", the body of most report lines.
inline std::string At(const std::string& who, const char* op, int32_t x, int32_t y, int32_t mods)
{
    return who + " " + op + " " + Point(x, y) + " mods " + std::to_string(mods);
}

// Type is "program", "tag" or "other".
inline std::string EntryLine(const std::string& side, int32_t i, const char* type, int32_t index,
                             const std::vector<uint8_t>& bytes)
{
    return side + " entry " + std::to_string(i) + " type " + type + " index " + std::to_string(index) + " size " +
           std::to_string(bytes.size()) + " " + Hex(bytes.data(), bytes.size());
}

constexpr char kLinePrefix[] = "xd ";
}  // namespace realdrag
