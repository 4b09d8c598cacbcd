// The editing windows the program page opens.
#include "pages/ProgramSubWindows.h"

#include "framework/services/tagWindowMessage.h"

CBaseWindow* CreateProgramSubWindow(int32_t kind, const char* title, int x, int y, const tagWindowParam& param,
                                    int program, int timbre)
{
    (void)title;
    (void)x;
    (void)y;
    (void)param;
    (void)program;
    (void)timbre;
    switch (kind) {
    default: return nullptr;
    }
}
