#!/usr/bin/env python3
"""Writes the small sample game of this folder: two scripts, character
pictures with their shadow masks, CG pictures, and a DATA folder.

Everything here is made up for the converter's quick start; it is not the
real game. Run it again to rebuild the files after changing it."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
GAME = os.path.join(HERE, "game")
DATA = os.path.join(HERE, "DATA")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def sjis(text):
    return text.encode("cp932") + b"\0"


def word(n):
    return struct.pack(">H", n)


def triple(n):
    return struct.pack(">I", n)[1:]


# --- scripts -------------------------------------------------------------

def main_script():
    s = bytearray()
    s += b"\x0a" + sjis("第１部　はじまり")            # title
    s += b"\x32" + word(3)                               # music BGM_03
    s += b"\x3e" + b"bg_01.moe\0"                        # background
    s += b"\x3c\x01" + struct.pack(">I", 160305)         # one character: MIA_F03, MIA_B051
    s += b"\xf0" + sjis("みあ：こんにちは。【サンプル】です…")
    s += b"\x34" + word(15)                              # sound effect DoorChime
    s += b"\x16\x00" + word(10) + triple(0)              # variable 10 = 0
    choice_at = len(s)
    s += b"\x28"
    # targets are patched below, once the branches' offsets are known
    s += b"\0\0" + sjis("右へ行く") + b"\0\0" + sjis("左へ行く") + b"\xff"
    right = len(s)
    s += b"\x14\x00" + word(10) + triple(1)              # variable 10 += 1
    s += b"\xf0" + sjis("右に進んだ。")
    s += b"\x01" + word(0)                               # jump: patched to the join point
    right_jump = len(s) - 2
    left = len(s)
    s += b"\xf0" + sjis("左に進んだ。")
    join = len(s)
    s += b"\x1e\x00" + word(10) + triple(1) + word(0) + b"\xff"  # if variable 10 == 1
    branch_target = len(s) - 3
    s += b"\x3d"                                         # background again
    s += b"\x02" + b"end.sio\0"                          # on to the next scenario
    s[branch_target:branch_target + 2] = word(join)
    s[right_jump:right_jump + 2] = word(join)
    s[choice_at + 1:choice_at + 3] = word(right)
    second = choice_at + 3 + len(sjis("右へ行く"))
    s[second:second + 2] = word(left)
    return bytes(s)


def end_script():
    s = bytearray()
    s += b"\x3f"                                         # no background
    s += b"\xf0" + sjis("おしまい。")
    s += b"\x33"
    s += b"\x09"                                         # the ending
    return bytes(s)


# --- pictures ------------------------------------------------------------

def coded_moe(width, height, pixels):
    """Codes every group of four as literal, or as a copy of the row above."""
    palette, index_of = [], {}
    for p in pixels:
        if p not in index_of:
            index_of[p] = len(palette)
            palette.append(p)
    assert len(palette) <= 256
    codes, indices = [], []
    for y in range(height):
        for g in range(width // 4):
            at = y * width + 4 * g
            group = pixels[at:at + 4]
            if y > 0 and group == pixels[at - width:at - width + 4]:
                codes.append(0x44)
            else:
                codes.append(0x00)
                indices += [index_of[p] for p in group]
    groups = width // 4
    flags, deltas, row = bytearray(), bytearray(), [0] * groups
    for i, code in enumerate(codes):
        if i % 8 == 0:
            flags.append(0)
        if row[i % groups] != code:
            flags[-1] |= 0x80 >> (i % 8)
            deltas.append(row[i % groups] ^ code)
            row[i % groups] = code
    header = b"MMD\x1a" + struct.pack("<HHIIII", width, height, len(flags), len(flags) + len(deltas),
                                      len(indices), 0)
    return header + bytes(flags) + bytes(deltas) + bytes(indices) + b"".join(bytes(p) for p in palette)


def run_length(width, height, values, size):
    """Runs of equal values as repeat records, everything else literal."""
    out = bytearray(struct.pack("<HH", width, height))
    i = 0
    while i < len(values):
        run = 1
        while i + run < len(values) and run < 127 and values[i + run] == values[i]:
            run += 1
        if run > 2:
            out.append(run)
            out += bytes(values[i]) if size == 3 else bytes([values[i]])
            i += run
            continue
        literal = []
        while i < len(values) and len(literal) < 127 and not (
                i + 2 < len(values) and values[i] == values[i + 1] == values[i + 2]):
            literal.append(values[i])
            i += 1
        out.append(0x80 + len(literal))
        for v in literal:
            out += bytes(v) if size == 3 else bytes([v])
    out.append(0)
    return bytes(out)


def gradient(width, height, step):
    return [((x * step) % 256 // 16 * 16, (y * step) % 256 // 16 * 16, 128) for y in range(height) for x in range(width)]


def figure(width, height):
    """A round figure on a plain ground, and its opacity."""
    pixels, mask = [], []
    for y in range(height):
        for x in range(width):
            dx, dy = x - width / 2, y - height / 2
            inside = dx * dx + dy * dy < (width / 2.5) ** 2
            pixels.append((200, 120 + y, 240) if inside else (0, 0, 0))
            edge = abs(dx * dx + dy * dy - (width / 2.5) ** 2) < width
            mask.append(8 if inside and edge else 15 if inside else 0)
    return pixels, mask


def main():
    write(os.path.join(GAME, "MES", "MAIN.SIO"), main_script())
    write(os.path.join(GAME, "MES", "END.SIO"), end_script())

    face, face_mask = figure(40, 48)
    write(os.path.join(GAME, "CHAR", "MIA_F03.MOE"), coded_moe(40, 48, face))
    write(os.path.join(GAME, "SHADOW", "MIA_F0S.SHW"), run_length(40, 48, face_mask, 1))
    body, body_mask = figure(48, 64)
    write(os.path.join(GAME, "CHAR", "MIA_B051.MOE"), run_length(48, 64, body, 3))
    write(os.path.join(GAME, "SHADOW", "MIA_B051S.SHW"), run_length(48, 64, body_mask, 1))

    write(os.path.join(GAME, "CG", "BG_01.MOE"), coded_moe(64, 48, gradient(64, 48, 4)))
    tiles = [(255, 255, 255) if (x // 4 + y // 4) % 2 else (0, 255, 0) for y in range(132) for x in range(24)]
    write(os.path.join(GAME, "CG", "CIP_MAP.MOE"), run_length(24, 132, tiles, 3))

    write(os.path.join(DATA, "SAMPLE.DAT"), b"sample data file of the player\n" * 4)


if __name__ == "__main__":
    main()
