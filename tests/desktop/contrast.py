#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

"""Judges the contrast of the texts in a grab of the board or of the verdict box.

In each text's rectangle the background is the colour most pixels have, and
the text is the colour that differs most from it in relative luminance among
those at least MIN_PIXELS pixels wear (the core of the glyphs, not their
anti-aliased edges). Their contrast ratio must be at least 4.5, as WCAG asks
of text. Prints one line a text, and exits 1 when one falls short or holds no
text at all.

Usage: contrast.py board|lit|box IMAGE   (board and lit at scale 1)
"""

import subprocess
import sys

NEEDED = 4.5
MIN_PIXELS = 3

# Client rectangles x, y, w, h of the board's texts, clear of their controls'
# bevels and borders.
BOARD_TEXTS = {
    "Command1 W": (118, 46, 77, 69),
    "Command2 S": (118, 134, 77, 69),
    "Command3 X": (118, 222, 77, 69),
    "Command4 O": (270, 46, 77, 69),
    "Command5 M": (270, 222, 77, 69),
    "Command6 K": (270, 134, 77, 69),
    "Command7 Via": (27, 203, 35, 19),
    "Label1": (115, 323, 83, 27),
    "Label2": (267, 323, 83, 27),
}


def read_ppm(image, crop=None):
    args = ["convert", image]
    if crop:
        args += ["-crop", "%dx%d+%d+%d" % (crop[2], crop[3], crop[0], crop[1]), "+repage"]
    data = subprocess.run(args + ["-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    # ImageMagick writes "P6\nW H\n255\n" and the pixels.
    magic, size, _, pixels = data.split(b"\n", 3)
    assert magic == b"P6"
    width, height = (int(v) for v in size.split())
    return width, height, [tuple(pixels[i : i + 3]) for i in range(0, len(pixels), 3)]


def luminance(rgb):
    def channel(c):
        c = c / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def judge(pixels):
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    background = max(counts, key=counts.get)
    inks = [c for c, n in counts.items() if n >= MIN_PIXELS and c != background]
    if not inks:
        return background, None, 1.0
    text = max(inks, key=lambda c: ratio(c, background))
    return background, text, ratio(text, background)


def hexof(rgb):
    return "%02X%02X%02X" % rgb


def main():
    kind, image = sys.argv[1], sys.argv[2]
    if kind == "box":
        # The box's text and its OK button: everything right of the icon.
        width, height, _ = read_ppm(image)
        regions = {"the verdict's text and OK": (width // 4, 0, width - width // 4, height)}
    else:
        regions = BOARD_TEXTS
    failed = False
    for name, rect in regions.items():
        _, _, pixels = read_ppm(image, rect)
        background, text, r = judge(pixels)
        if text is None:
            print("FAIL %s: no text on %s" % (name, hexof(background)))
            failed = True
            continue
        verdict = "ok" if r >= NEEDED else "FAIL"
        failed |= r < NEEDED
        print("%s %s: %s on %s, %.2f:1" % (verdict, name, hexof(text), hexof(background), r))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
