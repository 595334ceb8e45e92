#!/usr/bin/env python3
"""Draws Tapestra's icons and its About picture and writes them into resources/.

The pictures are pixel art kept here as text, one function per icon, so the
files come out byte for byte the same on every run:

    python3 scripts/make-icons.py
"""

import pathlib
import struct

RESOURCES = pathlib.Path(__file__).resolve().parent.parent / "resources"


def icon_image(rows, colours, bits):
    """One image of an icon: its directory entry's fields and its bytes.

    rows: the picture as strings of equal length, top row first, one letter a
    pixel; colours: letter -> (red, green, blue); bits: 8 (256 colours) or 4
    (16). Every pixel is opaque.
    """
    height = len(rows)
    width = len(rows[0])
    assert all(len(row) == width for row in rows), "rows of unequal length"
    letters = sorted(colours)
    assert len(letters) <= 1 << bits, "more colours than the depth holds"
    index = {letter: i for i, letter in enumerate(letters)}

    palette = b"".join(struct.pack("<4B", b, g, r, 0) for r, g, b in (colours[k] for k in letters))
    palette += b"\0" * (4 * (1 << bits) - len(palette))
    xor_stride = (width * bits + 31) // 32 * 4
    and_stride = (width + 31) // 32 * 4

    def packed(row):
        if bits == 8:
            return bytes(index[c] for c in row)
        # Two pixels a byte, the left one in the high half.
        values = [index[c] for c in row] + [0]
        return bytes(values[i] << 4 | values[i + 1] for i in range(0, width, 2))

    # Device-independent bitmaps run from the bottom row up.
    xor = b"".join(packed(row).ljust(xor_stride, b"\0") for row in reversed(rows))
    mask = b"\0" * (and_stride * height)

    # The image's header gives twice the height: the colour rows, then the mask.
    image = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, bits, 0, len(xor) + len(mask), 0, 0, 1 << bits, 0)
    image += palette + xor + mask
    colour_count = (1 << bits) % 256  # 0 stands for 256 or more
    return width, height, colour_count, bits, image


def write_ico(path, images):
    """Writes the images (from icon_image) as one .ico file, in the order given."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    data = b""
    for width, height, colour_count, bits, image in images:
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, colour_count, 0, 1, bits, len(image), offset)
        offset += len(image)
        data += image
    path.write_bytes(directory + data)


# The framed landscape's colours, in every icon.
LANDSCAPE = {
    "D": (0x5C, 0x3A, 0x1E),  # the frame's dark outer edge
    "G": (0xE8, 0xB8, 0x48),  # gilt, lit side
    "g": (0xA8, 0x78, 0x20),  # gilt, shaded side
    "s": (0x70, 0xB0, 0xF0),  # sky, high
    "S": (0xA8, 0xD8, 0xF8),  # sky, near the horizon
    "Y": (0xFF, 0xE0, 0x40),  # sun
    "W": (0xFF, 0xFF, 0xFF),  # cloud
    "H": (0x60, 0xC0, 0x50),  # hill, lit
    "h": (0x30, 0x90, 0x38),  # hill, shaded
}

# The sizes the notification area asks for at 100 % to 300 % scale (16 to 48),
# beside the 16 by 16 picture drawn by hand.
TRAY_SIZES = (20, 24, 32, 40, 48)


def form_icon():
    """16 by 16: a picture in a gilt frame, a sunny sky over green hills.
    The main form's icon, shown in the notification area; the same landscape
    drawn for each larger size the notification area may ask for."""
    picture = [
        "ssssssssssss",
        "ssssssssYYss",
        "ssWWsssYYYYs",
        "sWWWWssYYYYs",
        "SSSSSSSSYYSS",
        "SSSSSSSSSHHS",
        "SSSHHSSSHHHH",
        "SSHHHHSHHHHH",
        "SHHHHHHHhHHH",
        "HHHhHHHhhhHH",
        "HhhhhHhhhhhh",
        "hhhhhhhhhhhh",
    ]
    rows = ["D" * 16, "D" + "G" * 14 + "D"]
    rows += ["DG" + line + "gD" for line in picture]
    rows += ["DG" + "g" * 13 + "D", "D" * 16]
    images = [icon_image(rows, LANDSCAPE, 8)]
    images += [icon_image(framed_landscape(size), LANDSCAPE, 4) for size in TRAY_SIZES]
    write_ico(RESOURCES / "form.ico", images)


def write_bmp(path, pixels):
    """Writes a picture as an uncompressed 24-bit Windows bitmap.

    pixels: rows of (red, green, blue), top row first.
    """
    height = len(pixels)
    width = len(pixels[0])
    stride = (width * 3 + 3) // 4 * 4
    # Bottom row first, blue-green-red, each row padded to four bytes.
    data = b"".join(
        b"".join(struct.pack("<3B", b, g, r) for r, g, b in row).ljust(stride, b"\0") for row in reversed(pixels)
    )
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 3780, 3780, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    path.write_bytes(header + info + data)


def framed_landscape(size):
    """size by size: two hills under a sky with the sun and a cloud, drawn on a
    grid of 26 and sampled at the picture's own size, in a gilt frame about a
    tenth of the size thick (its outer edge dark, lit at the top and left)."""
    thickness = max(2, round(size * 3 / 32))
    inner = size - 2 * thickness
    grid = 26

    def land(x, y):
        # Two hills, each a parabola: the near one on the right, the far one on
        # the left. Their tops are lit; lower down and along the bottom they are in shade.
        near = 10.5 + ((x - 20.5) / 4.0) ** 2
        far = 13.5 + ((x - 5.5) / 4.5) ** 2
        curve = min(near, far)
        if y < curve:
            return None
        return "H" if y < curve + 4 and y < 22 else "h"

    def sky(x, y):
        if (x - 19.5) ** 2 + (y - 5.0) ** 2 <= 12.5:
            return "Y"
        cloud = ((x - 5.0) / 3.4) ** 2 + ((y - 5.5) / 1.8) ** 2 <= 1 or ((x - 7.5) / 2.6) ** 2 + (
            (y - 4.2) / 1.7
        ) ** 2 <= 1
        if cloud:
            return "W"
        return "s" if y < 8 else "S"

    def scene(x, y):
        # The middle of the pixel, on the grid.
        u = (x + 0.5) * grid / inner - 0.5
        v = (y + 0.5) * grid / inner - 0.5
        return land(u, v) or sky(u, v)

    def pixel(x, y):
        ring = min(x, y, size - 1 - x, size - 1 - y)
        if ring == 0:
            return "D"
        if ring >= thickness:
            return scene(x - thickness, y - thickness)
        if y == ring:
            return "G"
        if y == size - 1 - ring:
            return "g"
        return "G" if x == ring else "g"

    return ["".join(pixel(x, y) for x in range(size)) for y in range(size)]


def app_icon():
    """32 by 32: the form icon's framed landscape at twice the size, with the
    same colours: the program file's icon, one image in 256 colours."""
    write_ico(RESOURCES / "Tapestra.ico", [icon_image(framed_landscape(32), LANDSCAPE, 8)])


# The About picture's lettering: 5 by 9 cells, cap height 7, two rows of descender.
GLYPHS = {
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", ".....", "....."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####", ".....", "....."],
    "p": [".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".####", ".....", "....."],
    "s": [".....", ".....", ".####", "#....", ".###.", "....#", "####.", ".....", "....."],
    "t": [".....", "..#..", "#####", "..#..", "..#..", "..#..", "...##", ".....", "....."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#....", ".....", "....."],
}


def about_picture():
    """200 by 41, 24 bits: the About dialog's picture. A fan of three framed
    wallpapers (a sunny day, a sunset, a night) and the name in white letters,
    over the notice's own blue, with a woven band along the bottom."""
    width, height = 200, 41
    top, bottom = (0x00, 0x60, 0xA0), (0xA0, 0xD2, 0xF0)
    pixels = [
        [tuple(t + (b - t) * y // (height - 1) for t, b in zip(top, bottom)) for _ in range(width)]
        for y in range(height)
    ]

    def put(x, y, colour):
        if 0 <= x < width and 0 <= y < height:
            pixels[y][x] = colour

    def card(left, top_row, scene):
        # A 30 by 22 print: white edge, a shadow to the lower right, the scene inside.
        for y in range(22):
            for x in range(30):
                put(left + x + 1, top_row + y + 1, (0x10, 0x28, 0x40))
        for y in range(22):
            for x in range(30):
                inner = 0 < x < 29 and 0 < y < 21
                put(left + x, top_row + y, scene(x - 1, y - 1) if inner else (0xFF, 0xFF, 0xFF))

    def night(x, y):
        if (x - 7) ** 2 + (y - 5) ** 2 <= 9 and (x - 8.5) ** 2 + (y - 4) ** 2 > 6:
            return (0xF0, 0xF0, 0xC0)
        if (x * 7 + y * 13) % 29 == 0 and y < 14:
            return (0xFF, 0xF0, 0x80)
        return (0x10, 0x18, 0x50) if y < 15 else (0x08, 0x20, 0x18)

    def sunset(x, y):
        if y >= 14 + ((x - 9) / 6.0) ** 2 * 0.5:
            return (0x30, 0x18, 0x30)
        if (x - 14) ** 2 + (y - 13) ** 2 <= 16:
            return (0xFF, 0xD0, 0x60)
        return (0xF0 - y * 4, 0x80 - y * 3, 0x50 + y * 4)

    def day(x, y):
        if y >= 12 + ((x - 18) / 5.0) ** 2 * 0.6 or y >= 15 + ((x - 4) / 4.0) ** 2 * 0.6:
            return (0x60, 0xC0, 0x50) if y < 17 else (0x30, 0x90, 0x38)
        if (x - 21) ** 2 + (y - 4) ** 2 <= 7:
            return (0xFF, 0xE0, 0x40)
        return (0x70, 0xB0, 0xF0) if y < 7 else (0xA8, 0xD8, 0xF8)

    card(6, 3, night)
    card(19, 8, sunset)
    card(32, 13, day)

    # The name: each cell two pixels square, a dark shadow a pixel below and to the right.
    left = 80
    for letter in "Tapestra":
        for row, line in enumerate(GLYPHS[letter]):
            for column, cell in enumerate(line):
                if cell != "#":
                    continue
                for dy in range(2):
                    for dx in range(2):
                        put(left + 2 * column + dx + 1, 8 + 2 * row + dy + 1, (0x08, 0x20, 0x48))
        for row, line in enumerate(GLYPHS[letter]):
            for column, cell in enumerate(line):
                if cell != "#":
                    continue
                for dy in range(2):
                    for dx in range(2):
                        put(left + 2 * column + dx, 8 + 2 * row + dy, (0xFF, 0xFF, 0xFF))
        left += 12

    # A woven band: two threads crossing over and under each other.
    for y in range(height - 3, height):
        for x in range(width):
            over = (x // 3 + y) % 2 == 0
            put(x, y, (0xC8, 0x98, 0x30) if over else (0x90, 0x28, 0x28))

    write_bmp(RESOURCES / "about.bmp", pixels)


if __name__ == "__main__":
    form_icon()
    app_icon()
    about_picture()
