// The editor's start: "--help" prints how to start it and "--version" the
// name and version, each ending before anything starts; a start while the
// user's editor runs hands its files to that one and ends; otherwise the
// application object runs until the editor quits (Quit, the last window
// closed, SIGTERM).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/PlatStandardLines.h"
#include "shell/CAppMain.h"
#include "shell/LibraryPageFactory.h"

CAppMain g_mApp;

namespace {

constexpr char kUsage[] = "A sound editor and librarian for the Velnar Tolvane 2 synthesizer.\n"
                          "\n"
                          "Usage: tl2editor [OPTION...] [FILE...]\n"
                          "\n"
                          "Each FILE (a path, or a file:// URI as a file manager passes it) opens:\n"
                          "a library (.tolvane2_all) in a window of its own, a program\n"
                          "(.tolvane2_prog) or global settings (.tolvane2_glob) in a new library.\n"
                          "While an editor runs, a start hands its files to that one and ends.\n"
                          "\n"
                          "Options:\n"
                          "  --help            print this help and end\n"
                          "  --version         print the name and version and end\n"
                          "  -platform NAME    the window system to show the editor on, as\n"
                          "                    QT_QPA_PLATFORM (Qt's other options are taken too)\n"
                          "  --                every argument after it is a file, whatever its name\n"
                          "\n"
                          "Environment:\n"
                          "  DISPLAY, WAYLAND_DISPLAY  the display to show the editor on (X11, Wayland)\n"
                          "  QT_QPA_PLATFORM           the window system; offscreen runs the editor\n"
                          "                            without a screen\n"
                          "  TL2_MIDI_BACKEND          alsa, jack or none: the MIDI system to use (else\n"
                          "                            ALSA where it exists, else a running JACK)\n"
                          "  XDG_CONFIG_HOME           the folder of the settings (else ~/.config)\n"
                          "  XDG_RUNTIME_DIR           the running editor's socket and lock are kept in\n"
                          "                            its tolvane2-editor folder (else in\n"
                          "                            /tmp/tolvane2-editor-<uid>)\n"
                          "  TL2_INSTANCE_DIR          another folder for that socket and lock\n"
                          "  TL2_RESOURCE_DIR          another resources folder than the one beside\n"
                          "                            the program\n";

// The text on the standard output, written through to its end: a full
// disk or a closed output ends the start with status 1, saying so.
int PrintAndEnd(const std::string& text, const char* what)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    const bool closed = std::fclose(stdout) == 0;
    if (written && flushed && closed)
        return 0;
    PlatErrorPrintf("Tolvane 2 Sound Editor: the %s could not be written to the standard output (%s)", what,
                    std::strerror(written && flushed ? errno : error));
    return 1;
}

}  // namespace

int main()
{
    const std::string name = std::string("Tolvane 2 Sound Editor ") + TL2_VERSION + "\n";
    if (CHfcAppBase::HasCommandLineOption("--help"))
        return PrintAndEnd(name + kUsage, "help");
    if (CHfcAppBase::HasCommandLineOption("--version"))
        return PrintAndEnd(name, "version");
    // The library windows open the editor's pages through this record.
    static tagLibraryPageFactory s_sPages{};
    FillEditorPageFactory(&s_sPages);
    SetLibraryPageFactory(&s_sPages);
    // A second start hands its files to the editor already running.
    g_mApp.SetOneInstancePerUser("Tolvane 2 Sound Editor");
    return g_mApp.Run();
}
