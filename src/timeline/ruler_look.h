#pragma once
// The ruler's drawn lengths at a window's DPI: how tall its picture is,
// how long the major and minor ticks are, where the labels start and how
// wide a tick line is. Drawn for 96 DPI and scaled with the window.

#include <cstdint>

struct ARulerLook {
    int32_t height = 50;     // of the ruler's picture
    int32_t majorTick = 10;  // from the top
    int32_t minorTick = 5;
    int32_t labelTop = 20;
    int32_t lineWidth = 1;
    int32_t fontPoints = 8;  // the labels' font, at the same DPI
};

ARulerLook RulerLookAt(int dpi);
