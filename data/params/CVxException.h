#pragma once
// Exceptions of the sound-data layer: a code with a text, printable as a
// debug line.

#include "framework/ef/CEfException.h"

class CVxException : public CEfException {
public:
    explicit CVxException(int32_t code) : CEfException(code) {}
    ~CVxException() override = default;

    // Code and text as a debug line.
    void DisplayErrorString() const;
};
