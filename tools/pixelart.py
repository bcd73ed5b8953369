"""Pixel canvas, glyph tables and the BMP/ICO writers the generators share.

Everything here is plain integer arithmetic on lists, written by hand so
that the same sources give the same bytes on every machine, whatever the
version of an image library.
"""

import struct

# ---------------------------------------------------------------------------
# Glyph tables


class Glyph:
    """One character cell: rows of booleans, top row first."""

    def __init__(self, code, name, rows, width, ascent):
        self.code = code
        self.name = name
        self.rows = rows          # list of lists of bool
        self.width = width
        self.ascent = ascent      # rows above the baseline

    @property
    def descent(self):
        return len(self.rows) - self.ascent

    def dots(self):
        """(column, row) of every lit dot; row 0 is the top row."""
        for r, row in enumerate(self.rows):
            for c, lit in enumerate(row):
                if lit:
                    yield c, r


def parse_glyphs(text, width, ascent, descent, source="glyphs"):
    """Reads a glyph table: "U+XXXX name" headers, each followed by `ascent`
    rows (optionally `ascent + descent`) of `width` characters '#' or '.';
    lines starting with ';' are comments.
    Returns a dict code -> Glyph. Malformed input raises ValueError naming
    the line, so a broken table never silently yields a broken font."""
    glyphs = {}
    current = None

    def finish(lineno):
        if current is None:
            return
        code, name, rows, start = current
        if len(rows) not in (ascent, ascent + descent):
            raise ValueError(f"{source}:{start}: U+{code:04X} has {len(rows)} rows, "
                             f"expected {ascent} or {ascent + descent}")
        if code in glyphs:
            raise ValueError(f"{source}:{start}: U+{code:04X} defined twice")
        glyphs[code] = Glyph(code, name, rows, width, ascent)

    for lineno, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith(";"):
            continue
        if line.startswith("U+"):
            finish(lineno)
            parts = line.split()
            if len(parts) != 2:
                raise ValueError(f"{source}:{lineno}: header needs a code and a name")
            try:
                code = int(parts[0][2:], 16)
            except ValueError:
                raise ValueError(f"{source}:{lineno}: bad code {parts[0]!r}") from None
            current = (code, parts[1], [], lineno)
            continue
        if current is None:
            raise ValueError(f"{source}:{lineno}: row before the first glyph header")
        if len(line) != width or set(line) - {"#", "."}:
            raise ValueError(f"{source}:{lineno}: row {line!r} must be {width} of '#' or '.'")
        current[2].append([ch == "#" for ch in line])
    finish(None)
    return glyphs


def load_glyphs(path, width, ascent, descent):
    with open(path, encoding="ascii") as f:
        return parse_glyphs(f.read(), width, ascent, descent, source=str(path))


# ---------------------------------------------------------------------------
# Canvas


class Canvas:
    """A width x height RGB picture, (0, 0) at the top left."""

    def __init__(self, width, height, colour=(0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [[colour] * width for _ in range(height)]

    def get(self, x, y):
        return self.pixels[y][x]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, left, top, right, bottom, colour):
        """Fills the rectangle with inclusive corners."""
        for y in range(max(top, 0), min(bottom, self.height - 1) + 1):
            row = self.pixels[y]
            for x in range(max(left, 0), min(right, self.width - 1) + 1):
                row[x] = colour

    def frame(self, left, top, right, bottom, colour):
        self.hline(left, right, top, colour)
        self.hline(left, right, bottom, colour)
        self.vline(left, top, bottom, colour)
        self.vline(right, top, bottom, colour)

    def hline(self, x0, x1, y, colour):
        self.fill(min(x0, x1), y, max(x0, x1), y, colour)

    def vline(self, x, y0, y1, colour):
        self.fill(x, min(y0, y1), x, max(y0, y1), colour)

    def hgradient(self, left, top, right, bottom, c0, c1):
        """Horizontal gradient from c0 at `left` to c1 at `right`."""
        span = max(right - left, 1)
        for x in range(left, right + 1):
            t = x - left
            colour = tuple(a + (b - a) * t // span for a, b in zip(c0, c1))
            self.vline(x, top, bottom, colour)

    def vgradient(self, left, top, right, bottom, c0, c1):
        span = max(bottom - top, 1)
        for y in range(top, bottom + 1):
            t = y - top
            colour = tuple(a + (b - a) * t // span for a, b in zip(c0, c1))
            self.hline(left, right, y, colour)

    def blit(self, art, x, y, palette):
        """Draws ASCII art (list of strings); characters missing from the
        palette are left transparent."""
        for r, row in enumerate(art):
            for c, ch in enumerate(row):
                if ch in palette:
                    self.set(x + c, y + r, palette[ch])

    def triangle_down(self, cx, top, half, colour):
        """A filled triangle pointing down: `half` pixels either side of the
        centre column on its top row, narrowing by one pixel a row."""
        for i in range(half + 1):
            self.hline(cx - half + i, cx + half - i, top + i, colour)


def scaled(value, percent):
    """A length or position drawn for 96 dots per inch at `percent`, rounded
    to the nearest pixel, half up: the program's own rounding of places, so
    an edge in a picture lands where the program expects it."""
    return (value * percent + 50) // 100


class ScaledCanvas:
    """A picture drawn in 96-DPI coordinates at a scale of `percent`: every
    source pixel becomes the whole device pixels between its scaled edges,
    so lines and fills stay hard-edged (at 200 % each one is exactly 2 x 2;
    at 150 % they alternate 1 and 2 pixels). `device` is the Canvas that is
    written out. At 100 % it draws exactly what a Canvas does."""

    def __init__(self, width, height, colour=(0, 0, 0), percent=100):
        self.percent = percent
        self.device = Canvas(scaled(width, percent), scaled(height, percent), colour)
        self.width = width
        self.height = height

    def edge(self, value):
        return scaled(value, self.percent)

    def fill(self, left, top, right, bottom, colour):
        if right < left or bottom < top:
            return
        self.device.fill(self.edge(left), self.edge(top), self.edge(right + 1) - 1,
                         self.edge(bottom + 1) - 1, colour)

    def fill_at(self, x, y, left, top, right, bottom, colour):
        """Fills an offset rectangle from the origin (x, y) with the origin
        snapped to a device pixel first, so that every copy of a shape (a
        glyph) comes out with the same pixels wherever it is drawn."""
        ox, oy = self.edge(x), self.edge(y)
        self.device.fill(ox + self.edge(left), oy + self.edge(top), ox + self.edge(right + 1) - 1,
                         oy + self.edge(bottom + 1) - 1, colour)

    def set(self, x, y, colour):
        self.fill(x, y, x, y, colour)

    def get(self, x, y):
        return self.device.get(self.edge(x), self.edge(y))

    frame = Canvas.frame
    hline = Canvas.hline
    vline = Canvas.vline
    blit = Canvas.blit
    triangle_down = Canvas.triangle_down

    def vgradient(self, left, top, right, bottom, c0, c1):
        """A vertical gradient worked out per device row, so it stays as
        smooth as at 100 %."""
        d = self.device
        top_d, bottom_d = self.edge(top), self.edge(bottom + 1) - 1
        span = max(bottom_d - top_d, 1)
        for y in range(top_d, bottom_d + 1):
            t = y - top_d
            colour = tuple(a + (b - a) * t // span for a, b in zip(c0, c1))
            d.fill(self.edge(left), y, self.edge(right + 1) - 1, y, colour)


def text_width(glyphs, text, spacing=1):
    if not text:
        return 0
    w = next(iter(glyphs.values())).width
    return len(text) * (w + spacing) - spacing


def draw_text(canvas, glyphs, text, x, y, colour, spacing=1, scale=1):
    """Draws `text` with one pixel (or a scale x scale block) per dot; (x, y)
    is the top-left corner of the first cell's top row."""
    for i, ch in enumerate(text):
        g = glyphs[ord(ch)]
        gx = x + i * (g.width + spacing) * scale
        for c, r in g.dots():
            fill_at(canvas, gx, y, c * scale, r * scale, c * scale + scale - 1, r * scale + scale - 1,
                    colour)


def fill_at(canvas, x, y, left, top, right, bottom, colour):
    """A rectangle offset from (x, y); on a ScaledCanvas the origin is
    snapped first (see ScaledCanvas.fill_at)."""
    if isinstance(canvas, ScaledCanvas):
        canvas.fill_at(x, y, left, top, right, bottom, colour)
    else:
        canvas.fill(x + left, y + top, x + right, y + bottom, colour)


def draw_text_centred(canvas, glyphs, text, centre_x, y, colour, spacing=1):
    draw_text(canvas, glyphs, text, centre_x - text_width(glyphs, text, spacing) // 2, y,
              colour, spacing)


def draw_dot_text(canvas, glyphs, text, x, y, pitch, radius, lit, unlit=None):
    """Draws `text` as a matrix of round dots `pitch` pixels apart, the lit
    ones in `lit` and, when given, the dark ones in `unlit` (as on a real
    display, where the whole matrix can be seen). Dots are anti-aliased by
    4 x 4 supersampling against whatever is already on the canvas."""
    for i, ch in enumerate(text):
        g = glyphs[ord(ch)]
        for r in range(g.ascent):
            for c in range(g.width):
                colour = lit if g.rows[r][c] else unlit
                if colour is None:
                    continue
                cx = x + int((i * (g.width + 1) + c) * pitch + pitch / 2)
                cy = y + int(r * pitch + pitch / 2)
                draw_disc(canvas, cx, cy, radius, colour)


def draw_disc(canvas, cx, cy, radius, colour, sub=4):
    """An anti-aliased disc centred on the pixel centre (cx + 0.5, cy + 0.5)
    when `radius` is given in pixels; coverage is counted on a sub x sub
    grid per pixel, so the result is exact integer arithmetic."""
    reach = int(radius) + 1
    r2 = (radius * 2 * sub) ** 2
    for py in range(cy - reach, cy + reach + 1):
        for px in range(cx - reach, cx + reach + 1):
            if not (0 <= px < canvas.width and 0 <= py < canvas.height):
                continue
            hits = 0
            for sy in range(sub):
                for sx in range(sub):
                    # Sample offsets from the disc centre, in 1/(2*sub) pixels.
                    dx = (px - cx) * 2 * sub + 2 * sx + 1 - sub
                    dy = (py - cy) * 2 * sub + 2 * sy + 1 - sub
                    if dx * dx + dy * dy <= r2:
                        hits += 1
            if hits:
                canvas.set(px, py, blend(canvas.get(px, py), colour, hits, sub * sub))


def blend(under, over, amount, total):
    return tuple((u * (total - amount) + o * amount + total // 2) // total
                 for u, o in zip(under, over))


# ---------------------------------------------------------------------------
# File formats


def bmp_bytes(canvas):
    """A 24-bit bottom-up Windows bitmap file, BITMAPINFOHEADER, no
    compression, no colour table, resolution 96 dpi."""
    row_bytes = (canvas.width * 3 + 3) & ~3
    image_size = row_bytes * canvas.height
    pixels = bytearray()
    for y in range(canvas.height - 1, -1, -1):
        row = bytearray()
        for r, g, b in canvas.pixels[y]:
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        pixels += row
    ppm = 3780  # 96 dots per inch
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + image_size, 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0,
                       image_size, ppm, ppm, 0, 0)
    return header + info + bytes(pixels)


def ico_bytes(images):
    """An icon file holding one 32-bit image per (canvas, alpha rows) pair,
    stored as device-independent bitmaps (not PNG) so that every version of
    the system and of Wine reads them. `alpha` is a list of rows of 0..255."""
    entries = []
    blobs = []
    offset = 6 + 16 * len(images)
    for canvas, alpha in images:
        w, h = canvas.width, canvas.height
        xor = bytearray()
        for y in range(h - 1, -1, -1):
            for x in range(w):
                r, g, b = canvas.pixels[y][x]
                xor += bytes((b, g, r, alpha[y][x]))
        mask_row = ((w + 31) // 32) * 4
        mask = bytearray()
        for y in range(h - 1, -1, -1):
            bits = bytearray(mask_row)
            for x in range(w):
                if alpha[y][x] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask),
                           0, 0, 0, 0)
        blob = info + bytes(xor) + bytes(mask)
        entries.append(struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset))
        blobs.append(blob)
        offset += len(blob)
    return struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(blobs)
