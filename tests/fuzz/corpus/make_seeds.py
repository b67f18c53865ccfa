#!/usr/bin/env python3
"""Writes the hand-made seed inputs of the fuzz targets into the folders beside this script.

Each target gets a few small valid inputs that reach the main paths of its reader; the fuzzer
mutates them from there. Run again after changing a seed; the output is the same every time.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write(folder, name, data):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, name), "wb") as out:
        out.write(data.encode() if isinstance(data, str) else data)


# ---- PNG: each colour type, small and large bit depths, a palette with transparency, interlace


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png(width, height, depth, colour, rows, interlace=0, extra=b""):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


write("png", "rgba8.png", png(2, 2, 8, 6, [bytes([255, 0, 0, 255, 0, 255, 0, 128]),
                                            bytes([0, 0, 255, 0, 9, 9, 9, 255])]))
write("png", "rgb16.png", png(1, 2, 16, 2, [bytes(range(6)), bytes(range(6, 12))]))
write("png", "grey1.png", png(8, 1, 1, 0, [bytes([0b10110010])]))
write("png", "grey_alpha8.png", png(2, 1, 8, 4, [bytes([10, 20, 30, 40])]))
write("png", "palette2_trns.png",
      png(4, 2, 2, 3, [bytes([0b00011011]), bytes([0b11100100])],
          extra=chunk(b"PLTE", bytes([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255])) +
          chunk(b"tRNS", bytes([0, 128]))))
# Adam7: a 3 x 3 picture spreads over several passes.
write("png", "interlaced.png", png(3, 3, 8, 0, [bytes([1, 2, 3])] * 3, interlace=1))
# Headers that claim more than the decoder's budget, or than their few bytes can hold.
write("png", "claims_too_large.png", png(16384, 16384, 8, 6, [bytes(8)] * 2))
write("png", "claims_more_than_its_bytes.png", png(8192, 8192, 8, 6, [bytes(8)] * 2))
# A chunk before the image data that claims 2 GiB in a file of 141 bytes (libpng takes memory for
# such a chunk's stated length before it reads it), for each kind of chunk libpng reads whole.
for kind in (b"tEXt", b"zTXt", b"iTXt", b"sPLT"):
    claim = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 300, 100, 8, 6, 0, 0, 0)) +
             struct.pack(">I", 0x7FFFFFFF) + kind + b"Comment\0")
    write("png", kind.decode().lower() + "_claims_2gib.png", claim.ljust(141, b"\0"))
# Text before the image data, which is left out before libpng reads it: compressed text of 100 KB
# of zeros (once unpacked and kept); gamma, which is read; and a profile of zeros (it states no
# length), which libpng reads and refuses.
write("png", "packed_text_and_profile.png",
      png(2, 1, 8, 2, [bytes(range(6))],
          extra=chunk(b"gAMA", struct.pack(">I", 45455)) +
          chunk(b"zTXt", b"Comment\0\0" + zlib.compress(bytes(100000), 9)) +
          chunk(b"iTXt", b"Comment\0\1\0\0\0" + zlib.compress(bytes(100000), 9)) +
          chunk(b"iCCP", b"Profile\0\0" + zlib.compress(bytes(1000), 9)) +
          chunk(b"tEXt", b"Title\0VORNAK")))


def profile_start(stated):
    """The header of an RGB display profile stating `stated` bytes, and its empty tag table."""
    return (struct.pack(">III", stated, 0, 0x02100000) + b"mntrRGB XYZ " +
            struct.pack(">6H", 2024, 1, 1, 0, 0, 0) + b"acsp" + bytes(24) +
            struct.pack(">I3i", 1, 63190, 65536, 54061) + bytes(48) + struct.pack(">I", 0))


def profile_chunk(stated):
    # The longest name: libpng reads a profile chunk's first 81 bytes, and wants 11 more.
    return chunk(b"iCCP", b"n" * 79 + b"\0\0" + zlib.compress(profile_start(stated), 9))


# 16-bit colours, read as sRGB only through a colour profile: the first is read when it states at
# most 1 MiB (libpng takes memory for that length), later ones and larger claims are left out.
write("png", "rgb16_profile.png",
      png(1, 1, 16, 2, [bytes([128, 0] * 3)], extra=profile_chunk(3024)))
write("png", "rgb16_profile_claims_8mb.png",
      png(1, 1, 16, 2, [bytes([128, 0] * 3)],
          extra=profile_chunk(7999996) + profile_chunk(3024)))

# ---- fonts, from the Atari Small font: the first font of a collection (its tables moved behind
# the collection's header), the font as WOFF, a WOFF claiming far more than it holds, and glyphs
# reaching far beyond their size


def collection(font):
    header = b"ttcf" + struct.pack(">III", 0x00010000, 1, 16)
    tables = struct.unpack(">H", font[4:6])[0]
    moved = bytearray(font)
    for i in range(tables):
        at = 12 + 16 * i + 8
        moved[at:at + 4] = struct.pack(">I", struct.unpack(">I", font[at:at + 4])[0] + len(header))
    return header + bytes(moved)


def tables_of(font):
    """The sfnt font's tables by tag: (checksum, bytes)."""
    count = struct.unpack(">H", font[4:6])[0]
    tables = {}
    for i in range(count):
        tag, checksum, offset, length = struct.unpack(">4sIII", font[12 + 16 * i:28 + 16 * i])
        tables[tag] = (checksum, font[offset:offset + length])
    return tables


def woff(font, extra=()):
    """The font as a WOFF file, each table packed by zlib; `extra` adds (tag, packed bytes,
    unpacked length) tables, which may claim more than they hold."""
    tables = []
    for tag, (checksum, body) in tables_of(font).items():
        packed = zlib.compress(body, 9)
        tables.append((tag, packed if len(packed) < len(body) else body, len(body), checksum))
    tables += [(tag, packed, length, 0) for tag, packed, length in extra]
    tables.sort()
    offset = 44 + 20 * len(tables)
    directory, data, unpacked = b"", b"", 12 + 16 * len(tables)
    for tag, packed, length, checksum in tables:
        directory += struct.pack(">4sIIII", tag, offset + len(data), len(packed), length, checksum)
        data += packed + b"\0" * (-len(packed) % 4)
        unpacked += (length + 3) & ~3
    header = struct.pack(">4s4sIHHIHHIIIII", b"wOFF", font[0:4], 44 + len(directory) + len(data),
                         len(tables), 0, unpacked, 1, 0, 0, 0, 0, 0, 0)
    return header + directory + data


def huge_glyphs(font):
    """A copy of the font in which every glyph with room for it is a triangle reaching 30000 units
    right and up from its origin, with 16 units to the em: 22500 pixels at 12 px."""
    tables = tables_of(font)
    count = struct.unpack(">H", font[4:6])[0]
    where = {}
    for i in range(count):
        tag, _, offset, _ = struct.unpack(">4sIII", font[12 + 16 * i:28 + 16 * i])
        where[tag] = offset
    triangle = (struct.pack(">hhhhh", 1, 0, 0, 30000, 30000) + struct.pack(">HH", 2, 0) +
                bytes([1, 1, 1]) + struct.pack(">hhh", 0, 30000, -30000) + struct.pack(">hhh", 0, 0, 30000))
    out = bytearray(font)
    out[where[b"head"] + 18:where[b"head"] + 20] = struct.pack(">H", 16)
    long_offsets = struct.unpack(">h", tables[b"head"][1][50:52])[0] != 0
    loca = tables[b"loca"][1]
    glyphs = struct.unpack(">H", tables[b"maxp"][1][4:6])[0]

    def start(i):
        return struct.unpack(">I", loca[4 * i:4 * i + 4])[0] if long_offsets else 2 * struct.unpack(">H", loca[2 * i:2 * i + 2])[0]

    for i in range(glyphs):
        if start(i + 1) - start(i) >= len(triangle):
            at = where[b"glyf"] + start(i)
            out[at:at + len(triangle)] = triangle
    return bytes(out)


with open(os.path.join(HERE, "font", "AtariSmall.ttf"), "rb") as atari:
    atari_small = atari.read()
write("font", "AtariSmall.ttc", collection(atari_small))
write("font", "AtariSmall.woff", woff(atari_small))
# A small WOFF file with a table that claims to unpack to nearly 2 GiB (from 2 GiB on, FreeType
# refuses by itself): FreeType takes memory for the whole font before it unpacks anything.
write("font", "claims_2gib.woff", woff(atari_small, [(b"zzzz", zlib.compress(bytes(1000), 9), 0x7FF00000)]))
write("font", "huge_glyphs.ttf", huge_glyphs(atari_small))


def bitmap_font(depth, rows):
    """An sfnt font without outlines: one strike of embedded bitmaps (EBLC, EBDT) at 8 px whose
    one glyph, 'A', is 4 x 2 pixels of `depth` bits, `rows` its bytes (each row whole bytes)."""
    ebdt = struct.pack(">I5B", 0x00020000, 2, 4, 0, 2, 4) + rows
    line_metrics = bytes([2, 0, 4, 1, 0, 0, 0, 0, 2, 0, 0, 0])
    eblc = (struct.pack(">6I", 0x00020000, 1, 56, 24, 1, 0) + line_metrics * 2 +
            struct.pack(">HH4B", 1, 1, 8, 8, depth, 1) + struct.pack(">HHI", 1, 1, 8) +
            struct.pack(">HHIII", 1, 1, 4, 0, 5 + len(rows)))
    cmap = struct.pack(">HHHHIHHHHHH", 0, 1, 3, 1, 12, 6, 12, 0, 65, 1, 1)
    head = (struct.pack(">4IHH", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, 1024) + bytes(16) +
            struct.pack(">9H", 0, 0, 4, 2, 0, 8, 2, 0, 0))
    hhea = struct.pack(">I16H", 0x00010000, 2, 0, 0, 4, 0, 0, 4, 1, 0, 0, 0, 0, 0, 0, 0, 2)
    hmtx = struct.pack(">4H", 4, 0, 4, 0)
    maxp = struct.pack(">IH", 0x00005000, 2)
    tables = [(b"EBDT", ebdt), (b"EBLC", eblc), (b"cmap", cmap), (b"head", head), (b"hhea", hhea),
              (b"hmtx", hmtx), (b"maxp", maxp)]
    directory = struct.pack(">IHHHH", 0x00010000, len(tables), 64, 2, 16 * len(tables) - 64)
    data = b""
    for tag, body in tables:
        directory += tag + struct.pack(">III", 0, 12 + 16 * len(tables) + len(data), len(body))
        data += body + bytes(-len(body) % 4)
    return directory + data


# Bitmap glyphs come from FreeType as stored, here 2 bits a pixel, and are spread to a byte.
write("font", "two_bit_bitmap.ttf", bitmap_font(2, bytes([0xC9, 0x1B])))

# ---- WAV: 8-bit mono, 16-bit stereo with tags, 24-bit, float, the extensible header


def riff(fmt_body, frames, extra=b""):
    fmt = b"fmt " + struct.pack("<I", len(fmt_body)) + fmt_body
    data = b"data" + struct.pack("<I", len(frames)) + frames + (b"\x00" if len(frames) % 2 else b"")
    body = b"WAVE" + fmt + extra + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def fmt(tag, channels, rate, bits):
    align = channels * bits // 8
    return struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits)


tags = b"LIST" + struct.pack("<I", 4 + 8 + 6) + b"INFO" + b"INAM" + struct.pack("<I", 6) + b"Seed\x00\x00"
write("wav", "u8_mono.wav", riff(fmt(1, 1, 8000, 8), bytes([128, 200, 50, 128, 255, 0])))
write("wav", "s16_stereo_tags.wav",
      riff(fmt(1, 2, 22050, 16), struct.pack("<8h", 0, 0, 1000, -1000, 32767, -32768, 5, 6), tags))
write("wav", "s24_mono.wav", riff(fmt(1, 1, 44100, 24), bytes([0, 0, 0x40, 0xFF, 0xFF, 0xBF, 1, 2, 3])))
write("wav", "f32_stereo.wav", riff(fmt(3, 2, 48000, 32), struct.pack("<4f", 0.5, -0.5, 1.0, -1.0)))
extensible = fmt(0xFFFE, 2, 44100, 16) + struct.pack("<HHI", 22, 16, 3) + \
    bytes.fromhex("0100000000001000800000aa00389b71")
write("wav", "extensible.wav", riff(extensible, struct.pack("<4h", 1, 2, 3, 4)))
# The lowest rate played, from a writer that left both sizes unknown (0xFFFFFFFF); a chunk id
# with a NUL in it, whose size claims more than the file holds.
unknown = riff(fmt(1, 1, 1000, 8), bytes([128, 255, 0, 128]))
write("wav", "unknown_sizes_1000hz.wav",
      unknown[:4] + b"\xff" * 4 + unknown[8:40] + b"\xff" * 4 + unknown[44:])
write("wav", "nul_chunk_id.wav",
      riff(fmt(1, 1, 8000, 8), bytes([128, 200])) + b"ju\x00k" + struct.pack("<I", 1000))
# Many empty chunks before the format, and many empty entries before the title in the
# LIST/INFO chunk (small versions of files whose chunk walk once took a seek and a read each).
empty_chunks = b"WAVE" + (b"junk" + bytes(4)) * 128 + riff(fmt(1, 1, 8000, 8), bytes([128, 200]))[12:]
write("wav", "many_empty_chunks.wav", b"RIFF" + struct.pack("<I", len(empty_chunks)) + empty_chunks)
info = b"INFO" + (b"INAM" + bytes(4)) * 128 + tags[12:]
write("wav", "many_empty_info_entries.wav",
      riff(fmt(1, 1, 8000, 8), bytes([128, 200]), b"LIST" + struct.pack("<I", len(info)) + info))

# ---- the headless input script

write("input_script", "every_kind.txt",
      "# a comment\n0 mousemove 340 256\n3 mousedown left\n4 mouseup 0\n9 keydown 70\n"
      "10 keyup 70 102\n12 wheel -3\n20 focusout\n30 focusin\n\n5 MouseDown right\n")
write("input_script", "mistakes.txt", "x mousemove 1 2\n7 jump\n8 mousedown 3\n9 wheel\n-1 focusin\n1e3 keyup 1\n")
# Words to quote with control bytes, a NUL and broken UTF-8 in them, a long one, and more bad
# lines than are told one by one.
write("input_script", "unprintable.txt",
      b"5 ju\x00mp\n6 wheel \x1b[2J\n7 keydown \xff\xfe\n8 " + b"w" * 200 + b"\n" +
      b"x\n" * 12 + b"9 mousedown\n9 mouseup\n")

# ---- the serializer's text, and the asset manifest written in it


class SerializerText:
    """Writes values as the program's serializer does: a string written before is "R" and its
    number. Handles None, str, int, lists and dicts, which is all the seeds need."""

    def __init__(self):
        self.strings = {}

    def string(self, text):
        if text in self.strings:
            return "R%d" % self.strings[text]
        self.strings[text] = len(self.strings)
        encoded = "".join(c if c.isalnum() or c in "-_." else "%%%02X" % ord(c) for c in text)
        return "y%d:%s" % (len(encoded), encoded)

    def value(self, value):
        if value is None:
            return "n"
        if isinstance(value, str):
            return self.string(value)
        if isinstance(value, int):
            return "i%d" % value if value else "z"
        if isinstance(value, list):
            return "a" + "".join(self.value(item) for item in value) + "h"
        return "o" + "".join(self.string(k) + self.value(v) for k, v in value.items()) + "g"


def serialized(value):
    return SerializerText().value(value)


def records(count, id_of, path_of, kind_of):
    return [{"id": id_of(i), "path": path_of(i), "type": kind_of(i)} for i in range(count)]


# One string referenced many times: 256 kB read from 2 kB. (Text past the reader's bound on
# repeated strings, 16 MiB, is at least 12 kB long and costs that much each time it is read: the
# tests try that bound, the fuzzer stays with inputs of a few kilobytes.)
write("text_unserializer", "string_referenced_many_times.txt", serialized(["s" * 256] * 1001))
# An object of 2,000 distinct names and a map of 2,000 NaN keys (which equal no key, not even
# themselves): many keys, each of which must cost no search of those before it. (The budget of
# values, a million in one text, is tried by the tests.)
write("text_unserializer", "object_of_many_names.txt",
      serialized({"n%d" % i: None for i in range(2000)}))
write("text_unserializer", "map_of_nan_keys.txt", "M" + "kn" * 2000 + "h")

write("manifest", "records.txt", serialized(
    [{"id": "assets/ship.png", "path": "assets/ship.png", "type": "IMAGE"},
     {"type": "MUSIC", "path": "assets/menu.wav", "id": "menu"},
     {"id": "assets/sounds/beep.ogg", "path": "assets/other.ogg", "type": "SOUND"},
     {"id": "note", "path": "assets/note.txt", "type": "TEXT"}]))
# Records that are skipped: no record, a field missing, an unknown type, a control byte.
write("manifest", "bad_records.txt", serialized(
    [12, {"id": "noPath", "type": "IMAGE"}, {"id": "x", "path": "p", "type": "PICTURE"},
     {"id": "y", "path": "p", "type": "PIC\x1bTURE"}, None, "text"]))
# More skipped records than are named one by one.
write("manifest", "many_records_of_no_kind.txt", serialized(
    records(200, lambda i: "id%d" % i, lambda i: "assets/a.png", lambda i: "NOPE")))
# Many records sharing one long path by reference.
write("manifest", "path_referenced_many_times.txt", serialized(
    records(150, lambda i: "id%d" % i, lambda i: "assets/" + "p" * 256, lambda i: "IMAGE")))

# ---- HTML text

write("html_text", "formats.html",
      "a<font size='20' color='#FF0000' face=\"Other\">b<b>c</b></font><i>d</i><u>e</u>"
      "<a href='x' target='_blank'>link</a>")
write("html_text", "paragraphs.html",
      "<p align='center'>one</p><p align=\"right\">two<br>three</p>"
      "<textformat leftmargin='2' rightmargin='3' indent='4' blockindent='5' leading='6'>t</textformat>")
write("html_text", "entities.html", "&#62; &#x41; &lt;&amp;&gt;&quot;&apos;&nbsp;&unknown; <!-- c --> a < b <b")
write("html_text", "relative.html", "<font size='+2'>up</font><font size='-30'>down</font><FONT COLOR='#0f0'>x</FONT>")

# ---- the XML atlas descriptions: plain, trimmed and rotated frames, a frame without a name

write("atlas_sparrow", "trimmed.xml",
      '<?xml version="1.0" encoding="UTF-8"?>\n<TextureAtlas imagePath="sheet.png">\n'
      '<SubTexture name="run0" x="0" y="0" width="16" height="16"/>\n'
      '<SubTexture name="run1" x="16.5" y="0" width="8" height="8" frameX="-2" frameY="-3" '
      'frameWidth="12" frameHeight="14"/>\n</TextureAtlas>\n')
write("atlas_texture_packer_xml", "rotated.xml",
      '<?xml version="1.0" encoding="UTF-8"?>\n<TextureAtlas imagePath="sheet.png" width="64" height="64">\n'
      '<sprite n="a" x="0" y="0" w="16" h="16"/>\n<sprite n="b" x="16" y="16" w="8" h="4" r="y"/>\n'
      '<sprite x="1" y="2" w="3" h="4"/>\n</TextureAtlas>\n')

# ---- the command line (arguments separated by NUL bytes)

write("command_line", "headless.bin", "--headless\0--frames\0" "60\0--screenshot\0shot.png\0--input=in.txt\0-livereload")
write("command_line", "bad_values.bin", "--frames=many\0--screenshot\0--input")
