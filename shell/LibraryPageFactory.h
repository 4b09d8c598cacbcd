#pragma once
// Where the editing pages plug their classes into the library window: the
// three layers of the global settings page (the frame and its two sheets)
// and the editor window of one program. The shell cannot name those classes
// (they live in pages/, above it); the pages library fills this record and
// the application hands it to SetLibraryPageFactory at start-up, before the
// first library window opens. The global page's three entries come from
// FillGlobalPageFactory (pages/CGlobalEditLayer.h).
//
// Without a factory (or with a null entry) a library window shows its
// global page as the bare background, without sheets, and the program list
// opens no editor windows.
//
// Threads: main thread only. The record is the caller's and must live as
// long as library windows may use it (a static record).

class CBaseLayer;
class CBaseWindow;
class CHfcWindow;
struct tagWindowParam;

struct tagLibraryPageFactory {
    // Page 1's frame layer: made and Create'd with the library window (it
    // lies at (0, 37), 982 x 630); null when it could not be made.
    CBaseLayer* (*pfnCreateGlobalEditLayer)(CHfcWindow* window);
    // Page 1's two sheets, made and Create'd the same way.
    CBaseLayer* (*pfnCreateGlobalPageLayer)(CHfcWindow* window);
    CBaseLayer* (*pfnCreateCcMapPageLayer)(CHfcWindow* window);
    // The editor window of one program: made and created (not shown) with
    // the title, position, window parameter (its bank the library's program
    // set) and program index; null when it could not be made.
    CBaseWindow* (*pfnCreateProgramEditWindow)(const char* title, int x, int y, const tagWindowParam& param,
                                               int program);
};

// Null removes the factory.
void SetLibraryPageFactory(const tagLibraryPageFactory* factory);

// Every page of the editor: defined by the pages library, which the editor
// program links and calls before it runs (the shell itself never calls it).
void FillEditorPageFactory(tagLibraryPageFactory* factory);
const tagLibraryPageFactory* GetLibraryPageFactory();
