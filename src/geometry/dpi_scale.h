#pragma once
// The one place where the program's places become pixels. The templates give
// every place in dialog units of "MS Sans Serif" 8, which on Windows at 96
// dots per inch are 1.5 pixels across and 1.625 down (base units 6 x 13);
// the pictures are drawn for 96 dots per inch. One scale, the window's dots
// per inch over 96, turns both into pixels, whatever font the system gives
// in place of that one.

constexpr int kBaseDpi = 96;

struct APixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Dialog units across and down in pixels at `dpi`: at 96 what Windows'
// MapDialogRect gives for those base units (each rounded to the nearest).
int DialogUnitsAcross(int units, int dpi);
int DialogUnitsDown(int units, int dpi);
// A template place: x, y, width and height each converted on their own, as
// the dialog manager does.
APixelRect DialogUnitsToPixels(int x, int y, int width, int height, int dpi);

// A length in 96-DPI pixels at `dpi`, and back (rounded to the nearest).
int ScalePixels(int pixels, int dpi);
int UnscalePixels(int pixels, int dpi);

// A font's height in pixels for `points` at `dpi` (72 points an inch,
// rounded as MulDiv rounds): the cell height a font is asked for with.
int PointsToPixels(int points, int dpi);

// Which of the drawn picture sets serves `dpi`: 100, 150 or 200 (percent),
// the nearest to dpi / 96; half-way goes to the larger.
int NearestPictureScale(int dpi);
