#!/usr/bin/python3
"""Draws every picture the program carries: the meter-bridge background, the
LEDs, the lane marks, the edit diagrams, the splash, the small indicators
and the program icon. Text in the pictures is set with the same dot-matrix
alphabet as the DotMatrix font (glyphs_5x7.txt) or with the meter scale's
small figures (glyphs_3x5.txt), one pixel per dot, so nothing depends on the
fonts installed on the machine.

Every picture is drawn at each scale of PICTURE_SCALES from the same
drawing code (see pixelart.ScaledCanvas): the 100 % set goes into the output
folder, the others into sub-folders named by their percent.

Usage: make_bitmaps.py OUTPUT_FOLDER
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import pixelart  # noqa: E402
from pixelart import Canvas, ScaledCanvas, draw_text, draw_text_centred, scaled, text_width  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
FONT = pixelart.load_glyphs(HERE / "glyphs_5x7.txt", 5, 7, 2)
FIGURES = pixelart.load_glyphs(HERE / "glyphs_3x5.txt", 3, 5, 0)

NAVY = (20, 24, 64)
NAVY_DARK = (8, 10, 30)
WINDOW_GREY = (230, 230, 230)    # the main window's background
TEXT = (230, 230, 230)
SCALE = (170, 180, 220)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
AMBER = (250, 185, 50)
RED = (255, 20, 20)
BAND_GREEN = (56, 154, 39)       # the colour of the In..Out band in the lanes
TRANSPARENT_GREEN = (0, 255, 0)  # the key colour of the column-icon image list

# ---------------------------------------------------------------------------
# Meter bridge

BRIDGE_WIDTH, BRIDGE_HEIGHT = 1027, 145
METER_TOP, METER_HEIGHT = 21, 110

# Pixel rows of the meters: five linear segments (lower dB, upper dB, pixels).
SCALE_SEGMENTS = ((-60, -50, 6), (-50, -40, 10), (-40, -10, 60), (-10, -4, 11), (-4, 0, 18))
SCALE_MARKS = (("OL", 0), ("2", -2), ("4", -4), ("10", -10), ("15", -15), ("20", -20),
               ("25", -25), ("30", -30), ("35", -35), ("40", -40), ("50", -50))


PICTURE_SCALES = (100, 150, 200)


def meter_height(percent=100):
    return scaled(METER_TOP + METER_HEIGHT, percent) - scaled(METER_TOP, percent)


def meter_row(db, percent=100):
    """Row (from the meter's top) where a level of `db` dB ends at a scale:
    the ends of the five pieces are scaled, the levels between them spread
    over the scaled piece; rounding is half away from zero, as in the
    program's own drawing of the bars."""
    lit = 0
    start = 0
    for low, high, pixels in SCALE_SEGMENTS:
        lower, upper = scaled(start, percent), scaled(start + pixels, percent)
        start += pixels
        if db >= high:
            lit = upper
            continue
        if db >= low:
            numerator = (db - low) * (upper - lower)
            span = high - low
            lit = lower + (2 * numerator + span) // (2 * span)
        break
    return meter_height(percent) - lit


def meter_columns():
    """(title, [(left, width), ...]) for every group of the bridge, left to
    right, in picture pixels."""
    returns = (859, 866, 875, 882, 891, 898, 907, 914)
    return (
        ("INPUTS 1-12", [(27 + 16 * i, 10) for i in range(12)]),
        ("TRACKS 1-12", [(234 + 16 * i, 10) for i in range(12)]),
        ("TRACKS 13-24", [(441 + 16 * i, 10) for i in range(12)]),
        ("GROUPS", [(648 + 16 * i, 10) for i in range(8)]),
        ("FX SEND", [(786 + 16 * i, 10) for i in range(4)]),
        ("FX RETURN", [(x, 6) for x in returns]),
        ("AUX SEND", [(936 + 16 * i, 10) for i in range(4)]),
    )


def draw_menu_box(c):
    """The 12 x 12 window-menu box in the corner. Its outer ring keeps the
    background colour: the program fills whatever the picture does not cover
    with the colour of pixel (0, 0)."""
    c.fill(1, 1, 10, 10, (70, 80, 140))
    c.hline(1, 10, 1, (170, 180, 230))
    c.vline(1, 1, 10, (170, 180, 230))
    c.hline(1, 10, 10, NAVY_DARK)
    c.vline(10, 1, 10, NAVY_DARK)
    for i, (x0, x1) in enumerate(((3, 8), (4, 7), (5, 6))):
        c.hline(x0, x1, 4 + i, WHITE)


def meter_bridge(percent):
    c = ScaledCanvas(BRIDGE_WIDTH, BRIDGE_HEIGHT, NAVY, percent)
    mark_rows = max(1, percent // 100)
    for title, meters in meter_columns():
        left = meters[0][0]
        right = meters[-1][0] + meters[-1][1] - 1
        draw_text_centred(c, FONT, title, (left + right + 1) // 2, 7, TEXT)
        for x, width in meters:
            # A recess for every meter, so a meter the program does not draw
            # (scrolled partly out of view) still reads as an empty meter.
            c.frame(x - 1, METER_TOP - 1, x + width, METER_TOP + METER_HEIGHT, NAVY_DARK)
            c.fill(x, METER_TOP, x + width - 1, METER_TOP + METER_HEIGHT - 1, BLACK)
        for label, db in SCALE_MARKS:
            # The mark on the device row the program's bars end on; its
            # figures beside it, drawn for 96 DPI and scaled with it.
            y = scaled(METER_TOP, percent) + meter_row(db, percent)
            c.device.fill(c.edge(left - 5), y, c.edge(left - 2) - 1, y + mark_rows - 1, SCALE)
            label_right = left - 7
            draw_text(c, FIGURES, label, label_right - text_width(FIGURES, label) + 1,
                      METER_TOP + meter_row(db) - 2, SCALE)
    draw_menu_box(c)
    return c


# ---------------------------------------------------------------------------
# LEDs and small indicators

LED_COLOURS = {
    "yellow": ((255, 214, 0), (120, 100, 20)),
    "green": ((40, 220, 40), (25, 85, 25)),
    "red": ((255, 30, 30), (110, 25, 25)),
}


def led(colour, lit, percent):
    """A 13 x 13 round LED (at 100 %) in a dark bezel on the window's grey,
    with a highlight that is brighter when the LED is lit. Drawn as circles
    at the device size, so it is round at every scale."""
    size, sub = scaled(13, percent), 4
    body = LED_COLOURS[colour][0 if lit else 1]
    bezel = (90, 90, 90)
    shine = 150 if lit else 60
    c = Canvas(size, size, WINDOW_GREY)
    centre2 = size * sub  # the centre, in half-subsamples: (13 * 4) / 2 * 2
    for y in range(size):
        for x in range(size):
            total = [0, 0, 0]
            for sy in range(sub):
                for sx in range(sub):
                    px = (x * sub + sx) * 2 + 1
                    py = (y * sub + sy) * 2 + 1
                    d2 = (px - centre2) ** 2 + (py - centre2) ** 2
                    if d2 <= (5 * 2 * sub * size // 13) ** 2:
                        offset = 3 * sub * size // 13
                        hx, hy = px - (centre2 - offset), py - (centre2 - offset)
                        near = hx * hx + hy * hy <= (2 * 2 * sub * size // 13) ** 2
                        colour = pixelart.blend(body, WHITE, shine if near else 0, 255)
                    elif d2 <= ((6 * 2 * sub + sub) * size // 13) ** 2:
                        colour = bezel
                    else:
                        colour = WINDOW_GREY
                    for i in range(3):
                        total[i] += colour[i]
            n = sub * sub
            c.set(x, y, tuple((t + n // 2) // n for t in total))
    return c


def lane_flag(letter, percent):
    """The In and Out flags, 7 x 18: a white flag with its letter cut out in
    black, narrowing to a point on the mark's column."""
    glyph = FONT[ord(letter)]
    rows = ["WWWWWWW", "WWWWWWW"]
    rows += ["W" + "".join("." if lit else "W" for lit in row) + "W" for row in glyph.rows[:7]]
    rows += ["WWWWWWW", "WWWWWWW", ".WWWWW.", ".WWWWW.", "..WWW..", "..WWW..",
             "...W...", "...W...", "...W..."]
    return art(rows, {"W": WHITE}, BLACK, percent)


MEMORY_MARK = (
    "BBBBBBB",
    ".BBBBB.",
    ".BBBBB.",
    "..BBB..",
    "..BBB..",
    "...B...",
    "...B...",
)


def art(rows, palette, background, percent):
    """The lane marks are combined with the lanes by bitwise or, so their
    background is black and a label takes the colour of pixel (3, 1)."""
    c = ScaledCanvas(len(rows[0]), len(rows), background, percent)
    c.blit(rows, 0, 0, palette)
    return c


SCROLL_LEFT = (
    ".........",
    ".....#...",
    "....##...",
    "...###...",
    "..####...",
    "...###...",
    "....##...",
    ".....#...",
    ".........",
)


def scroll_arrow(rows, percent):
    return art(rows, {"#": (200, 200, 220)}, NAVY, percent)


SCISSORS = (
    ".#.......#.",
    ".##.....##.",
    "..#.....#..",
    "..##...##..",
    "...#...#...",
    "...##.##...",
    "....#.#....",
    ".....#.....",
    "....#.#....",
    "..###.###..",
    ".#..#.#..#.",
    ".#..#.#..#.",
    ".#..#.#..#.",
    "..##...##..",
)

SPEAKER = (
    ".....#......",
    "....##....#.",
    "...###..#..#",
    "######...#.#",
    "######.#.#.#",
    "######.#.#.#",
    "######.#.#.#",
    "######...#.#",
    "...###..#..#",
    "....##....#.",
    ".....#......",
)


def column_icons(percent):
    """Scissors over the edit-select column and a speaker over the
    track-active column. The picture starts 2 dialog units left of the
    edit-select LEDs and the speaker column is 13 units further right, which
    at the dialog font's usual 1.5 pixels a unit puts the two centres near
    pixels 9 and 29."""
    c = ScaledCanvas(42, 16, TRANSPARENT_GREEN, percent)
    c.blit(SCISSORS, 4, 1, {"#": BLACK})
    c.blit(SPEAKER, 23, 2, {"#": BLACK})
    return c


def page_picture(number, percent):
    """A sheet with a folded corner and the page number (tracks 1-12 on
    page 1, 13-24 on page 2)."""
    c = ScaledCanvas(16, 16, WINDOW_GREY, percent)
    c.fill(3, 1, 12, 14, WHITE)
    c.frame(3, 1, 12, 14, BLACK)
    # Folded top-right corner.
    for i in range(4):
        c.hline(13 - 4 + i, 12, 1 + i, WINDOW_GREY)
    c.vline(9, 1, 4, BLACK)
    c.hline(9, 12, 4, BLACK)
    for i in range(4):
        c.set(9 + i, 1 + i, BLACK)
    draw_text(c, FIGURES, str(number), 6, 7, BLACK)
    return c


def keyboard(lit, percent):
    """The keyboard-forwarding indicator: lit keys while typed keys go to
    the recorder."""
    c = ScaledCanvas(54, 18, WINDOW_GREY, percent)
    body = (40, 40, 40) if lit else (200, 200, 200)
    key = AMBER if lit else (130, 130, 130)
    c.fill(1, 1, 52, 16, body)
    c.frame(1, 1, 52, 16, (60, 60, 60))
    for row, (offset, count) in enumerate(((4, 12), (5, 11), (6, 11))):
        for k in range(count):
            x = offset + 4 * k
            c.fill(x, 4 + 3 * row, x + 2, 5 + 3 * row, key)
    c.fill(16, 13, 37, 14, key)
    return c


# ---------------------------------------------------------------------------
# Edit diagrams

DIAGRAM_WIDTH, DIAGRAM_HEIGHT = 111, 115
MATERIAL = (120, 130, 170)
MATERIAL_EDGE = (60, 66, 110)
RANGE_EDGE = (20, 80, 15)
BOARD = (160, 120, 70)
CLIP = (190, 190, 190)
ROW_LEFT, ROW_RIGHT = 4, 106
IN_X, OUT_X, NOW_X = 32, 54, 76
BEFORE_TOP = 15
CLIPBOARD_TOP = 37
LABEL_TOP = 79
AFTER_TOP = 89


def block(c, left, right, top, kind, letter=None):
    """One stretch of track: 'material', 'range' (the In..Out part) or
    'empty' (silence left behind), 14 pixels high."""
    bottom = top + 13
    if kind == "empty":
        for x in range(left, right + 1, 2):
            c.set(x, top, MATERIAL)
            c.set(x, bottom, MATERIAL)
        for y in range(top, bottom + 1, 2):
            c.set(left, y, MATERIAL)
            c.set(right, y, MATERIAL)
        return
    fill, edge = (BAND_GREEN, RANGE_EDGE) if kind == "range" else (MATERIAL, MATERIAL_EDGE)
    c.fill(left, top, right, bottom, fill)
    c.frame(left, top, right, bottom, edge)
    if letter and right - left >= 8:
        draw_text(c, FONT, letter, left + 3, top + 4, WHITE)


def mark(c, x, label, colour, bottom, dotted=False):
    """A time mark over the first row: its name, a small flag and a line
    down through the rows it applies to (dotted where it only lines rows
    up)."""
    draw_text_centred(c, FONT, label, x, BEFORE_TOP - 14, colour)
    c.triangle_down(x, BEFORE_TOP - 6, 2, colour)
    for y in range(BEFORE_TOP - 4, bottom + 1, 2 if dotted else 1):
        c.set(x, y, colour)


def arrow_down(c, x, top, bottom, colour=TEXT):
    c.vline(x, top, bottom - 2, colour)
    c.triangle_down(x, bottom - 2, 2, colour)


def arrow_right(c, left, right, y, colour=WHITE):
    c.hline(left, right, y, colour)
    for i in range(1, 3):
        c.vline(right - i, y - i, y + i, colour)


def clipboard(c, cx, top, label_side):
    """The recorder's clipboard holding the In..Out stretch, with its label
    beside it."""
    c.fill(cx - 15, top + 3, cx + 14, top + 33, BOARD)
    c.frame(cx - 15, top + 3, cx + 14, top + 33, (90, 60, 30))
    c.fill(cx - 6, top, cx + 5, top + 5, CLIP)
    c.frame(cx - 6, top, cx + 5, top + 5, (110, 110, 110))
    block(c, cx - 11, cx + 10, top + 12, "range", "B")
    if label_side == "right":
        x = cx + 19
        draw_text(c, FONT, "Clip", x, top + 10, TEXT)
        draw_text(c, FONT, "Board", x, top + 19, TEXT)
    else:
        right = cx - 19
        draw_text(c, FONT, "Clip", right - text_width(FONT, "Clip") + 1, top + 10, TEXT)
        draw_text(c, FONT, "Board", right - text_width(FONT, "Board") + 1, top + 19, TEXT)


def in_out_row(c):
    """The starting row of the diagrams that act on In..Out."""
    block(c, ROW_LEFT, IN_X - 1, BEFORE_TOP, "material", "A")
    block(c, IN_X, OUT_X - 1, BEFORE_TOP, "range", "B")
    block(c, OUT_X, ROW_RIGHT, BEFORE_TOP, "material", "C")
    mark(c, IN_X, "IN", WHITE, BEFORE_TOP + 15)
    mark(c, OUT_X, "OUT", WHITE, BEFORE_TOP + 15)


def range_diagram(operation, after, percent):
    """Copy, Cut and Erase: the In..Out stretch goes to the clipboard; the
    row below shows what is left on the tracks."""
    c = ScaledCanvas(DIAGRAM_WIDTH, DIAGRAM_HEIGHT, NAVY, percent)
    in_out_row(c)
    centre = (IN_X + OUT_X - 1) // 2
    arrow_down(c, centre, BEFORE_TOP + 15, CLIPBOARD_TOP - 1)
    clipboard(c, centre, CLIPBOARD_TOP, "right")
    draw_text(c, FONT, operation, ROW_LEFT, LABEL_TOP, TEXT)
    for left, right, kind, letter in after:
        block(c, left, right, AFTER_TOP, kind, letter)
    return c


def now_diagram(operation, after, pushed, percent):
    """Insert and Paste: the clipboard goes in at Now; Insert pushes the
    material after Now later, Paste lays the clipboard over it."""
    c = ScaledCanvas(DIAGRAM_WIDTH, DIAGRAM_HEIGHT, NAVY, percent)
    block(c, ROW_LEFT, OUT_X - 1, BEFORE_TOP, "material", "A")
    block(c, OUT_X, ROW_RIGHT, BEFORE_TOP, "material", "C")
    mark(c, OUT_X, "NOW", RED, BEFORE_TOP + 15)
    centre = (OUT_X + NOW_X - 1) // 2
    clipboard(c, centre, CLIPBOARD_TOP, "left")
    arrow_down(c, centre, CLIPBOARD_TOP + 34, AFTER_TOP - 1)
    draw_text(c, FONT, operation, ROW_LEFT, LABEL_TOP, TEXT)
    for left, right, kind, letter in after:
        block(c, left, right, AFTER_TOP, kind, letter)
    if pushed:
        arrow_right(c, 90, 102, AFTER_TOP + 7)
    else:
        # The pasted stretch lies on top of the material: a shadow under it.
        c.hline(OUT_X + 1, NOW_X, AFTER_TOP + 14, NAVY_DARK)
        c.vline(NOW_X, AFTER_TOP + 1, AFTER_TOP + 14, NAVY_DARK)
    return c


def move_diagram(percent):
    """Move: the In..Out stretch moved so that its In, or its Out, lands at
    Now; its old place is left empty."""
    c = ScaledCanvas(DIAGRAM_WIDTH, DIAGRAM_HEIGHT, NAVY, percent)
    in_out_row(c)
    width = OUT_X - IN_X
    first, second = BEFORE_TOP + 36, BEFORE_TOP + 72
    draw_text(c, FONT, "IN>NOW", ROW_LEFT, first - 10, TEXT)
    block(c, ROW_LEFT, IN_X - 1, first, "material", "A")
    block(c, IN_X, OUT_X - 1, first, "empty")
    block(c, OUT_X, NOW_X - 1, first, "material", "C")
    block(c, NOW_X, NOW_X + width - 1, first, "range", "B")
    block(c, NOW_X + width, ROW_RIGHT, first, "material")
    draw_text(c, FONT, "OUT>NOW", ROW_LEFT, second - 10, TEXT)
    block(c, ROW_LEFT, IN_X - 1, second, "material", "A")
    block(c, IN_X, OUT_X - 1, second, "empty")
    block(c, NOW_X - width, NOW_X - 1, second, "range", "B")
    block(c, NOW_X, ROW_RIGHT, second, "material", "C")
    # Now runs through every row: both results are lined up on it.
    mark(c, NOW_X, "NOW", RED, second + 15, dotted=True)
    return c


def edit_diagrams(percent):
    copy = range_diagram("COPY", [(ROW_LEFT, IN_X - 1, "material", "A"),
                                  (IN_X, OUT_X - 1, "range", "B"),
                                  (OUT_X, ROW_RIGHT, "material", "C")], percent)
    cut = range_diagram("CUT", [(ROW_LEFT, IN_X - 1, "material", "A"),
                                (IN_X, ROW_RIGHT - (OUT_X - IN_X), "material", "C")], percent)
    erase = range_diagram("ERASE", [(ROW_LEFT, IN_X - 1, "material", "A"),
                                    (IN_X, OUT_X - 1, "empty", None),
                                    (OUT_X, ROW_RIGHT, "material", "C")], percent)
    insert = now_diagram("INSERT", [(ROW_LEFT, OUT_X - 1, "material", "A"),
                                    (OUT_X, NOW_X - 1, "range", "B"),
                                    (NOW_X, ROW_RIGHT, "material", "C")], pushed=True,
                         percent=percent)
    paste = now_diagram("PASTE", [(ROW_LEFT, OUT_X - 1, "material", "A"),
                                  (NOW_X, ROW_RIGHT, "material", None),
                                  (OUT_X, NOW_X - 1, "range", "B")], pushed=False,
                        percent=percent)
    return {
        "edit_copy.bmp": copy,
        "edit_cut.bmp": cut,
        "edit_insert.bmp": insert,
        "edit_paste.bmp": paste,
        "edit_move.bmp": move_diagram(percent),
        "edit_erase.bmp": erase,
    }


# ---------------------------------------------------------------------------
# Splash and icon

def splash(percent):
    c = ScaledCanvas(300, 150, NAVY, percent)
    c.vgradient(0, 0, 299, 149, NAVY, NAVY_DARK)
    c.frame(0, 0, 299, 149, (90, 100, 150))
    name = "TOVEX"
    pitch = 7
    width = (len(name) * 6 - 1) * pitch
    # The matrix is drawn at the device scale: round dots at every size.
    pixelart.draw_dot_text(c.device, FONT, name, c.edge((300 - width) // 2), c.edge(14),
                           pitch * percent / 100, 2.75 * percent / 100, AMBER, (48, 40, 40))
    title = "Quill24"
    draw_text(c, FONT, title, (300 - 2 * text_width(FONT, title)) // 2, 76, TEXT, scale=2)
    # A row of level meters in the bridge's colours, at the bridge's scale
    # shrunk to 36 pixels.
    levels = (-8, -3, -12, -20, -6, -2, -15, -30, -9, -4, -18, -25,
              -5, -1, -11, -22, -7, -3, -14, -28, -10, -6, -17, -35)
    top, height = 102, 36
    left = (300 - (24 * 10 - 4)) // 2

    def shrink(db):
        return height - (METER_HEIGHT - meter_row(db)) * height // (METER_HEIGHT - meter_row(0))

    for i, db in enumerate(levels):
        x = left + 10 * i
        c.fill(x, top, x + 5, top + height - 1, BLACK)
        for y in range(top + shrink(db), top + height):
            row = y - top
            colour = ((240, 145, 145) if row < shrink(-1) else
                      (115, 245, 225) if row < shrink(-20) else (180, 140, 250))
            c.hline(x, x + 5, y, colour)
    return c


# The program icon's images: the small and large system sizes, the 48 of
# large icon views and the 256 of Explorer's extra large ones.
# 20, 24, 40 and 64 are the small and large sizes at 125, 150 and 200 %; 72
# and 96 the About box's 48 at 150 and 200 %.
ICON_SIZES = (16, 20, 24, 32, 40, 48, 64, 72, 96, 256)


def icon(size):
    """The program icon: a dot-matrix Q on a navy tile with rounded
    corners."""
    c = Canvas(size, size, NAVY)
    alpha = [[0] * size for _ in range(size)]
    radius = size // 5
    sub = 4
    for y in range(size):
        for x in range(size):
            hits = 0
            for sy in range(sub):
                for sx in range(sub):
                    px = x + (sx + 0.5) / sub
                    py = y + (sy + 0.5) / sub
                    cx = min(max(px, radius), size - radius)
                    cy = min(max(py, radius), size - radius)
                    if (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius:
                        hits += 1
            alpha[y][x] = (hits * 255 + 8) // 16
    pitch = size // 8
    glyph_w, glyph_h = 5 * pitch, 7 * pitch
    x0, y0 = (size - glyph_w) // 2, (size - glyph_h) // 2
    if pitch < 3:
        for col, row in FONT[ord("Q")].dots():
            c.fill(x0 + col * pitch, y0 + row * pitch, x0 + col * pitch + pitch - 1,
                   y0 + row * pitch + pitch - 1, AMBER)
    else:
        pixelart.draw_dot_text(c, FONT, "Q", x0, y0, pitch, pitch * 0.4, AMBER, (60, 50, 50))
    return c, alpha


# ---------------------------------------------------------------------------

def pictures(percent):
    result = {
        "meter_bridge.bmp": meter_bridge(percent),
        "column_icons.bmp": column_icons(percent),
        "in_flag.bmp": lane_flag("I", percent),
        "out_flag.bmp": lane_flag("O", percent),
        "memory_mark.bmp": art(MEMORY_MARK, {"B": (120, 200, 255)}, BLACK, percent),
        "scroll_left.bmp": scroll_arrow(SCROLL_LEFT, percent),
        "scroll_right.bmp": scroll_arrow(tuple(row[::-1] for row in SCROLL_LEFT), percent),
        "page_1.bmp": page_picture(1, percent),
        "page_2.bmp": page_picture(2, percent),
        "keyboard_on.bmp": keyboard(True, percent),
        "keyboard_off.bmp": keyboard(False, percent),
        "splash.bmp": splash(percent),
    }
    for colour in LED_COLOURS:
        result[f"led_{colour}_on.bmp"] = led(colour, True, percent)
        result[f"led_{colour}_off.bmp"] = led(colour, False, percent)
    result.update(edit_diagrams(percent))
    return result


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    out = pathlib.Path(argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for percent in PICTURE_SCALES:
        folder = out if percent == 100 else out / str(percent)
        folder.mkdir(exist_ok=True)
        for name, canvas in sorted(pictures(percent).items()):
            device = canvas.device if isinstance(canvas, ScaledCanvas) else canvas
            (folder / name).write_bytes(pixelart.bmp_bytes(device))
    (out / "quill24.ico").write_bytes(pixelart.ico_bytes([icon(s) for s in ICON_SIZES]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
