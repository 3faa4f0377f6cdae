#!/usr/bin/env python3
"""Writes the seed files of the fuzz targets into corpus/<target>/: small damaged,
hostile and unusual data files, each the smallest that shows one way a file can go
wrong. The files are kept in the repository; run this again only to change them.
corpus/fuzz_progress_store/ holds a small progress store written by Versetta itself
and compacted (page size 512, no WAL); this script does not make it."""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent


def table(fields, records, version=3, count=None, tail=b""):
    """A table file: fields are (name, type code); records hold bytes or None."""
    out = struct.pack("<HH", version, len(fields))
    for name, code in fields:
        out += struct.pack("<H", len(name)) + name.encode() + struct.pack("<HH", code, 0)
        if version >= 3:
            out += struct.pack("<i", 0)
    if version >= 1:
        out += struct.pack("<H", 0)
    out += struct.pack("<i", len(records) if count is None else count)
    for record in records:
        for value in record:
            value = value or b""
            out += struct.pack("<I" if version >= 2 else "<H", len(value)) + value
    return out + tail


TEXTS = [("title", 16), ("text", 16)]
TWO = [(b"one", b"body of one"), (b"two", b"body of two")]
SETTINGS = [(n, 5 if n in ("bold", "italic", "linenumbers", "showline", "showonclick",
                            "uniform", "toolbar", "hints") else 3)
            for n in ("left top width height fontsize maximized item bold italic linenumbers "
                      "showline showonclick fontcolor backgroundcolor backgroundimageindex "
                      "currentlabel uniform trackposition trackmax toolbar hints").split()]


def settings_record():
    values = []
    for _, code in SETTINGS:
        values.append(struct.pack("<i", 1) if code == 3 else struct.pack("<H", 1))
    return values


good = table(TEXTS, TWO)
shorter = bytearray(good)
shorter[-15] = 6  # the last text's length, 5 bytes short

tables = {
    "texts_count_zero.dat": table(TEXTS, TWO, count=0),
    "texts_count_negative.dat": table(TEXTS, TWO, count=-1),
    "texts_count_one_of_two.dat": table(TEXTS, TWO, count=1),
    "texts_last_length_shorter.dat": bytes(shorter),
    "texts_byte_after_end.dat": good + b"\0",
    "texts_cut_inside_text.dat": good[:-3],
    "texts_cut_inside_header.dat": good[:20],
    "texts_huge_count.dat": table(TEXTS, [], count=0x7FFFFFFF),
    "texts_nulls_version0.dat": table([("n", 3)], [(None,)] * 64, version=0),
    "texts_memo_as_integer.dat": table([("title", 3), ("text", 16)], [(b"\1\0\0\0", b"x")]),
    "settings_with_tail.dat": table(SETTINGS, [settings_record()], tail=b"\0\0\0"),
    "settings_no_record.dat": table(SETTINGS, []),
    "xml.dat": b'<?xml version="1.0"?><DATAPACKET/>',
}


def container(files, magic=b"SFP1"):
    """An "SFP1" container; files are (name bytes, [block bodies], stated size)."""
    out = magic + struct.pack("<i", len(files))
    for name, blocks, size in files:
        body = b"".join(struct.pack("<H", len(b)) + b for b in blocks)
        out += struct.pack("<i", len(name)) + name + struct.pack("<ii", 4 + len(body), size) + body
    return out


def marker_block(data):
    """A marker-mode block body; runs of 4 or more use marker 0x01."""
    assert 1 not in data
    out = struct.pack("<H", 1)
    i = 0
    while i < len(data):
        j = i
        while j < len(data) and data[j] == data[i]:
            j += 1
        if j - i >= 4:
            count = j - i - 1
            out += bytes([1, data[i]]) + (bytes([count]) if count < 256 else b"\0" + struct.pack("<H", count))
            i = j
        else:
            out += bytes([data[i]])
            i += 1
    return out


zeros = marker_block(bytes(65533))
containers = {
    "store_plain.sfp": container([(b"texts.dat", [marker_block(b"hello\0\0\0\0\0\0world")], 16)]),
    "store_name_with_nul.sfp": container([(b"texts.dat\0.txt", [marker_block(b"x")], 1)]),
    "store_name_dotdot.sfp": container([(b"..", [marker_block(b"x")], 1)]),
    "store_name_escape.sfp": container([(b"\x1b[2J", [marker_block(b"x")], 1)]),
    "store_twice.sfp": container([(b"a", [marker_block(b"1")], 1), (b"a", [marker_block(b"2")], 1)]),
    "store_small_bomb.sfp": container([(b"bomb", [zeros] * 16, 16 * 65533)]),
    "store_block_past_chunk.sfp": container(
        [(b"big", [struct.pack("<H", 1) + b"\1\0\0" + struct.pack("<H", 65535)], 65536)]),
    "store_size_understated.sfp": container([(b"a", [marker_block(b"abcdef")], 3)]),
    "store_older_variant.sfp": struct.pack("<ii", 1, 0) + struct.pack("<i", 1) + b"a" +
                               struct.pack("<i", 3) + b"xyz",
    "store_negative_count.sfp": b"SFP1" + struct.pack("<i", -1),
}

for target, files in (("fuzz_table_file", tables), ("fuzz_data_files", tables),
                      ("fuzz_file_store", containers)):
    folder = HERE / "corpus" / target
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in files.items():
        (folder / name).write_bytes(data)
