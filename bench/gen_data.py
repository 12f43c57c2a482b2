#!/usr/bin/env python3
"""Builds the benchmark's data sets, the same bytes on every run.

  gen_data.py OUT_DIR [--scale S]

OUT_DIR/tree  a mixed tree: prose, source code, low-entropy binary records
              and incompressible data in 5,170 files of about 210 MB
OUT_DIR/text  one prose file of 100 MB

--scale shrinks both (0.1 gives 517 files of about 21 MB and a 10 MB text)
for quick runs.
"""
import argparse
import itertools
import math
import os
import random

TREE_FILES = 5170
TREE_BYTES = 210 * 1000 * 1000
TEXT_BYTES = 100 * 1000 * 1000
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


def build_tree(root, scale, rng, prose, code):
    count = max(1, int(TREE_FILES * scale))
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
    for i, size in enumerate(file_sizes(rng, count, int(TREE_BYTES * scale))):
        kind = rng.choices(names, weights)[0]
        path = os.path.join(root, rng.choice(dirs) + f"f{i:05d}.{kind}")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(makers[kind](size))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--scale", type=float, default=1.0)
    args = ap.parse_args()
    rng = random.Random(SEED)
    letters = "etaoinshrdlcumwfgypbvkjxqz"
    prose = TextSource(rng, 40000, (6, 16), word_pool(rng, 20000, letters, 1, 10), False)
    code = TextSource(rng, 20000, (2, 9), word_pool(rng, 3000, letters + "_(){};=*+-<>,.0123456789", 1, 12), True)
    build_tree(os.path.join(args.out, "tree"), args.scale, rng, prose, code)
    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.out, "text"), "wb") as f:
        f.write(prose.make(rng, int(TEXT_BYTES * args.scale)))


if __name__ == "__main__":
    main()
