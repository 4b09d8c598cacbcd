// The editor's pages handed to its library windows: the global settings
// page's three layers and the program editor opened from the program list.
#include "shell/LibraryPageFactory.h"

#include "pages/CGlobalEditLayer.h"
#include "pages/CProgramEditWindow.h"

namespace {

CBaseWindow* CreateProgramEditWindow(const char* title, int x, int y, const tagWindowParam& param, int program)
{
    auto* window = new CProgramEditWindow;
    if (!window->Create(title, x, y, param, program)) {
        delete window;
        return nullptr;
    }
    return window;
}

}  // namespace

void FillEditorPageFactory(tagLibraryPageFactory* factory)
{
    if (factory == nullptr)
        return;
    FillGlobalPageFactory(factory);
    factory->pfnCreateProgramEditWindow = &CreateProgramEditWindow;
}
