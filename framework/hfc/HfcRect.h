// Points and rectangles of the framework: integer pixels, origin at the
// top-left, y downwards; right and bottom are exclusive (width = right - left).
#pragma once
#include <cstdint>

struct tagHfcPoint {
    int32_t x;
    int32_t y;
};

struct tagHfcRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
