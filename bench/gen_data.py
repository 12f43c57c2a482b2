#!/usr/bin/env python3
"""Builds the benchmark's data sets, the same bytes on every run.

  gen_data.py OUT_DIR [--scale S] [--package-only | --many-only]

OUT_DIR/tree     a mixed tree: prose, source code, low-entropy binary records
                 and incompressible data in 5,170 files of about 210 MB
OUT_DIR/text     one prose file of 100 MB
OUT_DIR/many     50,000 small files (a few hundred bytes of prose each) in 250
                 folders: an archive's directory at its largest
OUT_DIR/package  an installation package: a mixed tree of 2,000 files of
                 about 100 MB, among them the files whose shortcuts the
                 installer makes

--scale shrinks them (0.1 gives 517 files of about 21 MB, a 10 MB text,
5,000 small files and a package of 200 files) for quick runs. --package-only
makes only the package and --many-only only the small files, the same as a
full run makes them.
"""
import argparse
import itertools
import math
import os
import random

TREE_FILES = 5170
TREE_BYTES = 210 * 1000 * 1000
TEXT_BYTES = 100 * 1000 * 1000
MANY_FILES = 50000
PACKAGE_FILES = 2000
PACKAGE_BYTES = 100 * 1000 * 1000
# The members the installer links to or places on its own.
PACKAGE_NAMED = ["Vireo.exe", "readme.txt", "SAMPLES/a.pas", "SYSTEM/tavrunex.exe", "KV4.pdf"]
SEED = 20261213


def word_pool(rng, count, alphabet, min_len, max_len):
    return ["".join(rng.choice(alphabet) for _ in range(rng.randint(min_len, max_len))) for _ in range(count)]


def zipf_cumulative(count):
    return list(itertools.accumulate(1.0 / (rank + 1) for rank in range(count)))


class TextSource:
    """Lines of Zipf-distributed words; a file is a random run of them."""

    def __init__(self, rng, lines, words_per_line, vocabulary, indent):
        cumulative = zipf_cumulative(len(vocabulary))
        self.lines = []
        for _ in range(lines):
            n = rng.randint(*words_per_line)
            words = rng.choices(vocabulary, cum_weights=cumulative, k=n)
            prefix = " " * (4 * rng.randint(0, 3)) if indent else ""
            self.lines.append((prefix + " ".join(words) + "\n").encode())

    def make(self, rng, size):
        out = bytearray()
        while len(out) < size:
            out += b"".join(rng.choices(self.lines, k=256))
        return bytes(out[:size])


def low_entropy(rng, size):
    # Four bits of randomness per byte, like tables of small numbers.
    table = bytes((b & 0x0F) * 3 for b in range(256))
    return rng.randbytes(size).translate(table)


def incompressible(rng, size):
    return rng.randbytes(size)


def file_sizes(rng, count, total):
    raw = [math.exp(rng.gauss(9.5, 1.6)) for _ in range(count)]
    factor = total / sum(raw)
    sizes = [max(1, int(r * factor)) for r in raw]
    sizes[-1] += total - sum(sizes)
    return sizes


def build_tree(root, count, total, rng, prose, code):
    kinds = [
        ("txt", lambda n: prose.make(rng, n), 35),
        ("c", lambda n: code.make(rng, n), 20),
        ("dat", lambda n: low_entropy(rng, n), 20),
        ("bin", lambda n: incompressible(rng, n), 25),
    ]
    names = [k[0] for k in kinds]
    weights = [k[2] for k in kinds]
    makers = {k[0]: k[1] for k in kinds}
    dirs = [""]
    for i in range(max(1, count // 16)):
        parent = rng.choice(dirs) if dirs[-1].count("/") < 4 else ""
        dirs.append(f"{parent}d{i:03d}/")
    for i, size in enumerate(file_sizes(rng, count, total)):
        kind = rng.choices(names, weights)[0]
        path = os.path.join(root, rng.choice(dirs) + f"f{i:05d}.{kind}")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(makers[kind](size))


def build_many(root, scale, prose):
    rng = random.Random(SEED + 2)
    for i in range(max(1, int(MANY_FILES * scale))):
        path = os.path.join(root, f"module{i // 200:03d}", f"component_{i:05d}.txt")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(prose.make(rng, rng.randint(100, 600)))


def build_package(root, scale, prose, code):
    rng = random.Random(SEED + 1)
    count = max(len(PACKAGE_NAMED) + 1, int(PACKAGE_FILES * scale))
    for name in PACKAGE_NAMED:
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(prose.make(rng, 4000))
    build_tree(os.path.join(root, "DATA"), count - len(PACKAGE_NAMED), int(PACKAGE_BYTES * scale), rng, prose, code)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--scale", type=float, default=1.0)
    ap.add_argument("--package-only", action="store_true")
    ap.add_argument("--many-only", action="store_true")
    args = ap.parse_args()
    rng = random.Random(SEED)
    letters = "etaoinshrdlcumwfgypbvkjxqz"
    prose = TextSource(rng, 40000, (6, 16), word_pool(rng, 20000, letters, 1, 10), False)
    code = TextSource(rng, 20000, (2, 9), word_pool(rng, 3000, letters + "_(){};=*+-<>,.0123456789", 1, 12), True)
    if args.many_only:
        build_many(os.path.join(args.out, "many"), args.scale, prose)
        return
    if not args.package_only:
        count = max(1, int(TREE_FILES * args.scale))
        build_tree(os.path.join(args.out, "tree"), count, int(TREE_BYTES * args.scale), rng, prose, code)
        with open(os.path.join(args.out, "text"), "wb") as f:
            f.write(prose.make(rng, int(TEXT_BYTES * args.scale)))
    build_package(os.path.join(args.out, "package"), args.scale, prose, code)
    if not args.package_only:
        build_many(os.path.join(args.out, "many"), args.scale, prose)


if __name__ == "__main__":
    main()
