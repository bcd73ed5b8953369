#!/usr/bin/python3
"""Builds dotmatrix.ttf, the "DotMatrix" TrueType font of the clock and the
timecode fields, from the dot patterns in glyphs_5x7.txt.

Every character is a 5 x 7 matrix of round dots (two more rows below the
baseline for descenders) in a fixed 6-dot cell, so the clock's figures never
shift sideways as they change. The cell's lowest part lies below the
baseline: the clock and the goto field cut the bottom 5 pixels of the line
off at 21 points, and that cut must only ever take descenders, never a
figure.

Usage: make_font.py OUTPUT.ttf
"""

import math
import pathlib
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import pixelart  # noqa: E402

UNITS_PER_EM = 1024
PITCH = 128                  # distance between dot centres
DOT_RADIUS = 52              # about 0.8 of the pitch: the dots stay apart
CELL_COLUMNS = 6             # 5 dots and one dark column between characters
ADVANCE = CELL_COLUMNS * PITCH
ROWS_ABOVE = 7
ROWS_BELOW = 2
ASCENT = ROWS_ABOVE * PITCH + 64      # a little room above the top row
DESCENT = ROWS_BELOW * PITCH          # the descender rows, nothing more
# 1 January 2024, seconds since 1904: fixed so that every build of the font
# has the same bytes.
TIMESTAMP = 3786825600
VERSION = "1.000"


def dot_centre(column, row):
    """Row 0 is the top row of the cell; rows 7 and 8 hang below the
    baseline. Columns are centred in the cell: half a dark column either
    side."""
    x = PITCH + column * PITCH
    y = (ROWS_ABOVE - 1 - row) * PITCH + PITCH // 2
    return x, y


def draw_dot(pen, cx, cy):
    """A circle from 8 quadratic arcs. The on-curve points sit on the circle
    at 22.5 + 45k degrees, the control points at 45k degrees on the
    circumscribed octagon. Drawn clockwise, as TrueType wants outer
    contours."""
    outer = DOT_RADIUS / math.cos(math.pi / 8)

    def point(radius, degrees):
        a = math.radians(degrees)
        return (cx + round(radius * math.cos(a)), cy + round(radius * math.sin(a)))

    pen.moveTo(point(DOT_RADIUS, 22.5))
    for k in range(8):
        control = -45 * k
        pen.qCurveTo(point(outer, control), point(DOT_RADIUS, control - 22.5))
    pen.closePath()


def glyph_outline(dots):
    pen = TTGlyphPen(None)
    for column, row in dots:
        draw_dot(pen, *dot_centre(column, row))
    return pen.glyph()


def notdef_dots():
    """The hollow box every font shows for a character it does not have."""
    for row in range(ROWS_ABOVE):
        for column in range(5):
            if row in (0, ROWS_ABOVE - 1) or column in (0, 4):
                yield column, row


def build(glyphs):
    codes = sorted(glyphs)
    order = [".notdef"] + [glyphs[c].name for c in codes]
    fb = FontBuilder(UNITS_PER_EM, isTTF=True)
    fb.setupHead(unitsPerEm=UNITS_PER_EM, created=TIMESTAMP, modified=TIMESTAMP,
                 fontRevision=float(VERSION), lowestRecPPEM=8)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({c: glyphs[c].name for c in codes})
    outlines = {".notdef": glyph_outline(notdef_dots())}
    for c in codes:
        outlines[glyphs[c].name] = glyph_outline(glyphs[c].dots())
    fb.setupGlyf(outlines)
    glyf = fb.font["glyf"]
    metrics = {}
    for name in order:
        g = glyf[name]
        metrics[name] = (ADVANCE, getattr(g, "xMin", 0) if g.numberOfContours else 0)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=0)
    fb.setupNameTable({
        "copyright": "Copyright Brel",
        "familyName": "DotMatrix",
        "styleName": "Regular",
        "uniqueFontIdentifier": f"Brel: DotMatrix Regular: {VERSION}",
        "fullName": "DotMatrix",
        "version": f"Version {VERSION}",
        "psName": "DotMatrix",
        "manufacturer": "Brel",
        "description": "Dot-matrix display characters of the Tovex Quill24 clock",
        # The line the program's About box shows.
        "licenseDescription": "Copyright Brel. Licensed under the SIL Open Font License, Version 1.1.",
        "licenseInfoURL": "https://openfontlicense.org",
    })
    cap_top = dot_centre(0, 0)[1] + DOT_RADIUS
    x_top = dot_centre(0, 2)[1] + DOT_RADIUS
    fb.setupOS2(version=4, xAvgCharWidth=ADVANCE, usWeightClass=400, fsType=0,
                achVendID="NONE", fsSelection=0x40,
                panose={"bFamilyType": 2, "bSerifStyle": 0, "bWeight": 5, "bProportion": 9,
                        "bContrast": 0, "bStrokeVariation": 0, "bArmStyle": 0,
                        "bLetterForm": 0, "bMidline": 0, "bXHeight": 0},
                usFirstCharIndex=codes[0], usLastCharIndex=codes[-1],
                sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
                usWinAscent=ASCENT, usWinDescent=DESCENT,
                ulCodePageRange1=1,  # Latin 1
                sxHeight=x_top, sCapHeight=cap_top,
                yStrikeoutSize=PITCH, yStrikeoutPosition=dot_centre(0, 3)[1],
                ySubscriptXSize=UNITS_PER_EM // 2, ySubscriptYSize=UNITS_PER_EM // 2,
                ySubscriptYOffset=PITCH, ySuperscriptXSize=UNITS_PER_EM // 2,
                ySuperscriptYSize=UNITS_PER_EM // 2, ySuperscriptYOffset=4 * PITCH)
    fb.setupPost(isFixedPitch=1, underlinePosition=-PITCH, underlineThickness=PITCH // 2)
    gasp = newTable("gasp")
    gasp.version = 1
    gasp.gaspRange = {0xFFFF: 0x000A}  # smooth at every size: the dots are round
    fb.font["gasp"] = gasp
    return fb


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    here = pathlib.Path(__file__).resolve().parent
    glyphs = pixelart.load_glyphs(here / "glyphs_5x7.txt", 5, ROWS_ABOVE, ROWS_BELOW)
    fb = build(glyphs)
    fb.save(argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
