#!/usr/bin/env python3
"""Writes the small PNG files the picture tests decode, with an encoder independent of ours
(Python's zlib and struct only). Run it here; the files are committed."""
import struct
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, bit_depth, colour_type, rows, extra=()):
    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 on every row
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + b"".join(extra) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


# 2 x 2 straight RGBA: opaque red, half green, transparent blue, quarter white.
rgba = png(2, 2, 8, 6, [bytes([255, 0, 0, 255, 0, 255, 0, 128]), bytes([0, 0, 255, 0, 255, 255, 255, 64])])
write("rgba.png", rgba)
# 3 x 1 palette with a tRNS chunk: opaque yellow, half-transparent cyan, invisible magenta.
palette = chunk(b"PLTE", bytes([255, 255, 0, 0, 255, 255, 255, 0, 255]))
transparency = chunk(b"tRNS", bytes([255, 128, 0]))
write("palette.png", png(3, 1, 8, 3, [bytes([0, 1, 2])], [palette, transparency]))
# 2 x 1 sixteen-bit grey: black and white.
write("grey16.png", png(2, 1, 16, 0, [bytes([0, 0, 255, 255])]))
# 2 x 1 RGB without alpha: dark grey, orange.
write("rgb.png", png(2, 1, 8, 2, [bytes([64, 64, 64, 255, 128, 0])]))
# The RGBA file cut off in its data.
write("truncated.png", rgba[: len(rgba) - 30])
# A header that claims 100000 x 100000 pixels: 40 GB of RGBA that must never be allocated.
header = struct.pack(">IIBBBBB", 100000, 100000, 8, 6, 0, 0, 0)
write("huge-header.png", b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IEND", b""))
