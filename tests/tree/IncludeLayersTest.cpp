// The layers of the source tree stay one-way: every source file includes
// headers only from its own folder or from folders lower in the stack, Qt
// and the MIDI libraries only inside platform/, and the platform's private
// headers only there. The stack is the table below; the tests, the tools
// and the benchmarks may use everything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder and its place in the stack: a file may include what lies in its
// own folder or in a folder of a lower place, never a higher one, and
// nothing of another folder of the same place.
struct tagLayer {
    const char* pFolder;
    int iPlace;
};
// clang-format off
const tagLayer kLayers[] = {
    {"platform",    0},
    {"framework",   1},
    {"data/params", 2},
    {"data/model",  3},
    {"data/files",  4},
    {"data/midi",   5},
    {"controls",    6},
    {"shell",       7},
    {"pages",       8},
};
// clang-format on

// Folders whose files may include anything.
const char* const kFreeFolders[] = {"tests", "tools", "bench"};

// Headers of a library that only one folder may include directly; the
// others reach it through that folder's own headers.
struct tagOwnedHeaders {
    const char* pPattern;  // regular expression over the include's name
    const char* pFolder;
};
const tagOwnedHeaders kOwnedHeaders[] = {
    {R"(^Q[A-Za-z]*(/.*)?$|^Qt[A-Za-z]+/)", "platform"},  // Qt
    {R"(^(rtmidi/)?RtMidi\.h$)", "platform"},
    {R"(^alsa/|^jack/)", "platform"},
    {R"(^platform/qt/PlatQtInternal\.h$)", "platform"},
};

bool StartsWithFolder(const std::string& path, const std::string& folder)
{
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The layer a path of the tree lies in; null outside every layer.
const tagLayer* LayerOf(const std::string& path)
{
    const tagLayer* best = nullptr;
    for (const tagLayer& layer : kLayers) {
        const std::string folder = layer.pFolder;
        if (StartsWithFolder(path, folder) && (best == nullptr || folder.size() > std::string(best->pFolder).size()))
            best = &layer;
    }
    return best;
}

bool IsFree(const std::string& path)
{
    for (const char* folder : kFreeFolders)
        if (StartsWithFolder(path, folder))
            return true;
    return false;
}

// Why a file of the tree may not include a header ("" when it may). The
// file's path and the include's name are relative to the root of the tree;
// quoted names are taken from the root (the tree's convention), angled ones
// as the library's.
std::string Violation(const std::string& file, const std::string& include, bool angled)
{
    if (IsFree(file))
        return "";
    for (const tagOwnedHeaders& owned : kOwnedHeaders) {
        if (std::regex_search(include, std::regex(owned.pPattern)) && !StartsWithFolder(file, owned.pFolder))
            return "only " + std::string(owned.pFolder) + "/ includes " + include;
    }
    if (angled)
        return "";
    const tagLayer* from = LayerOf(file);
    const tagLayer* to = LayerOf(include);
    if (from == nullptr || to == nullptr || from == to)
        return "";
    if (to->iPlace < from->iPlace)
        return "";
    return std::string(from->pFolder) + " (place " + std::to_string(from->iPlace) + ") may not include " + to->pFolder +
           " (place " + std::to_string(to->iPlace) + ")";
}

struct tagInclude {
    int iLine;
    std::string sName;
    bool bAngled;
};

std::vector<tagInclude> IncludesOf(const fs::path& file)
{
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::vector<tagInclude> out;
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::smatch m;
        if (std::regex_search(line, m, kInclude))
            out.push_back({number, m[2].str(), m[1].str() == "<"});
    }
    return out;
}

bool IsSource(const fs::path& p)
{
    const std::string ext = p.extension().string();
    return ext == ".cpp" || ext == ".h" || ext == ".c" || ext == ".hpp" || ext == ".cc";
}

fs::path TreeRoot()
{
    const char* tests = std::getenv("TL2_TEST_SOURCE_DIR");
    return tests != nullptr ? fs::path(tests).parent_path() : fs::path();
}

TEST(IncludeLayers, TheRuleByCase)
{
    struct Case {
        const char* file;
        const char* include;
        bool angled;
        bool allowed;
    };
    const Case cases[] = {
        {"framework/hfc/CHfcWindow.h", "platform/qt/PlatWindow.h", false, true},
        {"framework/services/CAlert.cpp", "shell/AppGlobal.h", false, false},
        {"framework/services/Utility.cpp", "data/model/CBlockAccessor.h", false, false},
        {"data/params/ParamFunc.cpp", "data/model/CProgram.h", false, false},
        {"data/model/CBankList.cpp", "data/files/X8830FileImporter.h", false, false},
        {"data/files/X8830FileImporter.cpp", "data/model/CBankList.h", false, true},
        {"data/midi/CVxMidiProtocol.h", "data/params/X8830Record.h", false, true},
        {"data/params/VxChunk.cpp", "data/params/CVxFileException.h", false, true},
        {"shell/main.cpp", "framework/hfc/CHfcAppBase.h", false, true},
        {"shell/main.cpp", "pages/CProgramPage.h", false, false},
        {"controls/CKnob.cpp", "shell/AppGlobal.h", false, false},
        {"pages/CProgramPage.cpp", "controls/CKnob.h", false, true},
        {"shell/CCustomMenu.cpp", "QMenu", true, false},
        {"framework/hfc/CHfcWindow.cpp", "QtWidgets/QWidget", true, false},
        {"data/midi/CMidiManager.cpp", "RtMidi.h", true, false},
        {"platform/qt/PlatWindow.cpp", "QWidget", true, true},
        {"platform/midi/PlatMidiRtMidi.cpp", "rtmidi/RtMidi.h", true, true},
        {"framework/hfc/CHfcWindow.cpp", "platform/qt/PlatQtInternal.h", false, false},
        {"platform/testing/PlatSimulate.cpp", "platform/qt/PlatQtInternal.h", false, true},
        {"tests/framework/services/CAlertTest.cpp", "shell/AppGlobal.h", false, true},
        {"tools/gen/main.cpp", "pages/CProgramPage.h", false, true},
        {"framework/ef/CEfObject.h", "juce_core/juce_core.h", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " includes " + c.include);
        EXPECT_EQ(Violation(c.file, c.include, c.angled).empty(), c.allowed) << Violation(c.file, c.include, c.angled);
    }
}

TEST(IncludeLayers, EverySourceFileIncludesOnlyDownwards)
{
    const fs::path root = TreeRoot();
    ASSERT_TRUE(fs::is_directory(root / "platform")) << "no source tree at " << root;
    std::vector<std::string> violations;
    int files = 0;
    for (const tagLayer& layer : kLayers) {
        const fs::path folder = root / layer.pFolder;
        if (!fs::is_directory(folder))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || !IsSource(entry.path()))
                continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            if (LayerOf(file) != &layer)
                continue;  // a deeper layer's folder walks it
            ++files;
            for (const tagInclude& include : IncludesOf(entry.path())) {
                const std::string why = Violation(file, include.sName, include.bAngled);
                if (!why.empty())
                    violations.push_back(file + ":" + std::to_string(include.iLine) + ": " + why);
            }
        }
    }
    EXPECT_GT(files, 0);
    std::string all;
    for (const std::string& v : violations)
        all += v + "\n";
    EXPECT_TRUE(violations.empty()) << all;
}

}  // namespace
