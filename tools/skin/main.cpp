// tl2skin: draws every bitmap of the editor into a resource folder.
//   tl2skin FOLDER               writes "<name>.png" for each registered name
//   tl2skin --sheets FOLDER OUT  tiles FOLDER's bitmaps into contact sheets in OUT
//   tl2skin --sample FOLDER OUT.png   a sample line in every font
//   tl2skin --preview FOLDER OUT.png  the arpeggiator page with controls, in the three schemes
//   tl2skin --zoom IN.png X Y W H SCALE OUT.png   an area enlarged pixel for pixel
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "tools/skin/Skin.h"
#include "tools/skin/SkinPng.h"

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--sheets") == 0)
        return skin::WriteContactSheets(argv[2], argv[3]) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "--preview") == 0)
        return skin::WritePreview(argv[2], argv[3]) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "--sample") == 0)
        return skin::WriteFontSample(argv[2], argv[3]) ? 0 : 1;
    if (argc == 9 && std::strcmp(argv[1], "--zoom") == 0) {
        skin::CSkinImage in;
        if (!skin::ReadPng(argv[2], in))
            return 1;
        const int x = std::atoi(argv[3]);
        const int y = std::atoi(argv[4]);
        const int w = std::atoi(argv[5]);
        const int h = std::atoi(argv[6]);
        const int scale = std::max(1, std::atoi(argv[7]));
        skin::CSkinImage out(w * scale, h * scale, skin::Rgb(0x808080));
        for (int j = 0; j < h * scale; ++j)
            for (int i = 0; i < w * scale; ++i)
                out.Blend(i, j, in.Get(x + i / scale, y + j / scale));
        return skin::WritePng(argv[8], out) ? 0 : 1;
    }
    // An option it does not know (or "--help") is no output folder.
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: tl2skin FOLDER | --sheets FOLDER OUT | --sample FOLDER OUT.png"
                             " | --preview FOLDER OUT.png | --zoom IN.png X Y W H SCALE OUT.png\n");
        return 2;
    }
    // A few threads: the build runs other jobs beside this one.
    const int threads = static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
    return skin::WriteSkin(argv[1], threads) ? 0 : 1;
}
