#!/usr/bin/env python3
"""Writes small seed inputs for each fuzz target into OUT/TARGET/.

    make_seeds.py --out build-fuzz/seeds [--converter build-fuzz/trh2avd]

The seeds are the files of the sample game (sample/game), a few tiny
pictures, masks and scripts made with the sample's own generator, small
archives written by hand (among them, scaled down, the ones made to hurt a
reader: streams that restore 255 bytes per packed byte, records sharing one
stream), and, with --converter, the archive the converter makes of the
sample game. Every seed is a few KB at most."""

import argparse
import importlib.util
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(HERE, "..", "sample")
GAME = os.path.join(SAMPLE, "game")


def load_generator():
    spec = importlib.util.spec_from_file_location("make_sample_game", os.path.join(SAMPLE, "make_sample_game.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def read(*parts):
    with open(os.path.join(*parts), "rb") as f:
        return f.read()


def sample_files(folder, extension):
    path = os.path.join(GAME, folder)
    return {name: read(path, name) for name in sorted(os.listdir(path)) if name.upper().endswith(extension)}


class Seeds:
    def __init__(self, out):
        self.out = out
        self.count = 0

    def add(self, target, name, data):
        folder = os.path.join(self.out, target)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        self.count += 1


# --- pictures and masks --------------------------------------------------------

def tiny_pictures(gen):
    """Small pictures of both layouts, with the key colour in some. (The
    sample's CIP_MAP.MOE is the one large enough for the map tile step.)"""
    palette = [bytes((40, 80, 200)), bytes((0, 255, 0)), bytes((250, 250, 250)), bytes((10, 10, 10))]
    stripes = [bytes((x // 2 + y) % 4 for x in range(8)) for y in range(6)]
    still = [bytes([2] * 8)] * 4
    return {
        "coded_8x6.MOE": gen.coded_moe(8, stripes, palette),
        "coded_8x4_still.MOE": gen.coded_moe(8, still, palette),
        "runs_7x5.MOE": gen.run_length_moe(7, [bytes((x + y) % 4 for x in range(7)) for y in range(5)], palette),
        "runs_1x1.MOE": gen.run_length_moe(1, [b"\x01"], palette),
    }


def tiny_masks(gen):
    return {
        "mask_8x6.SHW": gen.shadow_mask(8, [bytes(min(15, x * 2 + y) for x in range(8)) for y in range(6)]),
        "mask_7x5_over15.SHW": gen.shadow_mask(7, [bytes((x * 37 + y * 11) & 0xFF for x in range(7))
                                                   for y in range(5)]),
        "mask_4x2.SHW": gen.shadow_mask(4, [b"\x0f\x0f\x00\x08", b"\x00\x0f\x0f\x0f"]),
    }


# --- scripts -------------------------------------------------------------------

def generated_scripts(gen):
    """Scripts of the full-size game's kinds (choices, branches, characters,
    sounds), kept to a couple of KB each."""
    rng = random.Random("fuzz-seeds")
    _, _, per_character = gen.choose_characters(rng, 24)
    ids_by_character = {k: v for k, v in per_character.items() if v}
    cg_names = ["BG_01", "CIP_MAP"]
    scripts = {}
    for n, limit in enumerate((600, 1200, 2000)):
        title = gen.TITLES[n] if n == 0 else None
        following = "END.SIO" if n != 2 else None
        scripts["S1_01_%02d.SIO" % (n + 1)] = gen.write_script(rng, following, cg_names, ids_by_character, limit,
                                                               title)
    return scripts


def command_scripts(gen):
    """One short script per group of commands that the generated ones leave out."""
    word, triple = gen.word, gen.triple
    return {
        "loop_and_values.SIO": b"\x0b" + b"\x08" + b"".join(word(i) for i in range(9)) + b"\x0c\x00\x01\x02\x03",
        "variable_from_value.SIO": b"\x03\x00" + word(5) + triple(7) + b"\x03\x02" + word(5) + triple(0x10003),
        "window_game_over.SIO": b"\x07" + b"\x05" + b"\x09",
        "subtract_jump_back.SIO": b"\x15\x00" + word(3) + triple(1) + b"\x01" + word(0),
        "branch_past_end.SIO": b"\x1f\x00" + word(3) + triple(2) + word(0x100) + b"\xff",
        "voice_and_unknown.SIO": b"\x35V_MIA0001\0" + b"\x04",
    }


# --- bytecode ------------------------------------------------------------------

def packed(value, variable=False):
    """A packed number as the emitter writes it."""
    rest = value >> 4
    tail = bytearray()
    while rest != 0 and len(tail) < 4:
        tail.append(rest & 0xFF)
        rest >>= 8
    return bytes([(0x80 if variable else 0) | (len(tail) + 1) << 4 | (value & 0x0F)]) + bytes(tail)


def bytecode_seeds():
    """One piece of bytecode per command the translators write, and all of them
    in one scenario with jumps between them."""
    n = packed
    text = "はい：こんにちは■".encode("cp932")
    pieces = {
        "clear_show": b"\x0b\x30\x59\x01" + n(1) + b"BG_01\0\x0b\x05\x40" + n(1) + n(2),
        "no_background": b"\x0b\x30\x59\x01" + n(1) + b"NO\0\x68\x01" + n(1) + n(0) * 3 + b"\x0b\x05*\0" + n(2),
        "characters": b"\x0b\x30\x0b\x22\x02\x40" + n(1) + n(2) +
                      b"".join(b"\x03" + name + b"\0" + n(0) + n(0) + n(399) + n(479) + n(120) + n(0)
                               for name in (b"MIA_F03", b"MIA_B051")),
        "window": b"\x0b\x10WINDOW\0" + n(2) + b"\x64\x10" + b"".join(n(v) for v in (15, 15, 157, 41, -1, 165, 166, 189)) +
                  b"\x67\x02" + b"".join(n(v) for v in (320, 0, 471, 35, 2, 10, 10, -1, 0)) +
                  b"\x67\x21" + b"".join(n(v) for v in (2, 0, 24, 24, 24, 24, 0, 2, 26, 17, 24, 0, 2, 1, -1, 0)) +
                  b"\x67\x01" + b"".join(n(v) for v in (10, 10, 161, 45, 0, 10, 10, 0)),
        "sounds": b"\x0e\x01BGM_07\0\x0e\x10" + n(100) + b"\x0e\x30DoorOpen\0\x0e\x30\0",
        "title": b"\x59\x01" + n(5) + "第１部　はじまり".encode("cp932") + b"\0\x60\x04\x10\x03" + n(6) + b"\x10\x03" +
                 n(5) + b"\0",
        "calculations": b"\x3b" + n(255) + n(3) + b"\x49" + n(800) + n(23) + b"\x3c" + n(1005) + n(3) + b"\x4a" + n(7) +
                        n(1007) + b"\x3d" + n(800) + n(1) + b"\x57" + n(5) + n(0) + n(-1) + b"\x57" + n(5) + n(0) +
                        n(800, True),
        "texts": b"\xff\x81\x6b" + text + b"\0\x02\x01\xff" + text + b"\0\x01",
        "scenario_jumps": b"\x16\x01" + n(2) + b"\x16\x02" + n(996) + b"\x16\x01" + n(0),
    }
    # Jumps: a choice, a conditional jump and a jump, each to a command start.
    jumps = (b"\x58\x01" + n(999) + b"\x22\x00\xffyes\0\x00\xffno\0\x00\x23\x1e\x02" + n(999) +
             struct.pack("<II", 0, 0) + b"\x15\x28\x52" + n(801) + n(802) + b"\x29" + struct.pack("<I", 0) +
             b"\x1c" + struct.pack("<I", 0))
    pieces["jumps"] = jumps
    pieces["everything"] = b"".join(pieces.values())
    return pieces


# --- archives ------------------------------------------------------------------

def lzo_literals(data):
    """An LZO1X stream of literals only, then the end marker; up to 238 bytes."""
    assert 1 <= len(data) <= 238
    return bytes([17 + len(data)]) + data + b"\x11\x00\x00"


def lzo_long_run(literals, unpacked_size):
    """An LZO1X stream that restores `literals` (1 to 238 bytes), then copies
    of their last byte up to `unpacked_size` bytes in all, in one match 1
    back whose length takes a zero byte for every 255: about 255 restored
    bytes for every packed one, the most the format allows."""
    run = unpacked_size - len(literals)
    assert 1 <= len(literals) <= 238 and (run == 0 or run >= 3)
    stream = bytes([17 + len(literals)]) + literals
    if run:
        if run <= 33:
            stream += bytes([32 + run - 2])
        else:
            zeros = (run - 34) // 255
            stream += b"\x20" + bytes(zeros) + bytes([run - 33 - 255 * zeros])
        stream += b"\x00\x00"
    return stream + b"\x11\x00\x00"


def archive_header(count):
    header = bytearray(64)
    header[0:7] = b"PLUMEX\0"
    for offset, value in ((8, 1613), (10, 2), (14, 16), (16, 8)):
        header[offset:offset + 2] = struct.pack("<H", value)
    header[12:14] = struct.pack("<H", count)
    title = "とらいあんぐるハート２".encode("cp932")
    header[32:32 + len(title)] = title  # a slice of its own length: the header stays 64 bytes
    return header


def archive_of_records(records, data):
    """Header, records (name, offset from the start of the data, packed and
    unpacked sizes) in the order given, then `data`."""
    data_at = 64 + 32 * len(records)
    out = archive_header(len(records))
    for name, at, packed, unpacked in records:
        out += name.encode("ascii").ljust(16, b"\0") + struct.pack("<IIII", data_at + at, packed, unpacked, 2)
    return bytes(out + data)


def archive(entries):
    """Header, directory records (sorted by name) and literal-only streams."""
    records, streams = [], bytearray()
    for name, payload in sorted(entries.items()):
        stream = lzo_literals(payload)
        records.append((name, len(streams), len(stream), len(payload)))
        streams += stream
    return archive_of_records(records, streams)


def shared_stream_archive(count, each):
    """`count` records naming one stream that restores `each` bytes: each
    passes on its own, together they claim far more than the file can
    restore. (Made at full size, 65,535 records of 50 MB, it would keep a
    reader without the bound busy for hours.)"""
    stream = lzo_long_run(b"s", each)
    return archive_of_records([("S%05d.DAT" % i, 0, len(stream), each) for i in range(count)], stream)


def huge_picture_archive(full_width, full_height):
    """A picture entry HUGE.PDT of full_width x full_height whose stream
    restores all of it, between a small picture A.PDT and data Z.DAT. (At
    100000 x 85880 the entry is 4,294,000,032 bytes from a 16.8 MB file.)"""
    def header(width, height):
        return b"PDT10" + bytes(7) + struct.pack("<II", width, height) + bytes(12)
    records, data = [], bytearray()
    for name, literals, size in (("A.PDT", header(4, 2), 32 + 2 * 2 * 1),
                                 ("HUGE.PDT", header(full_width, full_height),
                                  32 + 2 * (full_width // 2) * (full_height // 2)),
                                 ("Z.DAT", b"z", 1000)):
        stream = lzo_long_run(literals, size)
        records.append((name, len(data), len(stream), size))
        data += stream
    return archive_of_records(records, data)


def converted_archive(converter, folders):
    """The archive the converter writes of the sample game, with only `folders`
    of it; None when it fails."""
    with tempfile.TemporaryDirectory() as scratch:
        game = os.path.join(scratch, "game")
        for folder in folders:
            shutil.copytree(os.path.join(GAME, folder), os.path.join(game, folder))
        out = os.path.join(scratch, "out.avd")
        result = subprocess.run([converter, "--quiet", "--jobs", "1", "--data", os.path.join(SAMPLE, "DATA"),
                                 "-o", out, game], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
        if result.returncode != 0 or not os.path.exists(out):
            sys.stderr.write("make_seeds.py: the converter failed: %s\n" % result.stderr.decode(errors="replace"))
            return None
        return read(out)


# --- all of it -----------------------------------------------------------------

def write_seeds(out, converter):
    gen = load_generator()
    seeds = Seeds(out)
    pictures = {**sample_files("CHAR", ".MOE"), **sample_files("CG", ".MOE"), **tiny_pictures(gen)}
    masks = {**sample_files("SHADOW", ".SHW"), **tiny_masks(gen)}
    for name, data in pictures.items():
        seeds.add("moe_decoder_fuzzer", name, data)
        seeds.add("cg_conversion_fuzzer", name, data)
    for name, data in masks.items():
        seeds.add("shadow_decoder_fuzzer", name, data)

    # Character input: the picture's length (u16 LE), the picture, the mask.
    pairs = [("MIA_F03.MOE", "MIA_F0S.SHW"), ("MIA_B051.MOE", "MIA_B051S.SHW"), ("coded_8x6.MOE", "mask_8x6.SHW"),
             ("runs_7x5.MOE", "mask_7x5_over15.SHW"), ("coded_8x6.MOE", "mask_4x2.SHW")]
    for picture, mask in pairs:
        data = struct.pack("<H", len(pictures[picture])) + pictures[picture] + masks[mask]
        seeds.add("character_conversion_fuzzer", picture + "+" + mask, data)

    scripts = {**sample_files("MES", ".SIO"), **generated_scripts(gen), **command_scripts(gen)}
    for name, data in scripts.items():
        seeds.add("scenario_translator_fuzzer", name, data)

    for name, data in bytecode_seeds().items():
        seeds.add("bytecode_reader_fuzzer", name + ".bin", data)

    # Our compressor against the library's: what the converter packs.
    for name, data in {**pictures, **masks, **scripts}.items():
        seeds.add("lzo1x_999_differential_fuzzer", name, data)

    seeds.add("archive_reader_fuzzer", "literal_entries.AVD",
              archive({"SEEN001.TXT": b"TPC32" + bytes(94), "SAMPLE.DAT": b"sample data\n", "EMPTY.DAT": b"\0"}))
    seeds.add("archive_reader_fuzzer", "no_entries.AVD", archive({}))
    seeds.add("archive_reader_fuzzer", "shared_stream.AVD", shared_stream_archive(100, 20000))
    seeds.add("archive_reader_fuzzer", "huge_picture.AVD", huge_picture_archive(2048, 1000))
    if converter:
        for name, folders in (("sample.AVD", ("MES", "CHAR", "SHADOW", "CG")), ("scripts.AVD", ("MES",))):
            data = converted_archive(converter, folders)
            if data is not None:
                seeds.add("archive_reader_fuzzer", name, data)
    return seeds.count


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", required=True, help="folder of the seed folders (one per target)")
    parser.add_argument("--converter", help="a built trh2avd, for seed archives of the sample game")
    args = parser.parse_args()
    shutil.rmtree(args.out, ignore_errors=True)
    count = write_seeds(args.out, args.converter)
    print("make_seeds.py: %d seeds in %s" % (count, args.out), file=sys.stderr)


if __name__ == "__main__":
    main()
