// The windows tl2snapshot renders: one line each in kSnapshotWindows
// (SnapshotWindows.cpp), a name for the files and how to open the window.
#pragma once
#include <cstddef>

#include "shell/CBaseWindow.h"

// What a window is opened on: the frame, a library of 200 programs and the
// program and timbre to show.
struct tagSnapshotContext {
    tagWindowParam sParam;
    int iProgram;
};

struct tagSnapshotWindow {
    const char* pName;  // the PNG files' name: NAME.png, NAME-black.png, NAME-white.png
    // Makes and creates the window; null when that failed.
    CBaseWindow* (*pfnOpen)(const tagSnapshotContext& context);
};

const tagSnapshotWindow* GetSnapshotWindows(std::size_t* count);
