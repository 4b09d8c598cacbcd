// The editor's start: "--version" prints the name and version and ends
// before anything starts; a start while the user's editor runs hands its
// files to that one and ends; otherwise the application object runs until
// the editor quits (Quit, the last window closed, SIGTERM).
#include <cstdio>

#include "shell/CAppMain.h"
#include "shell/LibraryPageFactory.h"

CAppMain g_mApp;

int main()
{
    if (CHfcAppBase::HasCommandLineOption("--version")) {
        std::printf("Tolvane 2 Sound Editor %s\n", TL2_VERSION);
        return 0;
    }
    // The library windows open the editor's pages through this record.
    static tagLibraryPageFactory s_sPages{};
    FillEditorPageFactory(&s_sPages);
    SetLibraryPageFactory(&s_sPages);
    // A second start hands its files to the editor already running.
    g_mApp.SetOneInstancePerUser("Tolvane 2 Sound Editor");
    return g_mApp.Run();
}
