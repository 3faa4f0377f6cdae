#!/usr/bin/env python3
"""Writes the seed fonts of fuzz_font_tables into corpus/fuzz_font_tables/: a tiny
TrueType face (an empty glyph, a square, a glyph built from the square) with a sound
character map, and the same face with maps that must be refused. The files are kept
in the repository; run this again only to change them."""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent / "corpus" / "fuzz_font_tables"


def font(tables):
    tags = sorted(tables)
    out = struct.pack(">IHHHH", 0x00010000, len(tags), 0, 0, 0)
    offset = 12 + 16 * len(tags)
    body = b""
    for tag in tags:
        data = tables[tag]
        out += tag + struct.pack(">III", 0, offset, len(data))
        padded = data + b"\0" * (-len(data) % 4)
        body += padded
        offset += len(padded)
    return out + body


def face(cmap):
    square = struct.pack(">hhhhh", 1, 0, 0, 500, 500) + struct.pack(">H", 3) + \
        struct.pack(">H", 0) + bytes([1, 1, 1, 1]) + \
        struct.pack(">hhhh", 0, 500, 0, -500) + struct.pack(">hhhh", 0, 0, 500, 0)
    composite = struct.pack(">hhhhh", -1, 0, 0, 500, 500) + struct.pack(">HHbb", 0, 1, 0, 0)
    glyf = square + b"\0" * (-len(square) % 2) + composite
    loca = struct.pack(">HHHH", 0, 0, (len(square) + 1) // 2, len(glyf) // 2)
    head = struct.pack(">IIIIHH", 0x10000, 0, 0, 0x5F0F3CF5, 0, 1000) + b"\0" * 16 + \
        struct.pack(">hhhhHHhhh", 0, 0, 500, 500, 0, 8, 2, 0, 0)
    hhea = struct.pack(">IhhhHhhhhhhhhhhhH", 0x10000, 800, -200, 0, 600, 0, 0, 500,
                       1, 0, 0, 0, 0, 0, 0, 0, 3)
    maxp = struct.pack(">IH", 0x5000, 3)
    hmtx = struct.pack(">HhHhHh", 600, 0, 600, 0, 600, 0)
    return font({b"head": head, b"hhea": hhea, b"maxp": maxp, b"hmtx": hmtx, b"loca": loca,
                 b"glyf": glyf, b"cmap": cmap})


def cmap(*subtables):
    out = struct.pack(">HH", 0, len(subtables))
    at = 4 + 8 * len(subtables)
    for platform, encoding, body in subtables:
        out += struct.pack(">HHI", platform, encoding, at)
        at += len(body)
    return out + b"".join(body for _, _, body in subtables)


def format4(segments):
    segments = segments + [(0xFFFF, 0xFFFF, 1)]
    n = len(segments)
    out = struct.pack(">HHHHHHH", 4, 16 + 8 * n, 0, 2 * n, 0, 0, 0)
    out += b"".join(struct.pack(">H", last) for _, last, _ in segments) + b"\0\0"
    out += b"".join(struct.pack(">H", first) for first, _, _ in segments)
    out += b"".join(struct.pack(">H", delta & 0xFFFF) for _, _, delta in segments)
    return out + b"\0\0" * n


def format12(groups):
    out = struct.pack(">HHIII", 12, 0, 16 + 12 * len(groups), 0, len(groups))
    return out + b"".join(struct.pack(">III", *g) for g in groups)


SOUND4 = format4([(0x41, 0x42, 1 - 0x41)])
SEEDS = {
    "face": face(cmap((3, 1, SOUND4))),
    "face_full_map": face(cmap((3, 1, SOUND4), (3, 10, format12([(0x41, 0x42, 1),
                                                                   (0x1F600, 0x1F600, 2)])))),
    "overlapping_groups": face(cmap((3, 1, SOUND4),
                                    (3, 10, format12([(0x20, 0x10FFFF, 1)] * 64)))),
    "overlapping_segments": face(cmap((3, 1, format4([(0x41, 0x50, 1 - 0x41),
                                                      (0x45, 0x46, 2 - 0x45)])))),
}

HERE.mkdir(parents=True, exist_ok=True)
for name, data in SEEDS.items():
    (HERE / name).write_bytes(data)
