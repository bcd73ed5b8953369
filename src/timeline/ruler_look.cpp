/*
 * Turns the default member values, the lengths at 96 DPI, into those for a given DPI.
 */
#include "ruler_look.h"

#include "dpi_scale.h"

ARulerLook RulerLookAt(int dpi)
{
    const ARulerLook at96;
    ARulerLook look;
    look.height = ScalePixels(at96.height, dpi);
    look.majorTick = ScalePixels(at96.majorTick, dpi);
    look.minorTick = ScalePixels(at96.minorTick, dpi);
    look.labelTop = ScalePixels(at96.labelTop, dpi);
    look.lineWidth = ScalePixels(at96.lineWidth, dpi);
    // fontPoints stays 8: the font takes the same DPI, so scaling here would enlarge labels twice.
    return look;
}
