#pragma once
// The one way the program loads a picture: the bitmap drawn for the scale
// of the window it goes into. Three sets are drawn (100, 150 and 200 %);
// at a scale between them the next larger set is reduced to the exact
// size, so a picture is always the size of its place at that DPI.

#include "win32_owners.h"

#include <windows.h>

enum class APictureResize {
    kSmooth,   // area averaging
    kNearest,  // no new colours: pictures with a transparent key colour
};

// The resource id of picture `id` (its 100 % id) in the set for `percent`.
int PictureSetId(int id, int percent);

// The size picture `id` has at `dpi`: its 96-DPI size scaled. Zero when
// the program carries no such picture.
SIZE PictureSizeAt(int id, int dpi);

// Picture `id` for a window at `dpi`; a null bitmap when there is none.
ABitmap LoadPicture(int id, int dpi, APictureResize resize = APictureResize::kSmooth);
