#!/usr/bin/python3
"""The resource generators' own logic: the meter scale law, the glyph table
reader, the file writers and the font's metrics."""

import io
import pathlib
import struct
import sys
import unittest

TOOLS = pathlib.Path(__file__).resolve().parents[2] / "tools"
sys.path.insert(0, str(TOOLS))

import make_bitmaps  # noqa: E402
import make_font  # noqa: E402
import pixelart  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402


class ScaleLaw(unittest.TestCase):
    def test_worked_examples(self):
        examples = {-65: 110, -60: 110, -55: 107, -45: 99, -30: 74, -20: 54, -7: 28,
                    -3: 18, -2: 14, -1: 9, 0: 5, 1: 5}
        for db, row in examples.items():
            self.assertEqual(make_bitmaps.meter_row(db), row, db)

    def test_fractions_round_to_the_nearest_pixel(self):
        # The worked examples hold the halves (-7: 5.5 -> 6, -3: 4.5 -> 5);
        # these hold fractions either side of them. -51 lies 9/10 into the
        # first segment: 5.4 pixels lit, row 105; -57 gives 1.8 -> 2.
        self.assertEqual(make_bitmaps.meter_row(-51), 105)
        self.assertEqual(make_bitmaps.meter_row(-57), 108)
        # -5: 5/6 of 11 pixels = 9.17 -> 9 above the -10 row (34): 25.
        self.assertEqual(make_bitmaps.meter_row(-5), 25)
        # -9: 1/6 of 11 = 1.83 -> 2: row 32.
        self.assertEqual(make_bitmaps.meter_row(-9), 32)


    def test_the_larger_sets_scale_the_ends_of_the_pieces(self):
        # 200 %: -7 dB lies half-way into the 11-pixel piece that starts 76
        # pixels up; scaled, 22 pixels from 152: 163 lit of 220, row 57 (not
        # twice 28). The top of the scale is twice 5 rows down.
        self.assertEqual(make_bitmaps.meter_row(-7, 200), 57)
        self.assertEqual(make_bitmaps.meter_row(0, 200), 10)
        self.assertEqual(make_bitmaps.meter_row(-65, 200), 220)
        self.assertEqual(make_bitmaps.meter_row(0, 150), 7)
        self.assertEqual(make_bitmaps.meter_height(150), 165)


class ScaledDrawing(unittest.TestCase):
    def draw(self, canvas):
        canvas.fill(1, 1, 3, 2, (255, 0, 0))
        canvas.hline(0, 4, 4, (0, 0, 255))
        pixelart.draw_text(canvas, make_bitmaps.FIGURES, "12", 5, 0, (0, 255, 0))

    def test_at_100_percent_it_draws_what_a_plain_canvas_draws(self):
        plain = pixelart.Canvas(14, 6)
        scaled = pixelart.ScaledCanvas(14, 6, percent=100)
        self.draw(plain)
        self.draw(scaled)
        self.assertEqual(scaled.device.pixels, plain.pixels)

    def test_at_200_percent_every_pixel_is_two_by_two(self):
        plain = pixelart.Canvas(14, 6)
        scaled = pixelart.ScaledCanvas(14, 6, percent=200)
        self.draw(plain)
        self.draw(scaled)
        self.assertEqual((scaled.device.width, scaled.device.height), (28, 12))
        for y in range(12):
            for x in range(28):
                self.assertEqual(scaled.device.get(x, y), plain.get(x // 2, y // 2), (x, y))

    def test_at_150_percent_edges_fall_on_the_scaled_edges_and_glyphs_repeat(self):
        c = pixelart.ScaledCanvas(30, 10, percent=150)
        c.fill(1, 1, 3, 2, (255, 0, 0))
        # Source columns 1..3 end at 4: device 2 (1.5 up) to 6 (exclusive).
        row = [c.device.get(x, 2) for x in range(8)]
        self.assertEqual(row, [(0, 0, 0)] * 2 + [(255, 0, 0)] * 4 + [(0, 0, 0)] * 2)
        # No colour but the two drawn: nothing is blended.
        pixelart.draw_text(c, make_bitmaps.FIGURES, "11", 10, 3, (0, 255, 0))
        colours = {p for line in c.device.pixels for p in line}
        self.assertEqual(colours, {(0, 0, 0), (255, 0, 0), (0, 255, 0)})
        # Every copy of a glyph has the same pixels wherever it starts.
        def cell(x0):
            return [[c.device.get(x0 + x, y) for x in range(5)] for y in range(c.edge(3), c.edge(8))]
        self.assertEqual(cell(c.edge(10)), cell(c.edge(14)))


class GlyphTable(unittest.TestCase):
    GOOD = "; a comment\nU+0041 A\n.#.\n#.#\n###\n\nU+0067 g\n...\n.##\n#.#\n.##\n.#.\n"

    def test_reads_glyphs_with_and_without_descenders(self):
        glyphs = pixelart.parse_glyphs(self.GOOD, 3, 3, 2)
        self.assertEqual(sorted(glyphs), [0x41, 0x67])
        self.assertEqual(glyphs[0x41].descent, 0)
        self.assertEqual(glyphs[0x67].descent, 2)
        self.assertEqual(sorted(glyphs[0x41].dots()), [(0, 1), (0, 2), (1, 0), (1, 2), (2, 1), (2, 2)])

    def test_rejects_malformed_tables(self):
        bad = {
            "row too wide": "U+0041 A\n.#..\n#.#\n###\n",
            "foreign character": "U+0041 A\n.#.\n#x#\n###\n",
            "too few rows": "U+0041 A\n.#.\n#.#\n",
            "between ascent and descent": "U+0041 A\n.#.\n#.#\n###\n...\n",
            "defined twice": "U+0041 A\n.#.\n#.#\n###\nU+0041 B\n.#.\n#.#\n###\n",
            "row before header": ".#.\nU+0041 A\n.#.\n#.#\n###\n",
            "bad code": "U+00G1 A\n.#.\n#.#\n###\n",
            "header without name": "U+0041\n.#.\n#.#\n###\n",
        }
        for what, text in bad.items():
            with self.subTest(what):
                with self.assertRaises(ValueError):
                    pixelart.parse_glyphs(text, 3, 3, 2)

    def test_dot_matrix_alphabet_covers_printable_ascii(self):
        glyphs = pixelart.load_glyphs(TOOLS / "glyphs_5x7.txt", 5, 7, 2)
        self.assertEqual(sorted(glyphs), list(range(0x20, 0x7F)))
        # Only letters and marks that hang below the line use the lower rows.
        hanging = {chr(c) for c, g in glyphs.items() if g.descent}
        self.assertEqual(hanging, set("gjpqy,"))


class Writers(unittest.TestCase):
    def test_bitmap_rows_are_bottom_up_bgr_padded_to_four_bytes(self):
        c = pixelart.Canvas(3, 2, (0, 0, 0))
        c.set(0, 0, (1, 2, 3))      # top left
        c.set(2, 1, (7, 8, 9))      # bottom right
        data = pixelart.bmp_bytes(c)
        self.assertEqual(data[:2], b"BM")
        size, offset = struct.unpack_from("<I4xI", data, 2)
        self.assertEqual(size, len(data))
        width, height, planes, bits, compression = struct.unpack_from("<iiHHI", data, 18)
        self.assertEqual((width, height, planes, bits, compression), (3, 2, 1, 24, 0))
        rows = data[offset:]
        self.assertEqual(len(rows), 2 * 12)     # 9 bytes of pixels, 3 of padding
        self.assertEqual(rows[6:9], bytes((9, 8, 7)))     # first stored row = bottom
        self.assertEqual(rows[12:15], bytes((3, 2, 1)))   # second = top

    def test_icon_holds_bitmaps_not_png(self):
        self.assertEqual(make_bitmaps.ICON_SIZES, (16, 20, 24, 32, 40, 48, 64, 72, 96, 256))
        images = [make_bitmaps.icon(s) for s in make_bitmaps.ICON_SIZES]
        data = pixelart.ico_bytes(images)
        reserved, kind, count = struct.unpack_from("<HHH", data, 0)
        self.assertEqual((reserved, kind, count), (0, 1, len(make_bitmaps.ICON_SIZES)))
        for i, size in enumerate(make_bitmaps.ICON_SIZES):
            w, h, _, _, planes, bits, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
            # 256 is written as 0 in the directory's byte.
            self.assertEqual((w, h, planes, bits), (size % 256, size % 256, 1, 32))
            header, bw, bh = struct.unpack_from("<Iii", data, offset)
            self.assertEqual((header, bw, bh), (40, size, 2 * size))
            mask_row = ((size + 31) // 32) * 4
            self.assertEqual(length, 40 + size * size * 4 + mask_row * size)
        # Rounded corners: the corner pixel is transparent, the centre opaque.
        canvas, alpha = images[make_bitmaps.ICON_SIZES.index(32)]
        self.assertEqual(alpha[0][0], 0)
        self.assertEqual(alpha[16][16], 255)


class Font(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        glyphs = pixelart.load_glyphs(TOOLS / "glyphs_5x7.txt", 5, 7, 2)
        buffer = io.BytesIO()
        make_font.build(glyphs).save(buffer)
        buffer.seek(0)
        cls.font = TTFont(buffer)

    def test_names_and_fixed_dates(self):
        names = self.font["name"]
        self.assertEqual(names.getName(1, 3, 1, 0x409).toUnicode(), "DotMatrix")
        self.assertEqual(names.getName(4, 3, 1, 0x409).toUnicode(), "DotMatrix")
        self.assertEqual(self.font["head"].created, make_font.TIMESTAMP)
        self.assertEqual(self.font["head"].modified, make_font.TIMESTAMP)

    def test_every_character_has_the_same_advance(self):
        cmap = self.font.getBestCmap()
        self.assertEqual(sorted(cmap), list(range(0x20, 0x7F)))
        widths = {self.font["hmtx"][name][0] for name in cmap.values()}
        self.assertEqual(widths, {make_font.ADVANCE})
        self.assertEqual(self.font["post"].isFixedPitch, 1)
        self.assertEqual(self.font["OS/2"].panose.bProportion, 9)

    def test_ink_stays_inside_the_line_and_figures_sit_on_the_baseline(self):
        os2 = self.font["OS/2"]
        glyf = self.font["glyf"]
        for code, name in self.font.getBestCmap().items():
            g = glyf[name]
            if not g.numberOfContours:
                continue
            self.assertLessEqual(g.yMax, os2.usWinAscent, chr(code))
            self.assertGreaterEqual(g.yMin, -os2.usWinDescent, chr(code))
            if chr(code) in "0123456789:.-+":
                self.assertGreaterEqual(g.yMin, 0, chr(code))

    def test_descent_is_at_least_the_clock_cut_at_21_points(self):
        # 21 points at 96 dots per inch is a 28-pixel em; the clock cuts the
        # lowest 5 pixels of the line.
        descent_pixels = self.font["OS/2"].usWinDescent * 28 / self.font["head"].unitsPerEm
        self.assertGreaterEqual(descent_pixels, 5)


if __name__ == "__main__":
    unittest.main()
