// Start-up services: loading the localised strings, looking keys up, and
// reading the settings from the preferences domain.
#include <benchmark/benchmark.h>

#include "framework/services/CTNWResource.h"
#include "shell/CAppSettings.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Writes a strings file with the keys Key0 to Key<keys-1> into a new temporary folder and returns
// its path, or an empty string when the folder can't be made. The caller removes the folder.
std::string MakeStringsFolder(int keys)
{
    char tmpl[] = "/tmp/tl2benchresXXXXXX";
    if (::mkdtemp(tmpl) == nullptr)
        return {};
    std::ofstream out(std::string(tmpl) + "/LocalizableStrings.xml");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LocalizableStrings>\n";
    for (int i = 0; i < keys; ++i)
        out << "  <Key" << i << " Text=\"Text number " << i << "\"/>\n";
    out << "</LocalizableStrings>\n";
    // mkdtemp has replaced the X's in place, so this is the real path. The stream closes on
    // return, so the file is complete before the caller reads it.
    return tmpl;
}

void BM_LoadLocalizedStrings(benchmark::State& state)
{
    const std::string folder = MakeStringsFolder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new object for each iteration, so every pass loads the strings again; its destruction
        // is timed too.
        CTNWResource r(folder);
        benchmark::DoNotOptimize(r.IsLoaded());
    }
    std::system(("rm -rf '" + folder + "'").c_str());
}
BENCHMARK(BM_LoadLocalizedStrings)->Arg(100)->Arg(1000);

void BM_GetLocalizedString(benchmark::State& state)
{
    const std::string folder = MakeStringsFolder(1000);
    CTNWResource r(folder);
    // Built outside the loop to keep its construction out of the timing. Key777 is among the 1000
    // keys written.
    const juce::String key("Key777");
    for (auto _ : state)
        benchmark::DoNotOptimize(r.GetLocalizedString(key));
    std::system(("rm -rf '" + folder + "'").c_str());
}
BENCHMARK(BM_GetLocalizedString);

void BM_ReadAndWriteSettings(benchmark::State& state)
{
    char tmpl[] = "/tmp/tl2benchprefsXXXXXX";
    if (::mkdtemp(tmpl) == nullptr)
        return;
    ::setenv("XDG_CONFIG_HOME", tmpl, 1);
    // Created after XDG_CONFIG_HOME points to the temporary folder, which keeps the run away from
    // the user's own preferences.
    CAppSettings s;
    s.ReadSettings();
    // The single write is outside the timed loop; the loop measures reads alone.
    s.WriteSettings();
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.ReadSettings());
    }
    std::system((std::string("rm -rf '") + tmpl + "'").c_str());
}
BENCHMARK(BM_ReadAndWriteSettings);

}  // namespace
