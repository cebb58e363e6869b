#!/usr/bin/env python3
"""Converts X11 misc-fixed bitmap fonts (PCF) into the glyph source of VESKARO.DRV.

Run once by hand when the glyph images are to be taken again; the build itself only needs the
committed data/font/glyphs.txt. The fonts come from Debian's xfonts-base:

    apt-get install xfonts-base
    python3 tools/fontc/pcf_to_glyphs.py /usr/share/fonts/X11/misc data/font/glyphs.txt

Every character of code page 437 is looked up by its Unicode code point in the Unicode
(iso10646-1) version of each font. A glyph narrower or lower than the 8-dot character cell is
placed at an offset; the box-drawing and block characters 0xB0..0xDF are continued into the
rest of the cell by repeating their edge lines (the shades 0xB0..0xB2 with the period of their
pattern), so lines join from cell to cell as on a real adapter. Character 0x9D of fonts 5..9 is
the hand-drawn wait glyph (an hourglass) kept in hourglass.txt beside this script.
"""

import gzip
import os
import struct
import sys

PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8
PCF_ACCELERATORS = 1 << 1
PCF_COMPRESSED_METRICS = 0x100
PCF_BYTE_MASK = 1 << 2
PCF_BIT_MASK = 1 << 3

# The PC's glyphs for the control codes 0x01..0x1F and 0x7F.
CONTROL_GLYPHS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def cp437_code_point(code):
    if code == 0x00 or code == 0xFF:
        return 0x20  # both show as a blank
    if 0x01 <= code <= 0x1F:
        return ord(CONTROL_GLYPHS[code - 1])
    if code == 0x7F:
        return ord("⌂")
    return ord(bytes([code]).decode("cp437"))


class PcfFont:
    def __init__(self, path):
        with gzip.open(path, "rb") if path.endswith(".gz") else open(path, "rb") as f:
            self.data = f.read()
        if self.data[:4] != b"\x01fcp":
            raise ValueError(f"{path}: not a PCF font")
        (count,) = struct.unpack_from("<i", self.data, 4)
        self.tables = {}
        for i in range(count):
            kind, fmt, size, offset = struct.unpack_from("<iiii", self.data, 8 + 16 * i)
            self.tables[kind] = (fmt, offset)
        self._read_accelerators()
        self._read_metrics()
        self._read_bitmaps()
        self._read_encodings()

    def _table(self, kind):
        fmt, offset = self.tables[kind]
        (fmt2,) = struct.unpack_from("<i", self.data, offset)
        order = ">" if fmt2 & PCF_BYTE_MASK else "<"
        return fmt2, order, offset + 4

    def _read_accelerators(self):
        kind = PCF_BDF_ACCELERATORS if PCF_BDF_ACCELERATORS in self.tables else PCF_ACCELERATORS
        _, order, pos = self._table(kind)
        self.ascent, self.descent = struct.unpack_from(order + "ii", self.data, pos + 8)

    def _read_metrics(self):
        fmt, order, pos = self._table(PCF_METRICS)
        self.metrics = []
        if fmt & PCF_COMPRESSED_METRICS:
            (count,) = struct.unpack_from(order + "h", self.data, pos)
            pos += 2
            for i in range(count):
                values = [b - 0x80 for b in self.data[pos + 5 * i:pos + 5 * i + 5]]
                self.metrics.append(values)
        else:
            (count,) = struct.unpack_from(order + "i", self.data, pos)
            pos += 4
            for i in range(count):
                values = struct.unpack_from(order + "hhhhh", self.data, pos + 12 * i)
                self.metrics.append(list(values))

    def _read_bitmaps(self):
        fmt, order, pos = self._table(PCF_BITMAPS)
        if not fmt & PCF_BIT_MASK or (fmt >> 4) & 3 != 0:
            raise ValueError("only MSB-first bitmaps with a scan unit of 1 byte are read")
        self.pad = 1 << (fmt & 3)
        (count,) = struct.unpack_from(order + "i", self.data, pos)
        pos += 4
        self.offsets = struct.unpack_from(order + f"{count}i", self.data, pos)
        pos += 4 * count + 16
        self.bitmaps = pos

    def _read_encodings(self):
        _, order, pos = self._table(PCF_BDF_ENCODINGS)
        min2, max2, min1, max1, _default = struct.unpack_from(order + "hhhhh", self.data, pos)
        pos += 10
        self.encoding = {}
        per_row = max2 - min2 + 1
        total = per_row * (max1 - min1 + 1)
        indices = struct.unpack_from(order + f"{total}H", self.data, pos)
        for i, index in enumerate(indices):
            if index != 0xFFFF:
                code = (min1 + i // per_row) * 256 + min2 + i % per_row
                self.encoding[code] = index

    def glyph(self, code_point):
        """The glyph as a list of rows of 0/1, placed in its font box (ascent + descent rows)."""
        if code_point not in self.encoding:
            return None
        index = self.encoding[code_point]
        left, right, _width, ascent, descent = self.metrics[index]
        height = self.ascent + self.descent
        columns = max(right, 0)
        rows = [[0] * columns for _ in range(height)]
        stride = ((right - left + 7) // 8 + self.pad - 1) // self.pad * self.pad
        base = self.bitmaps + self.offsets[index]
        for r in range(ascent + descent):
            y = self.ascent - ascent + r
            if not 0 <= y < height:
                continue
            for c in range(right - left):
                x = left + c
                byte = self.data[base + r * stride + c // 8]
                if 0 <= x < columns and byte & (0x80 >> (c % 8)):
                    rows[y][x] = 1
        return rows


def continued(lo, hi, i, period):
    """Index of the source line in [lo, hi] that continues the glyph to line i."""
    while i > hi:
        i -= period
    while i < lo:
        i += period
    return min(max(i, lo), hi)


def cell_glyph(font, code, height, x_offset, y_offset, glyph_width, fallback=None):
    rows = font.glyph(cp437_code_point(code))
    if rows is None and fallback is not None:
        font, rows = fallback, fallback.glyph(cp437_code_point(code))
    if rows is None:
        raise ValueError(f"character 0x{code:02X} is missing from the font")
    box_height = font.ascent + font.descent
    cell = [[0] * 8 for _ in range(height)]
    line_drawing = 0xB0 <= code <= 0xDF
    shade = code <= 0xB2
    for y in range(height):
        sy = y - y_offset
        if not 0 <= sy < box_height:
            if not line_drawing:
                continue
            sy = continued(0, box_height - 1, sy, 4 if shade else 1)
        for x in range(8):
            sx = x - x_offset
            if not 0 <= sx < glyph_width:
                if not line_drawing:
                    continue
                sx = continued(0, glyph_width - 1, sx, 2 if shade else 1)
            if sx < len(rows[sy]) and rows[sy][sx]:
                cell[y][x] = 1
    return cell


def read_hourglasses(path):
    """The hand-drawn wait glyphs: 'height N' followed by N rows of '#' and '.'."""
    glyphs = {}
    height, rows = None, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#!") or line.startswith("//"):
                continue
            if line.startswith("height "):
                height, rows = int(line.split()[1]), []
                continue
            rows.append([1 if ch == "#" else 0 for ch in line])
            if len(rows) == height:
                glyphs[height] = rows
    return glyphs


# (font number, file, fallback file for characters the font lacks, cell height, x offset,
#  y offset, glyph width, description). The bold fonts lack the PC's graphic characters; those
#  come from the medium font of the same size.
FONTS = [
    (5, "7x14.pcf.gz", None, 14, 0, 0, 7, "misc-fixed 7x14, the program's font"),
    (6, "8x13.pcf.gz", None, 16, 0, 1, 8, "misc-fixed 8x13 in a 16-line cell"),
    (7, "5x8.pcf.gz", None, 8, 1, 0, 5, "misc-fixed 5x8"),
    (8, "7x14B.pcf.gz", "7x14.pcf.gz", 14, 0, 0, 7, "misc-fixed 7x14 bold"),
    (9, "8x13B.pcf.gz", "8x13.pcf.gz", 16, 0, 1, 8, "misc-fixed 8x13 bold in a 16-line cell"),
]


def write_glyph(out, code, rows):
    name = chr(cp437_code_point(code)) if code not in (0x00, 0xFF) else "blank"
    out.write(f"char 0x{code:02X} {name}\n")
    for row in rows:
        out.write("".join("#" if bit else "." for bit in row) + "\n")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: pcf_to_glyphs.py FONT_DIRECTORY OUTPUT")
    font_dir, output = sys.argv[1], sys.argv[2]
    hourglasses = read_hourglasses(os.path.join(os.path.dirname(__file__), "hourglass.txt"))
    with open(output, "w", encoding="utf-8") as out:
        out.write("# Glyph source of VESKARO.DRV, built with: fontc glyphs.txt VESKARO.DRV\n")
        out.write("# Converted from the X11 misc-fixed fonts by tools/fontc/pcf_to_glyphs.py;\n")
        out.write("# see README.md for the source and licence of the glyph images.\n")
        out.write("#\n")
        out.write("# 'font N height H' starts font N; 'font N height H from M' starts it as a copy of\n")
        out.write("# font M. 'char 0xNN' is followed by H rows of 8 dots, '#' set, '.' clear, the\n")
        out.write("# leftmost dot first. Fonts 3 and 4 have no height byte in the file.\n")
        for number, name, fallback_name, height, x_offset, y_offset, width, description in FONTS:
            font = PcfFont(os.path.join(font_dir, name))
            fallback = PcfFont(os.path.join(font_dir, fallback_name)) if fallback_name else None
            out.write(f"\n# {description}\nfont {number} height {height}\n")
            for code in range(256):
                if code == 0x9D:
                    rows = hourglasses[height]
                else:
                    rows = cell_glyph(font, code, height, x_offset, y_offset, width, fallback)
                write_glyph(out, code, rows)
        # Fonts 3 and 4 are the 14- and 16-line sets without the wait glyph: 0x9D is the yen sign.
        for number, base, name, height, x_offset, y_offset, width in [
            (3, 5, "7x14.pcf.gz", 14, 0, 0, 7),
            (4, 6, "8x13.pcf.gz", 16, 0, 1, 8),
        ]:
            font = PcfFont(os.path.join(font_dir, name))
            out.write(f"\n# font {base} with the yen sign at 0x9D\n")
            out.write(f"font {number} height {height} from {base}\n")
            write_glyph(out, 0x9D, cell_glyph(font, 0x9D, height, x_offset, y_offset, width))


if __name__ == "__main__":
    main()
