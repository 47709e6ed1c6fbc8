#!/usr/bin/env python3
"""Writes made-up game folders for the converter.

Without options it rewrites the small sample game of this folder: two
scripts, character pictures with their shadow masks, CG pictures, and a
DATA folder. With --full-size it writes a synthetic game of the real
game's size into a folder of its own, the same bytes for the same seed:

    make_sample_game.py --full-size --out build/bench-game [--seed N] [--jobs N]

which holds OUT/game (MES, CHAR, SHADOW, CG) and OUT/DATA, like this folder.

Everything here is made up; none of it is the real game. Pictures are
painted from palette ramps, shapes and figures with some grain, so that they
compress about like drawn art, and are stored in both picture layouts: the
coded one (palette, per-row codes, copies from above and from the left) and
the run-length one. Python's standard library only; the painting works on
whole rows of bytes so that the full-size game takes seconds, not hours."""

import argparse
import hashlib
import math
import multiprocessing
import os
import random
import re
import shutil
import struct
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# Written last into a full-size folder: the seed and the generator's digest,
# so a caller can tell a complete folder of the same seed from anything else.
STAMP_NAME = "GENERATED.txt"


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


# --- the small sample's scripts ---------------------------------------------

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


# --- byte-row arithmetic ------------------------------------------------------
# Rows are bytes of palette indices. Element-wise operations go through big
# integers or translate tables, so that no Python loop runs per pixel.

def _table(f):
    return bytes(f(i) & 0xFF for i in range(256))


EQUAL_ONE = _table(lambda i: 1 if i == 0 else 0)     # xor byte -> 1 where equal
BOTH_ONE = _table(lambda i: 1 if i == 2 else 0)      # sum of two flags -> 1 where both
TIMES_TWO = _table(lambda i: 2 * i)
STATE_NIBBLE = _table(lambda i: (0, 1, 4, 4)[i] if i < 4 else 0)  # above wins over left
HIGH_NIBBLE = _table(lambda i: i << 4)
COPIED_FILL = _table(lambda i: 0 if i == 0 else 0xFF)  # literal half-groups keep their indices
NONZERO_BIT = _table(lambda i: ord("0") if i == 0 else ord("1"))
UNUSED_INDEX = b"\xff"  # never a palette index: marks what the coded layout copies


def add_bytes(a, b):
    """Element-wise a + b; every sum must stay below 256."""
    return (int.from_bytes(a, "big") + int.from_bytes(b, "big")).to_bytes(len(a), "big")


def xor_bytes(a, b):
    return (int.from_bytes(a, "big") ^ int.from_bytes(b, "big")).to_bytes(len(a), "big")


def or_bytes(a, b):
    return (int.from_bytes(a, "big") | int.from_bytes(b, "big")).to_bytes(len(a), "big")


def doubled(b):
    """Every byte twice: b"ab" -> b"aabb"."""
    out = bytearray(2 * len(b))
    out[0::2] = b
    out[1::2] = b
    return bytes(out)


def bits_to_bytes(bit_text):
    """b"0110..." -> packed bytes, first bit in the high bit, zero-padded."""
    pad = (-len(bit_text)) % 8
    bit_text += b"0" * pad
    if not bit_text:
        return b""
    return int(bit_text, 2).to_bytes(len(bit_text) // 8, "big")


# --- the two picture layouts and the mask layout ------------------------------

def coded_moe(width, rows, palette):
    """The coded layout from rows of indices: each half-group of two pixels is
    copied from the row above, else from two pixels left, else stored as
    palette indices. The per-group codes are stored as changes per column."""
    assert width % 4 == 0 and len(palette) <= 255
    height = len(rows)
    groups = width // 4
    codes = bytearray()
    indices = bytearray()
    no_copy = bytes(width // 2)
    copy_above_row = b"\x44" * groups
    previous = None
    for row in rows:
        row = bytes(row)
        if row == previous:
            codes += copy_above_row
            continue
        if previous is None:
            above = no_copy  # nothing above the first row
        else:
            equal = xor_bytes(row, previous).translate(EQUAL_ONE)
            above = add_bytes(equal[0::2], equal[1::2]).translate(BOTH_ONE)
        equal = b"\0\0" + xor_bytes(row[2:], row[:-2]).translate(EQUAL_ONE)
        left = add_bytes(equal[0::2], equal[1::2]).translate(BOTH_ONE)
        left = b"\0" + left[1:]  # the first half-group of a row has nothing left of it
        nibbles = add_bytes(above.translate(TIMES_TWO), left).translate(STATE_NIBBLE)
        codes += add_bytes(nibbles[0::2].translate(HIGH_NIBBLE), nibbles[1::2])
        copied = doubled(nibbles.translate(COPIED_FILL))
        indices += or_bytes(row, copied).translate(None, UNUSED_INDEX)
        previous = row
    changes = xor_bytes(bytes(codes), bytes(groups) + bytes(codes[:-groups]))
    flags = bits_to_bytes(changes.translate(NONZERO_BIT))
    deltas = changes.translate(None, b"\0")
    header = b"MMD\x1a" + struct.pack("<HHIIII", width, height, len(flags), len(flags) + len(deltas),
                                      len(indices), 0)
    return header + flags + deltas + bytes(indices) + b"".join(palette)


RUN = re.compile(rb"(.)\1{2,}", re.DOTALL)


def run_length_records(keys, values, size):
    """Records of `values` (`size` bytes each, one key byte per value): runs
    of three or more equal keys repeat one value, the rest is copied."""
    out = bytearray()

    def literal(start, end):
        while start < end:
            n = min(127, end - start)
            out.append(0x80 + n)
            out.extend(values[start * size:(start + n) * size])
            start += n

    position = 0
    for match in RUN.finditer(keys):
        start, end = match.span()
        literal(position, start)
        value = values[start * size:(start + 1) * size]
        while start < end:
            n = min(127, end - start)
            out.append(n)
            out.extend(value)
            start += n
        position = end
    literal(position, len(keys))
    out.append(0)
    return out


def run_length_moe(width, rows, palette):
    keys = b"".join(bytes(r) for r in rows)
    channels = [keys.translate(bytes(palette[i][c] if i < len(palette) else 0 for i in range(256)))
                for c in range(3)]
    values = bytearray(3 * len(keys))
    for c in range(3):
        values[c::3] = channels[c]
    return struct.pack("<HH", width, len(rows)) + run_length_records(keys, values, 3)


def shadow_mask(width, rows):
    keys = b"".join(bytes(r) for r in rows)
    return struct.pack("<HH", width, len(rows)) + run_length_records(keys, keys, 1)


# --- palettes and painting ----------------------------------------------------

KEY_RGB = (0, 255, 0)
# How grainy the full-size pictures are: chosen so that their entries
# compress about as well as the real game's drawn art does.
JITTER_AMOUNT = 24
GRAIN_AMOUNTS = (10, 12, 14)


class Ramp:
    def __init__(self, base, count):
        self.base = base
        self.count = count

    def index(self, shade):
        return self.base + max(0, min(self.count - 1, int(shade)))


# Neighbouring entries of a ramp step aside in hue by these, times the
# palette's jitter: grain then varies colour as well as lightness, as the
# brush and paper texture of drawn art does.
JITTER = ((0, 0, 0), (1, -1, 1), (-1, 1, 0), (1, 0, -1), (-1, 0, 1), (0, -1, -1))


class Palette:
    """Up to 255 colours (index 255 stays free), stored as BGR."""

    def __init__(self, jitter=0):
        self.colours = []
        self.jitter = jitter

    def ramp(self, stops, count):
        base = len(self.colours)
        for i in range(count):
            t = i / (count - 1) * (len(stops) - 1)
            k = min(int(t), len(stops) - 2)
            f = t - k
            aside = JITTER[i % len(JITTER)]
            rgb = [max(0, min(255, round(stops[k][c] + (stops[k + 1][c] - stops[k][c]) * f + aside[c] * self.jitter)))
                   for c in range(3)]
            if tuple(rgb) == KEY_RGB:
                rgb[1] = 254  # only the key itself is transparent
            self.colours.append(bytes((rgb[2], rgb[1], rgb[0])))
        assert len(self.colours) <= 255
        return Ramp(base, count)

    def solid(self, rgb):
        self.colours.append(bytes((rgb[2], rgb[1], rgb[0])))
        assert len(self.colours) <= 255
        return len(self.colours) - 1


class Grain:
    """Slices of a long random buffer, scaled to small index offsets."""
    LENGTH = 1 << 20

    def __init__(self, seed):
        source = random.Random("grain:%d" % seed).randbytes(self.LENGTH)
        self.by_amount = {a: source.translate(_table(lambda i, a=a: i % a)) for a in range(2, 17)}

    def row(self, amount, width, rng):
        start = rng.randrange(self.LENGTH - width)
        return self.by_amount[amount][start:start + width]


_gradients = {}


def gradient(width, first, last):
    key = (width, first, last)
    g = _gradients.get(key)
    if g is None:
        if width == 1:
            g = bytes([first])
        else:
            g = bytes(first + ((last - first) * i + (width - 1) // 2) // (width - 1) for i in range(width))
        if len(_gradients) > 50000:
            _gradients.clear()
        _gradients[key] = g
    return g


class Canvas:
    def __init__(self, width, height, fill, grain, rng):
        self.width = width
        self.height = height
        self.rows = [bytearray([fill]) * width for _ in range(height)]
        self.grain = grain
        self.rng = rng

    def span(self, y, x0, x1, ramp, shade0, shade1, grain=0):
        """Shades of `ramp` from shade0 at x0 to shade1 at x1, with grain."""
        x0, x1 = max(0, int(x0)), min(self.width, int(x1))
        if y < 0 or y >= self.height or x1 <= x0:
            return
        grain = min(grain, ramp.count // 3)  # a short ramp is a small detail: keep it legible
        top = ramp.count - max(grain, 1)
        a = ramp.base + max(0, min(top, int(shade0)))
        b = ramp.base + max(0, min(top, int(shade1)))
        row = gradient(x1 - x0, a, b)
        if grain > 1:
            row = add_bytes(row, self.grain.row(grain, x1 - x0, self.rng))
        self.rows[y][x0:x1] = row

    def fill(self, y, x0, x1, index):
        x0, x1 = max(0, int(x0)), min(self.width, int(x1))
        if 0 <= y < self.height and x1 > x0:
            self.rows[y][x0:x1] = bytes([index]) * (x1 - x0)


# Shapes give, row by row, (y, x0, x1, v) with v from -1 (top) to 1 (bottom).

def ellipse(cx, cy, rx, ry, y_from=None, y_to=None):
    top, bottom = int(cy - ry), int(cy + ry) + 1
    if y_from is not None:
        top = max(top, int(y_from))
    if y_to is not None:
        bottom = min(bottom, int(y_to))
    for y in range(top, bottom):
        v = (y + 0.5 - cy) / ry
        if abs(v) < 1:
            half = rx * math.sqrt(1 - v * v)
            yield y, cx - half, cx + half, v


def trapezoid(y0, y1, cx0, half0, cx1, half1):
    """From a span centred at cx0 at row y0 to one centred at cx1 at y1."""
    y0, y1 = int(y0), int(y1)
    for y in range(y0, y1):
        t = (y - y0) / max(1, y1 - y0)
        cx = cx0 + (cx1 - cx0) * t
        half = half0 + (half1 - half0) * t
        yield y, cx - half, cx + half, 2 * t - 1


def paint(canvas, shape, ramp, light, grain, slope=0.5, silhouette=None):
    """Lit from the upper left: lighter at the left and the top."""
    n = ramp.count
    for y, x0, x1, v in shape:
        shade = light * n - v * n * 0.12
        width = x1 - x0
        canvas.span(y, x0, x1, ramp, shade + width * slope * 0.02, shade - width * slope * 0.04, grain)
        if silhouette is not None and 0 <= y < len(silhouette):
            silhouette[y].append((max(0, int(x0)), min(canvas.width, int(x1))))


class Look:
    """A character's colours and build; the same for every picture of one."""

    def __init__(self, palette, rng, levels=1.0):
        hair = rng.choice([(60, 40, 30), (120, 70, 40), (30, 30, 50), (200, 160, 90), (150, 60, 70),
                           (90, 60, 120), (40, 80, 110), (170, 170, 180)])
        skin = rng.choice([(255, 224, 200), (245, 210, 180), (240, 200, 170)])
        cloth = rng.choice([(40, 60, 140), (150, 30, 40), (240, 240, 235), (60, 110, 70), (90, 60, 50),
                            (200, 140, 170), (50, 50, 60)])
        cloth2 = rng.choice([(230, 230, 220), (200, 40, 60), (30, 40, 80), (250, 200, 60)])
        eye = rng.choice([(60, 40, 30), (40, 80, 140), (90, 50, 110), (40, 110, 70)])
        self.hair = palette.ramp([dark(hair, 0.35), hair, light(hair, 0.5)], round(24 * levels))
        self.skin = palette.ramp([dark(skin, 0.7), skin, light(skin, 0.4)], round(24 * levels))
        self.cloth = palette.ramp([dark(cloth, 0.3), cloth, light(cloth, 0.45)], round(28 * levels))
        self.cloth2 = palette.ramp([dark(cloth2, 0.4), cloth2, light(cloth2, 0.5)], round(16 * levels))
        self.eye = palette.ramp([dark(eye, 0.3), eye, light(eye, 0.6)], round(12 * levels))
        self.cheek = palette.ramp([skin, (245, 160, 160)], 6)
        self.ink = palette.solid((40, 28, 30))
        self.white = palette.solid((250, 250, 250))
        self.long_hair = rng.random() < 0.7
        self.slim = rng.uniform(1.0, 1.25)


def dark(rgb, f):
    return tuple(round(c * f) for c in rgb)


def light(rgb, f):
    return tuple(round(c + (255 - c) * f) for c in rgb)


def figure(canvas, look, cx, top, size, pose, expression, grain, silhouette=None):
    """A standing figure `size` rows tall from the top of the head, of which
    the canvas shows what fits; `pose` moves the arms and the head, and
    `expression` only changes what lies inside the outline."""
    s = size
    hr_y, hr_x = 0.075 * s, 0.062 * s * look.slim
    head_cx = cx + pose["tilt"] * s * 0.01
    head_cy = top + hr_y
    shoulder_y, waist_y, hem_y = top + 0.17 * s, top + 0.43 * s, top + 0.62 * s
    shoulder, waist = 0.105 * s * look.slim, 0.07 * s * look.slim
    g = grain

    hair_bottom = top + (0.36 * s if look.long_hair else 0.16 * s)
    paint(canvas, ellipse(head_cx, head_cy + 0.1 * hr_y, hr_x * 1.25, hr_y * 1.18), look.hair, 0.55, g,
          silhouette=silhouette)
    if look.long_hair:
        paint(canvas, trapezoid(head_cy, hair_bottom, head_cx, hr_x * 1.22, cx, hr_x * 2.4), look.hair, 0.45, g,
              silhouette=silhouette)
    arm = 0.038 * s
    for side in (-1, 1):
        swing = pose["arms"][0 if side < 0 else 1] * s
        ax = cx + side * (shoulder - arm * 0.6)
        paint(canvas, trapezoid(shoulder_y + arm, waist_y + 0.05 * s, ax, arm, ax + side * swing, arm * 0.8),
              look.cloth, 0.5 if side < 0 else 0.35, g, silhouette=silhouette)
        hand_cy = waist_y + 0.05 * s + arm * 0.6
        paint(canvas, ellipse(ax + side * swing, hand_cy, arm * 0.9, arm), look.skin, 0.6, g, silhouette=silhouette)
    paint(canvas, trapezoid(head_cy + hr_y * 0.7, shoulder_y + arm, cx, 0.022 * s, cx, 0.026 * s), look.skin, 0.45,
          g, silhouette=silhouette)
    paint(canvas, trapezoid(shoulder_y, waist_y, cx, shoulder, cx, waist), look.cloth, 0.6, g,
          silhouette=silhouette)
    # a collar and a ribbon in the second cloth colour
    paint(canvas, trapezoid(shoulder_y, shoulder_y + 0.05 * s, cx, shoulder * 0.45, cx, 0.01 * s), look.cloth2,
          0.7, g)
    paint(canvas, ellipse(cx, shoulder_y + 0.05 * s, 0.025 * s, 0.015 * s), look.cloth2, 0.5, g)
    paint(canvas, trapezoid(waist_y, hem_y, cx, waist, cx, waist * 2.1), look.cloth, 0.5, g, slope=0.8,
          silhouette=silhouette)
    for side in (-1, 1):
        lx = cx + side * 0.04 * s
        paint(canvas, trapezoid(hem_y, top + 0.95 * s, lx, 0.026 * s, lx, 0.02 * s), look.skin, 0.5, g,
              silhouette=silhouette)
        paint(canvas, ellipse(lx + side * 0.01 * s, top + 0.97 * s, 0.035 * s, 0.025 * s), look.cloth2, 0.3, g,
              silhouette=silhouette)

    paint(canvas, ellipse(head_cx, head_cy, hr_x, hr_y), look.skin, 0.62, g, slope=0.3)
    # bangs over the forehead
    paint(canvas, ellipse(head_cx, head_cy - 0.15 * hr_y, hr_x * 1.05, hr_y * 0.95, y_to=head_cy - 0.3 * hr_y),
          look.hair, 0.6, g)
    eye_y = head_cy + 0.12 * hr_y
    eye_open = expression["eyes"]
    for side in (-1, 1):
        ex = head_cx + side * 0.4 * hr_x
        paint(canvas, ellipse(ex, eye_y, 0.2 * hr_x, 0.26 * hr_y * eye_open + 0.02 * hr_y), look.eye, 0.5, 0)
        if eye_open > 0.4:
            for y, x0, x1, _ in ellipse(ex - 0.06 * hr_x, eye_y - 0.1 * hr_y, 0.05 * hr_x, 0.06 * hr_y):
                canvas.fill(y, x0, x1, look.white)
        for y, x0, x1, _ in ellipse(ex, eye_y - 0.26 * hr_y * eye_open - 0.06 * hr_y, 0.24 * hr_x, 0.03 * hr_y):
            canvas.fill(y, x0, x1, look.ink)
        paint(canvas, ellipse(ex + side * 0.1 * hr_x, eye_y + 0.38 * hr_y, 0.14 * hr_x, 0.06 * hr_y), look.cheek,
              0.2, 0)
    mouth = expression["mouth"]
    for y, x0, x1, _ in ellipse(head_cx, head_cy + 0.55 * hr_y, 0.12 * hr_x * mouth + 0.04 * hr_x,
                                0.03 * hr_y + 0.08 * hr_y * expression["open"]):
        canvas.fill(y, x0, x1, look.ink)


def random_pose(rng):
    return {"tilt": rng.uniform(-2, 2), "arms": (rng.uniform(0.0, 0.1), rng.uniform(0.0, 0.1))}


def random_expression(rng):
    return {"eyes": rng.choice([1.0, 1.0, 0.8, 0.5, 0.1]), "mouth": rng.uniform(0.3, 1.6),
            "open": rng.choice([0, 0, 0.5, 1.0])}


EDGE_IN = bytes([2, 5, 8, 11, 13])  # mask values across a soft edge, outside to inside


def mask_rows(width, silhouette):
    """Opacity 15 inside the outline, fading over a few pixels at its edges."""
    rows = []
    opaque = b"\x0f" * width
    for spans in silhouette:
        row = bytearray(width)
        merged = []
        for x0, x1 in sorted(spans):
            if x1 <= x0:
                continue
            if merged and x0 <= merged[-1][1]:
                merged[-1][1] = max(merged[-1][1], x1)
            else:
                merged.append([x0, x1])
        for x0, x1 in merged:
            row[x0:x1] = opaque[:x1 - x0]
            n = min(len(EDGE_IN), (x1 - x0) // 2)
            row[x0:x0 + n] = EDGE_IN[:n]
            row[x1 - n:x1] = EDGE_IN[:n][::-1]
        rows.append(row)
    return rows


# --- scenes for CG pictures -------------------------------------------------

def sky(canvas, palette, horizon, night, grain):
    if night:
        ramp = palette.ramp([(10, 12, 40), (30, 40, 90), (70, 60, 110)], 40)
    else:
        ramp = palette.ramp([(70, 120, 200), (140, 190, 240), (235, 240, 250)], 40)
    for y in range(horizon):
        shade = y * (ramp.count - 1) / max(1, horizon)
        canvas.span(y, 0, canvas.width, ramp, shade, shade, grain)
    return ramp


def cloud_or_stars(canvas, palette, horizon, night, rng, grain):
    w = canvas.width
    if night:
        star = palette.solid((250, 250, 220))
        for _ in range(rng.randrange(20, 60)):
            y, x = rng.randrange(max(1, horizon - 4)), rng.randrange(w - 2)
            canvas.fill(y, x, x + rng.choice([1, 2]), star)
        moon = palette.ramp([(200, 200, 170), (255, 255, 230)], 12)
        paint(canvas, ellipse(rng.uniform(0.1, 0.9) * w, horizon * 0.3, w * 0.04, w * 0.04), moon, 0.8, 0)
    else:
        cloud = palette.ramp([(190, 200, 215), (250, 250, 252)], 16)
        for _ in range(rng.randrange(2, 6)):
            cx, cy = rng.uniform(0, w), rng.uniform(0.1, 0.7) * horizon
            for k in range(rng.randrange(3, 6)):
                paint(canvas, ellipse(cx + k * w * 0.04, cy + rng.uniform(-8, 8), w * rng.uniform(0.04, 0.08),
                                      w * 0.025), cloud, 0.85, grain)


def mountains(canvas, palette, horizon, rng, grain):
    ramp = palette.ramp([(50, 70, 90), (110, 130, 150)], 24)
    w = canvas.width
    peaks = [(rng.uniform(-0.1, 1.1) * w, horizon - rng.uniform(0.1, 0.35) * horizon, rng.uniform(0.15, 0.4) * w)
             for _ in range(rng.randrange(2, 5))]
    for px, py, half in peaks:
        paint(canvas, trapezoid(py, horizon, px, 1, px, half), ramp, 0.5, grain, slope=1.0)


def buildings(canvas, palette, horizon, rng, grain):
    wall = palette.ramp([(90, 85, 80), (190, 180, 170), (235, 230, 220)], 28)
    glass = palette.ramp([(40, 60, 90), (150, 190, 220)], 12)
    w = canvas.width
    x = rng.uniform(-40, 0)
    while x < w:
        bw, bh = rng.uniform(60, 150), rng.uniform(0.2, 0.6) * horizon
        light = rng.uniform(0.3, 0.8)
        paint(canvas, trapezoid(horizon - bh, horizon, x + bw / 2, bw / 2, x + bw / 2, bw / 2), wall, light, grain,
              slope=0.3)
        for wy in range(int(horizon - bh + 8), int(horizon - 10), 18):
            for wx in range(int(x + 8), int(x + bw - 14), 16):
                for y in range(wy, wy + 10):
                    canvas.span(y, wx, wx + 8, glass, 9 - (y - wy) * 0.6, 6, 0)
        x += bw + rng.uniform(0, 30)


def ground(canvas, palette, horizon, rng, grain):
    colour = rng.choice([(70, 120, 60), (120, 110, 90), (150, 140, 130), (90, 100, 70)])
    ramp = palette.ramp([dark(colour, 0.5), colour, light(colour, 0.3)], 32)
    for y in range(horizon, canvas.height):
        shade = 8 + (y - horizon) * 18 / max(1, canvas.height - horizon)
        canvas.span(y, 0, canvas.width, ramp, shade, shade + 4, grain)
    road = palette.ramp([(80, 80, 85), (150, 150, 150)], 20)
    if rng.random() < 0.6:
        cx = rng.uniform(0.3, 0.7) * canvas.width
        paint(canvas, trapezoid(horizon, canvas.height, cx, 6, cx + rng.uniform(-120, 120), canvas.width * 0.3),
              road, 0.5, grain, slope=0.2)


def room(canvas, palette, rng, grain):
    w, h = canvas.width, canvas.height
    floor_y = int(h * rng.uniform(0.6, 0.75))
    wall_colour = rng.choice([(230, 220, 200), (200, 210, 220), (220, 200, 190), (180, 190, 170)])
    wall = palette.ramp([dark(wall_colour, 0.55), wall_colour, light(wall_colour, 0.4)], 32)
    for y in range(floor_y):
        shade = 20 - y * 8 / floor_y
        canvas.span(y, 0, w, wall, shade + 3, shade - 3, grain)
    board = palette.ramp([(90, 60, 40), (170, 120, 80), (210, 170, 120)], 28)
    for y in range(floor_y, h):
        depth = (y - floor_y + 4) / (h - floor_y)
        period = max(6, int(120 * depth))
        for x in range(0, w, period):
            shade = 12 + (x // period % 3) * 3 + depth * 6
            canvas.span(y, x, x + period - 1, board, shade, shade - 2, grain)
    # a window onto the sky, with a frame
    frame = palette.ramp([(120, 100, 80), (230, 220, 210)], 12)
    wx, wy, ww, wh = rng.uniform(0.1, 0.5) * w, h * 0.12, rng.uniform(0.25, 0.4) * w, h * 0.35
    outside = palette.ramp([(120, 170, 230), (230, 240, 250)], 24)
    for y in range(int(wy), int(wy + wh)):
        canvas.span(y, wx - 8, wx + ww + 8, frame, 9, 5, 0)
        if wy + 6 < y < wy + wh - 6:
            shade = (y - wy) * 20 / wh
            canvas.span(y, wx, wx + ww / 2 - 3, outside, shade, shade, grain)
            canvas.span(y, wx + ww / 2 + 3, wx + ww, outside, shade, shade, grain)
    # a desk and a shelf of books
    desk = palette.ramp([(70, 45, 30), (150, 100, 60)], 16)
    dx = rng.uniform(0.5, 0.75) * w
    paint(canvas, trapezoid(floor_y - h * 0.15, floor_y + 20, dx, w * 0.12, dx, w * 0.12), desk, 0.6, grain,
          slope=0.2)
    books = [palette.ramp([dark(c, 0.5), c], 8) for c in [(160, 40, 40), (40, 70, 140), (60, 120, 60), (200, 170, 60)]]
    sx, sy = rng.uniform(0.02, 0.2) * w, floor_y - h * 0.45
    for shelf in range(3):
        y0 = int(sy + shelf * h * 0.13)
        x = sx
        while x < sx + w * 0.18:
            bw, bh = rng.randrange(6, 14), rng.randrange(int(h * 0.07), int(h * 0.1))
            ramp = rng.choice(books)
            for y in range(y0 + int(h * 0.1) - bh, y0 + int(h * 0.1)):
                canvas.span(y, x, x + bw, ramp, 6, 1, 0)
            x += bw + 1
        for y in range(y0 + int(h * 0.1), y0 + int(h * 0.1) + 5):
            canvas.span(y, sx - 4, sx + w * 0.18 + 4, desk, 12, 8, 0)
    return floor_y


def cg_rows(rng, grain, width, height, inset):
    palette = Palette(JITTER_AMOUNT)
    key = palette.solid(KEY_RGB) if inset else None
    canvas = Canvas(width, height, 0, grain, rng)
    g = rng.choice(GRAIN_AMOUNTS)
    if rng.random() < 0.4:
        floor_y = room(canvas, palette, rng, g)
    else:
        night = rng.random() < 0.25
        horizon = int(height * rng.uniform(0.45, 0.65))
        sky(canvas, palette, horizon, night, max(2, g - 2))
        cloud_or_stars(canvas, palette, horizon, night, rng, g - 1)
        if rng.random() < 0.5:
            mountains(canvas, palette, horizon, rng, g)
        else:
            buildings(canvas, palette, horizon, rng, g)
        ground(canvas, palette, horizon, rng, g)
        floor_y = horizon + (height - horizon) // 2
    for _ in range(rng.choice([0, 1, 1, 2])):
        if len(palette.colours) > 255 - 64:
            break  # no room in the palette for one more
        look = Look(palette, rng, levels=0.5)
        size = floor_y * rng.uniform(0.8, 1.0)
        figure(canvas, look, rng.uniform(0.2, 0.8) * width, floor_y - size * 0.97, size, random_pose(rng),
               random_expression(rng), g)
    if inset:
        # a cut-in: a rounded panel, the rest in the key colour
        rx, ry = width * rng.uniform(0.3, 0.48), height * rng.uniform(0.3, 0.48)
        cx, cy = width / 2, height / 2
        for y in range(height):
            v = (y + 0.5 - cy) / ry
            if abs(v) >= 1:
                canvas.fill(y, 0, width, key)
                continue
            half = rx * (1 - abs(v) ** 6) ** (1 / 6)
            canvas.fill(y, 0, cx - half, key)
            canvas.fill(y, cx + half, width, key)
    return canvas.rows, palette.colours


def character_rows(rng, grain, amount, width, height, look_seed, pose_seed, close_up, expression,
                   whole_figure=False):
    """A character picture and its outline: the look comes from the character,
    the outline from `pose_seed` (faces of one pair share a mask). Faces are
    close-ups, bodies waist-up, or head to toe with `whole_figure`."""
    palette = Palette(JITTER_AMOUNT if amount else 0)
    look = Look(palette, random.Random(look_seed))
    back = palette.solid((48, 64, 96))
    canvas = Canvas(width, height, back, grain, rng)
    pose_rng = random.Random(pose_seed)
    pose = random_pose(pose_rng)
    if close_up:
        size, top = height * pose_rng.uniform(2.4, 2.8), height * pose_rng.uniform(0.04, 0.1)
    elif whole_figure:
        size, top = height * 0.95, height * 0.02
    else:
        size, top = height * pose_rng.uniform(1.8, 2.0), height * 0.03
    cx = width / 2 + pose_rng.uniform(-0.05, 0.05) * width
    silhouette = [[] for _ in range(height)]
    figure(canvas, look, cx, top, size, pose, expression, amount, silhouette)
    return canvas.rows, palette.colours, silhouette


# --- the small sample's pictures ----------------------------------------------

def sample_pictures(game):
    rng = random.Random("sample")
    grain = Grain(0)
    look_seed, pose_seed = "sample:mia", "sample:mia:F0"
    # faces of a pair share one mask: MIA_F03 uses MIA_F0S.SHW
    face, face_palette, face_outline = character_rows(rng, grain, 0, 80, 96, look_seed, pose_seed, True,
                                                      {"eyes": 1.0, "mouth": 1.0, "open": 0.5})
    write(os.path.join(game, "CHAR", "MIA_F03.MOE"), coded_moe(80, face, face_palette))
    write(os.path.join(game, "SHADOW", "MIA_F0S.SHW"), shadow_mask(80, mask_rows(80, face_outline)))
    body, body_palette, body_outline = character_rows(rng, grain, 0, 80, 96, look_seed, "sample:mia:B051", False,
                                                      {"eyes": 1.0, "mouth": 0.8, "open": 0}, whole_figure=True)
    write(os.path.join(game, "CHAR", "MIA_B051.MOE"), run_length_moe(80, body, body_palette))
    write(os.path.join(game, "SHADOW", "MIA_B051S.SHW"), shadow_mask(80, mask_rows(80, body_outline)))

    rows, palette = sample_background(rng, grain)
    write(os.path.join(game, "CG", "BG_01.MOE"), coded_moe(160, rows, palette))
    rows, palette = sample_map()
    write(os.path.join(game, "CG", "CIP_MAP.MOE"), run_length_moe(24, rows, palette))


def sample_background(rng, grain):
    """A day scene without grain, so that its file stays small."""
    palette = Palette()
    canvas = Canvas(160, 120, 0, grain, rng)
    horizon = 70
    sky(canvas, palette, horizon, False, 0)
    sun = palette.ramp([(250, 200, 80), (255, 250, 210)], 10)
    paint(canvas, ellipse(124, 22, 11, 11), sun, 0.9, 0)
    cloud = palette.ramp([(200, 210, 225), (250, 250, 252)], 10)
    for cx, cy in ((30, 18), (60, 30)):
        for k in range(3):
            paint(canvas, ellipse(cx + 9 * k, cy + (k % 2) * 2, 10, 5), cloud, 0.9, 0)
    hills = palette.ramp([(50, 100, 60), (120, 170, 100)], 16)
    paint(canvas, trapezoid(42, horizon, 40, 1, 40, 70), hills, 0.5, 0, slope=1.0)
    paint(canvas, trapezoid(50, horizon, 120, 1, 120, 60), hills, 0.4, 0, slope=1.0)
    meadow = palette.ramp([(60, 110, 50), (140, 190, 90)], 20)
    for y in range(horizon, 120):
        shade = 4 + (y - horizon) * 12 / 50
        canvas.span(y, 0, 160, meadow, shade + 3, shade, 0)
    road = palette.ramp([(120, 110, 100), (200, 190, 170)], 12)
    paint(canvas, trapezoid(horizon, 120, 70, 2, 60, 30), road, 0.6, 0, slope=0.2)
    house = palette.ramp([(150, 120, 100), (240, 225, 200)], 12)
    roof = palette.ramp([(120, 30, 30), (200, 70, 60)], 10)
    paint(canvas, trapezoid(horizon - 22, horizon - 10, 112, 2, 112, 18), roof, 0.6, 0, slope=0.3)
    paint(canvas, trapezoid(horizon - 10, horizon + 4, 112, 14, 112, 14), house, 0.6, 0, slope=0.3)
    door = palette.solid((90, 60, 40))
    for y in range(horizon - 5, horizon + 4):
        canvas.fill(y, 110, 116, door)
    return canvas.rows, palette.colours


def sample_map():
    """Map markers on the key colour: the player shows the map through it."""
    palette = Palette()
    key = palette.solid(KEY_RGB)
    ring = palette.ramp([(120, 60, 20), (250, 200, 120)], 8)
    dot = palette.ramp([(170, 20, 40), (255, 120, 130)], 8)
    rows = [bytearray([key]) * 24 for _ in range(132)]
    canvas = Canvas(24, 132, key, None, None)
    canvas.rows = rows
    for k in range(11):
        cy = 6 + 12 * k
        paint(canvas, ellipse(12, cy, 10, 5.5), ring, 0.7, 0, slope=0.2)
        paint(canvas, ellipse(12, cy, 5 + k % 3, 3), dot, 0.6, 0, slope=0.2)
    return canvas.rows, palette.colours


def write_sample(folder):
    game = os.path.join(folder, "game")
    write(os.path.join(game, "MES", "MAIN.SIO"), main_script())
    write(os.path.join(game, "MES", "END.SIO"), end_script())
    sample_pictures(game)
    write(os.path.join(folder, "DATA", "SAMPLE.DAT"), b"sample data file of the player\n" * 4)


# --- the full-size game: characters and their picture names -----------------

CHARACTER_CODES = ["SAT", "AIN", "YUU", "MIN", "CHI", "MAY", "MIO", "KAO", "IZA",
                   "LIS", "NOZ", "YUK", "NAN", "HIT", "MIK", "YUI", "MIA"]
SPEAKERS = ["さとる", "あいな", "ゆうひ", "みなみ", "ちひろ", "まゆ", "みお", "かおる", "いざなみ",
            "リス", "のぞみ", "ゆき", "ななせ", "ひとみ", "みき", "ゆい", "みあ"]
OTHER_RULES = [(0, 1), (0, 1), (20, 2), (0, 3), (20, 4)]
MIO_RULES = [(0, 1), (0, 1), (0, 2), (20, 3), (20, 4), (10, 1), (10, 3), (30, 3), (30, 4)]
NO_FACE = {0, 8, 15}  # SAT, IZA, YUI


def picture_names(character_id):
    """The face and body pictures the converter shows for a character id."""
    k, p, g = character_id // 10000, character_id % 10000 // 100, character_id % 100 * 10
    code = CHARACTER_CODES[k]
    if k in (0, 15):
        return [None, "%s_B%03d" % (code, p)]
    if k == 8:
        return [None, "%s_B%03d" % (code, p + 10 if p < 10 else p)]
    rules = MIO_RULES if k == 6 else OTHER_RULES
    face_add, body_add = rules[p // 10]
    return ["%s_F%02d" % (code, p % 10 + face_add), "%s_B%03d" % (code, g + body_add)]


def choose_characters(rng, picture_target):
    """Character ids of the scripts and the pictures they name, about
    `picture_target` pictures in all."""
    ids, names = [], set()
    per_character = {k: [] for k in range(len(CHARACTER_CODES))}
    while len(names) < picture_target:
        k = rng.randrange(len(CHARACTER_CODES))
        if k in NO_FACE:
            p = rng.randrange(1, 40)
            g = 0
        else:
            rules = MIO_RULES if k == 6 else OTHER_RULES
            p = rng.randrange(len(rules)) * 10 + rng.randrange(10)
            g = rng.randrange(12)
        character_id = k * 10000 + p * 100 + g
        found = [n for n in picture_names(character_id) if n]
        if character_id == 0 or "MAY_B012" in found:
            continue
        ids.append(character_id)
        per_character[k].append(character_id)
        names.update(found)
    return ids, sorted(names), per_character


def shadow_name(picture):
    """The mask file of a picture: bodies have their own, faces one per pair."""
    if picture[4] == "B":
        return picture + "S.SHW"
    base = picture[:6]
    base = base[:5] + {"1": "0", "3": "2"}.get(base[5], base[5])
    return base + "S.SHW"


# --- the full-size game: scripts ----------------------------------------------

PHRASES = [
    "おはよう", "今日はいい天気だね", "そうかな", "うん、きっとそうだよ", "ちょっと待って", "それで",
    "昨日のことなんだけど", "ごめんなさい", "ありがとう", "本当に？", "まあ、いいか", "放課後に",
    "海の見える丘まで", "一緒に行こうか", "先輩が言ってた", "ふふっ", "あはは", "えっと", "なんでもない",
    "また明日ね", "夕焼けがきれいだ", "風が少し冷たい", "窓の外を見る", "足音が近づいてくる",
    "ドアが開いた", "静かな教室に", "時計の針が", "小さくうなずいた", "どうしてそんなことを",
    "約束だよ", "忘れないで", "少しだけ笑った", "胸が痛む", "空を見上げる", "いつもの帰り道",
    "誰かの声がした", "【手紙】を読む", "■■■", "……", "そっか", "大丈夫", "がんばろう",
]
NARRATION = ["校門の前に立つ", "桜の花びらが舞っている", "遠くで鐘が鳴った", "部屋の明かりを消した",
             "電車が駅に着く", "雨の音だけが聞こえる", "夜の公園は静かだった", "商店街はにぎやかだ"]
TITLES = ["第１部　出会い", "第２部　すれ違い", "第３部　約束の場所", "第１部　春の風", "第２部　夏の終わり",
          "第３部　雪の降る夜"]
VOICES = ["V_%s%04d" % (c, n) for c in CHARACTER_CODES for n in (1, 2, 3)]


class ScriptWriter:
    """One script: commands in order, targets by label, patched at the end,
    and an estimate of the translated size to keep under the player's 64 KiB."""

    def __init__(self):
        self.b = bytearray()
        self.labels = {}
        self.fixups = []
        self.estimate = 99

    def label(self, name):
        self.labels[name] = len(self.b)

    def target(self, name):
        self.fixups.append((len(self.b), name))
        self.b += b"\0\0"

    def finish(self):
        for position, name in self.fixups:
            self.b[position:position + 2] = word(self.labels[name])
        assert len(self.b) < 0xFF00, "targets must not begin with 0xFF"
        return bytes(self.b)

    # commands; the numbers added to `estimate` are bounds of their output
    def text(self, speaker, line):
        body = (speaker + "：" if speaker else "") + line
        self.b += b"\xf0" + sjis(body)
        self.estimate += len(body.encode("cp932")) + 20

    def title(self, text):
        self.b += b"\x0a" + sjis(text)
        self.estimate += len(text.encode("cp932")) + 16

    def characters(self, ids):
        self.b += bytes([0x3C, len(ids)]) + b"".join(struct.pack(">I", i) for i in ids)
        self.estimate += 10 + 2 * 22 * len(ids)

    def background(self, name):
        self.b += b"\x3e" + name.encode("ascii") + b"\0"
        self.estimate += 14 + len(name)

    def background_again(self):
        self.b += b"\x3d"
        self.estimate += 8

    def no_background(self):
        self.b += b"\x3f"
        self.estimate += 22

    def music(self, number):
        self.b += b"\x32" + word(number)
        self.estimate += 10

    def music_fixed(self):
        self.b += b"\x33"
        self.estimate += 5

    def sound(self, number):
        self.b += b"\x34" + word(number)
        self.estimate += 26

    def voice(self, name):
        self.b += b"\x35" + name.encode("ascii") + b"\0"

    def variable(self, command, bank, index, value):
        self.b += bytes([command, bank]) + word(index) + triple(value)
        self.estimate += 24 if command == 0x15 else 36 if index == 255 else 8

    def branch(self, command, bank, index, value, first, second=None):
        self.b += bytes([command, bank]) + word(index) + triple(value)
        self.target(first)
        if second is None:
            self.b += b"\xff"
        else:
            self.target(second)
            self.b += b"\xff"
        self.estimate += 20

    def multi_way(self, bank, index, cases):
        self.b += bytes([0x29, bank]) + word(index)
        for target, value in cases:
            self.target(target)
            self.b += triple(value)
        self.b += b"\xff"
        self.estimate += 14 * len(cases)

    def choice(self, options):
        self.b += b"\x28"
        for target, text in options:
            self.target(target)
            self.b += sjis(text)
            self.estimate += len(text.encode("cp932")) + 8
        self.b += b"\xff"
        self.estimate += 16

    def jump(self, name):
        self.b += b"\x01"
        self.target(name)
        self.estimate += 6

    def scenario_jump(self, file_name):
        self.b += b"\x02" + file_name.encode("ascii") + b"\0"
        self.estimate += 6

    def ending(self):
        self.b += b"\x09"
        self.estimate += 6


def spoken_line(rng):
    parts = [rng.choice(PHRASES) for _ in range(rng.randrange(1, 4))]
    return "、".join(parts) + rng.choice(["。", "…", "！", "？", "。", ""])


def scene_lines(w, rng, cast, count):
    for _ in range(count):
        roll = rng.random()
        if roll < 0.1:
            ids = rng.sample(cast, min(len(cast), rng.choice([1, 1, 2])))
            w.characters(ids)
        elif roll < 0.14:
            w.sound(rng.randrange(1, 44))
        elif roll < 0.18:
            w.voice(rng.choice(VOICES))
        elif roll < 0.22:
            w.variable(rng.choice([0x14, 0x16, 0x14]), rng.choice([0, 0, 2]), rng.randrange(1, 200),
                       rng.randrange(0, 20) if rng.random() < 0.8 else 0x10000 + rng.randrange(1, 200))
        if rng.random() < 0.25:
            w.text(None, rng.choice(NARRATION) + "。")
        else:
            k = rng.randrange(len(SPEAKERS))
            w.text(SPEAKERS[k], spoken_line(rng))


def write_script(rng, next_name, cg_names, ids_by_character, limit, first_title=None):
    w = ScriptWriter()
    if first_title:
        w.title(first_title)
        w.variable(0x16, 0, 255, rng.randrange(1, 4))
    cast_keys = [k for k in ids_by_character if ids_by_character[k]]
    label = 0
    while w.estimate < limit:
        cast = [rng.choice(ids_by_character[k]) for k in rng.sample(cast_keys, 3)]
        if rng.random() < 0.5:
            w.music(rng.randrange(1, 36))
        elif rng.random() < 0.2:
            w.music_fixed()
        w.background(rng.choice(cg_names).lower() + ".moe")
        scene_lines(w, rng, cast, rng.randrange(8, 30))
        roll = rng.random()
        label += 1
        if roll < 0.3:
            # a choice; each way counts, and all meet again
            options = rng.randrange(2, 4)
            w.choice([("c%d_%d" % (label, i), rng.choice(PHRASES)) for i in range(options)])
            for i in range(options):
                w.label("c%d_%d" % (label, i))
                w.variable(0x14, 0, 10 + i, 1)
                scene_lines(w, rng, cast, rng.randrange(2, 6))
                if i < options - 1:
                    w.jump("j%d" % label)
            w.label("j%d" % label)
        elif roll < 0.55:
            # a two-way branch on a count, over a passage or to one of two
            command = rng.randrange(0x1E, 0x24)
            value = rng.randrange(0, 5) if rng.random() < 0.8 else 0x10000 + rng.randrange(10, 14)
            if rng.random() < 0.5:
                w.branch(command, 0, rng.randrange(10, 14), value, "s%d" % label)
                scene_lines(w, rng, cast, rng.randrange(2, 6))
            else:
                w.branch(command, 0, rng.randrange(10, 14), value, "a%d" % label, "b%d" % label)
                w.label("a%d" % label)
                scene_lines(w, rng, cast, rng.randrange(2, 6))
                w.jump("s%d" % label)
                w.label("b%d" % label)
                scene_lines(w, rng, cast, rng.randrange(2, 6))
            w.label("s%d" % label)
        elif roll < 0.65:
            ways = rng.randrange(2, 5)
            w.multi_way(rng.choice([0, 2]), rng.randrange(1, 50), [("m%d_%d" % (label, i), i) for i in range(ways)])
            for i in range(ways):
                w.label("m%d_%d" % (label, i))
                scene_lines(w, rng, cast, rng.randrange(1, 4))
                w.jump("e%d" % label)
            w.label("e%d" % label)
        elif roll < 0.72:
            w.variable(0x15, 0, rng.randrange(10, 14), 1)
        roll = rng.random()
        if roll < 0.2:
            w.background_again()
        elif roll < 0.3:
            w.no_background()
    if next_name:
        w.scenario_jump(next_name.lower() if rng.random() < 0.5 else next_name)
    else:
        w.music_fixed()
        w.ending()
    return w.finish()


def write_scripts(rng, mes, count, cg_names, ids_by_character):
    names = ["S%d_%02d_%02d.SIO" % (part, chapter, n)
             for part in (1, 2, 3) for chapter in range(1, 11) for n in range(1, 6)][:count - 1]
    main = ScriptWriter()
    main.title(TITLES[0])
    main.music(1)
    main.background(cg_names[0] + ".MOE")
    main.text(None, "はじまりの朝。")
    main.multi_way(0, 1, [("p%d" % k, k) for k in range(3)])
    for k in range(3):
        main.label("p%d" % k)
        main.scenario_jump(names[k * len(names) // 3])
    total = 0
    data = main.finish()
    write(os.path.join(mes, "MAIN.SIO"), data)
    total += len(data)
    for i, name in enumerate(names):
        following = names[i + 1] if i + 1 < len(names) else None
        title = TITLES[rng.randrange(len(TITLES))] if i % 10 == 0 else None
        data = write_script(rng, following, cg_names, ids_by_character, rng.randrange(30000, 62000), title)
        write(os.path.join(mes, name), data)
        total += len(data)
    return count, total


# --- the full-size game: pictures in parallel ---------------------------------

_grain = None


def _worker_grain(seed):
    global _grain
    if _grain is None or _grain[0] != seed:
        _grain = (seed, Grain(seed))
    return _grain[1]


def make_picture(task):
    """Paints and writes one picture (and a mask, where it has one); returns
    the bytes written. Each picture has a seed of its own, so the files are
    the same whatever worker paints them."""
    kind, seed, game, name, layout, extra = task
    rng = random.Random("%d:%s" % (seed, name))
    grain = _worker_grain(seed)
    written = 0
    if kind == "cg":
        rows, palette = cg_rows(rng, grain, 640, 480, extra)
    else:
        close_up, look_seed, pose_seed, mask_file = extra
        amount = rng.choice(GRAIN_AMOUNTS)
        rows, palette, outline = character_rows(rng, grain, amount, 400, 480, look_seed, pose_seed, close_up,
                                                random_expression(rng))
        if mask_file:
            data = shadow_mask(400, mask_rows(400, outline))
            write(os.path.join(game, "SHADOW", mask_file), data)
            written += len(data)
    data = coded_moe(len(rows[0]), rows, palette) if layout == "coded" else run_length_moe(len(rows[0]), rows, palette)
    write(os.path.join(game, "CG" if kind == "cg" else "CHAR", name + ".MOE"), data)
    return written + len(data)


def data_files(rng):
    """The player's own files: a table, a bitmap font, a list of names."""
    table = b"".join(struct.pack("<HHI", i, rng.randrange(1000), rng.randrange(1 << 20)) for i in range(6000))
    glyphs = bytearray()
    for _ in range(4000):
        glyph = bytearray(32)
        for r in range(16):
            glyph[2 * r] = rng.getrandbits(8) & rng.getrandbits(8)
            glyph[2 * r + 1] = glyph[2 * r] >> 1
        glyphs += glyph
    names = "\r\n".join("%04d,%s" % (i, rng.choice(PHRASES)) for i in range(3000)).encode("cp932")
    return {"SYSTEM.DAT": table, "FONT16.FNT": bytes(glyphs), "NAMES.TXT": names}


def write_full_size(out, seed, jobs):
    started = time.monotonic()
    out = os.path.abspath(out)
    stamp = os.path.join(out, STAMP_NAME)
    if os.path.isdir(out) and os.listdir(out):
        if not os.path.exists(stamp):
            sys.exit("make_sample_game.py: %s is not empty and was not made by this script; "
                     "name a new or empty folder" % out)
        os.remove(stamp)  # incomplete until written again
        for part in ("game", "DATA"):
            shutil.rmtree(os.path.join(out, part), ignore_errors=True)
    game = os.path.join(out, "game")
    rng = random.Random("game:%d" % seed)

    ids, char_names, ids_by_character = choose_characters(rng, 500)
    cg_names = ["BG_%03d" % i for i in range(1, 201)] + ["EV_%03d" % i for i in range(1, 101)]
    scripts, script_bytes = write_scripts(rng, os.path.join(game, "MES"), 150, cg_names, ids_by_character)

    tasks = []
    masks_done = set()
    for i, name in enumerate(char_names):
        k = CHARACTER_CODES.index(name[:3])
        mask = shadow_name(name)
        first_of_mask = mask not in masks_done
        masks_done.add(mask)
        close_up = name[4] == "F"
        layout = "coded" if i % 2 == 0 else "run-length"
        tasks.append(("char", seed, game, name, layout,
                      (close_up, "%d:look:%d" % (seed, k), "%d:pose:%s" % (seed, mask),
                       mask if first_of_mask else None)))
    for i, name in enumerate(cg_names):
        layout = "coded" if i % 3 != 2 else "run-length"
        tasks.append(("cg", seed, game, name, layout, i % 10 == 9))

    with multiprocessing.Pool(jobs) as pool:
        picture_bytes = sum(pool.imap_unordered(make_picture, tasks, chunksize=4))

    data_bytes = 0
    for name, data in data_files(rng).items():
        write(os.path.join(out, "DATA", name), data)
        data_bytes += len(data)
    with open(stamp, "w") as f:
        f.write(stamp_text(seed))
    seconds = time.monotonic() - started
    print("make_sample_game.py: %s: %d scripts (%.1f MB), %d character pictures with %d masks, %d CG, "
          "%d data files; %.1f MB of pictures, %.1f s" %
          (out, scripts, script_bytes / 1e6, len(char_names), len(masks_done), len(cg_names), 3, picture_bytes / 1e6,
           seconds), file=sys.stderr)


def stamp_text(seed):
    with open(os.path.abspath(__file__), "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    return "seed=%d generator=%s\n" % (seed, digest)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--full-size", action="store_true", help="write the full-size synthetic game")
    parser.add_argument("--out", help="folder to write (the full-size game needs one; default: this folder)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the full-size game (default 1)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1,
                        help="pictures painted at once (default: all cores); the output does not depend on it")
    parser.add_argument("--print-stamp", action="store_true",
                        help="print what a complete full-size folder of --seed holds in " + STAMP_NAME)
    args = parser.parse_args()
    if args.print_stamp:
        sys.stdout.write(stamp_text(args.seed))
    elif args.full_size:
        if not args.out:
            parser.error("--full-size needs --out DIR")
        write_full_size(args.out, args.seed, max(1, args.jobs))
    else:
        write_sample(args.out or HERE)


if __name__ == "__main__":
    main()
