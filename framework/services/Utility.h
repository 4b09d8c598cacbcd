#pragma once
// Small helpers several parts of the program share: the progress-semaphore
// test, integers read and written under a semaphore, the three-digit
// program number, the drag weight of a parameter range and a clamp. (The
// application's block accessor is GetBlockAccessor of
// data/model/CBlockAccessor.h.)

#include <cstdint>

class CHfcSemaphore;
class CHfcWindow;

// Tries "ProgressSemaphore" for 50 ms; when taken, releases it at once and
// returns true. False when it is busy or does not exist.
bool CheckProgressSemaphore();

// One integer written or read between Wait() and Signal() of the lock (no
// lock: plain access).
void SafetySetIntValue(CHfcSemaphore* lock, int32_t& variable, int32_t value);
int32_t SafetyGetIntValue(CHfcSemaphore* lock, int32_t& variable);

// The program's display number, index + 1 with three digits ("%03d"), cut
// to the buffer.
void GetProgramNumberString(int32_t index, char* buffer, int32_t size);

// 1 when minimum equals maximum, else 127 / (maximum - minimum) clamped to
// 1 to 12.
int32_t AdjustDragParameterWeight(int32_t minimum, int32_t maximum);

// low <= value < high.
bool ContainInt(int32_t value, int32_t low, int32_t high);

// Does nothing.
void forceUpdateWindow(CHfcWindow* window);
