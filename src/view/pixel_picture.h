#pragma once
// A 32-bit picture, top row first, whose pixels the program may write
// directly (the waveform columns of the lanes).

#include "wave_columns.h"
#include "win32_owners.h"

#include <cstdint>

// Null when the platform refuses it; `pixels` then holds no rows.
ABitmap MakePixelPicture(HDC screen, int32_t width, int32_t height, APixelRows* pixels);
