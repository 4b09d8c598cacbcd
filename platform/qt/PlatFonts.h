#pragma once
// The window system's fonts, loaded ahead on a worker thread: finding the
// installed fonts is the longest part of the first text measured (a menu
// bar's size), and it needs nothing of the application's own start.
// Qt-free on purpose: the shell includes this.
//
// Threads: both calls on the main thread, once the event loop is
// initialised. The worker touches nothing but the font database, which
// guards itself: the first text measured on the main thread waits there for
// what the worker has not finished.

// Starts the worker, once: true when this call or an earlier one started
// it. False before the event loop is initialised, off the main thread, or
// when no thread can be had (the first text then loads the fonts itself).
bool PlatLoadFontsAhead();

// Waits for the worker to end (at once when none was started). The loop's
// shut-down calls it before the application object goes.
void PlatWaitForFontsAhead();
