// The editing windows the program page opens.
#include "pages/ProgramSubWindows.h"

#include "framework/services/tagWindowMessage.h"
#include "pages/CArpEditWindow.h"
#include "pages/CMasterFxEditWindow.h"
#include "pages/CTimbreEditWindow.h"
#include "pages/CTimbreEqEditWindow.h"
#include "pages/CVocoderEditWindow.h"

namespace {

// Made and created, or null (the window's Create failed: it is ours to
// delete).
template <class Window, class... Timbre>
CBaseWindow* Made(const char* title, int x, int y, const tagWindowParam& param, int program, Timbre... timbre)
{
    // The pack holds one timbre for the timbre windows and is empty for the others, so Create
    // takes six arguments or five.
    auto* w = new Window;
    if (w->Create(title, x, y, param, program, timbre...))
        return w;
    delete w;
    return nullptr;
}

}  // namespace

// The switch turns a run-time kind into a compile-time class; a new window needs a case here and a
// Create that fits Made.
CBaseWindow* CreateProgramSubWindow(int32_t kind, const char* title, int x, int y, const tagWindowParam& param,
                                    int program, int timbre)
{
    switch (kind) {
    case kWindowKindTimbreSynth: return Made<CTimbreEditWindow>(title, x, y, param, program, timbre);
    case kWindowKindTimbreEq: return Made<CTimbreEqEditWindow>(title, x, y, param, program, timbre);
    // From here on the timbre argument is ignored.
    case kWindowKindArpeggiator: return Made<CArpEditWindow>(title, x, y, param, program);
    case kWindowKindVocoder: return Made<CVocoderEditWindow>(title, x, y, param, program);
    case kWindowKindMasterEffect: return Made<CMasterFxEditWindow>(title, x, y, param, program);
    // An unknown kind gives the same null as a failed Create, so callers cannot tell them apart.
    default: return nullptr;
    }
}
