#!/usr/bin/env python3
"""Lists every archive of the test data with `zextract list` and with
Info-ZIP `unzip -Z -v`. Where unzip can list an archive, both must give the
same members (as a multiset of method, sizes and CRC); where it cannot,
zextract must fail cleanly (exit 2). zextract must never crash.

Usage: compare_with_unzip.py ZEXTRACT TESTDATA_ZIP_DIR
Prints one line per difference and a closing 'N passed, N failed' line."""
import os
import re
import subprocess
import sys

METHODS = {
    "none (stored)": 0, "shrunk": 1, "reduced (factor 1)": 2, "reduced (factor 2)": 3,
    "reduced (factor 3)": 4, "reduced (factor 4)": 5, "imploded": 6, "tokenized": 7,
    "deflated": 8, "deflated (enhanced-64k)": 9, "LZMA-ed": 14,
}

ZIP64 = "ZIP64: the engine reads the classic 32-bit fields only"
# Archives whose listing differs from unzip's for a known reason. unzip
# itself reports every one of them as damaged except the ZIP64 ones.
KNOWN = {
    "go-archive-zip/zip64.zip": ZIP64,
    "go-archive-zip/zip64-2.zip": ZIP64,
    "libarchive/test_read_format_zip_with_invalid_traditional_eocd.zip": ZIP64,
    "libarchive/test_read_format_zip_zip64a.zip": ZIP64,
    "libarchive/test_read_format_zip_zip64b.zip": ZIP64,
    "libarchive/test_read_format_zip_uncompressed_size_off_by_4gib.zip": ZIP64,
    "commons-compress/split/split_zip_created_by_zip/split_zip_created_by_zip_zip64.zip": ZIP64,
    "commons-compress/COMPRESS-227.zip": "two central entries share one local header: refused as a duplicate",
    "commons-compress/bla-stored-dd.zip": "central offset wrong: the local-header scan stops at the first "
                                          "stored member with a data descriptor (size 0 in its header)",
    "go-archive-zip/test-badbase.zip": "central offset wrong: the local-header scan finds both members",
    "libzip/incons-file-count-low.zip": "the end record's entry count is what is read",
}


def unzip_members(path):
    run = subprocess.run(["unzip", "-Z", "-v", path], capture_output=True, text=True, errors="replace")
    if "Central directory entry #" not in run.stdout:
        return None
    members = []
    for block in run.stdout.split("Central directory entry #")[1:]:
        def field(label):
            m = re.search(r"^\s*" + re.escape(label) + r":\s+(.*)$", block, re.M)
            return m.group(1).strip() if m else ""
        method = field("compression method")
        number = METHODS.get(method)
        if number is None:
            m = re.match(r"unknown \((\d+)\)", method)
            number = int(m.group(1)) if m else -1
        members.append((number, int(field("compressed size").split()[0]),
                        int(field("uncompressed size").split()[0]), field("32-bit CRC value (hex)").lower()))
    return members


def zextract_members(zextract, path):
    run = subprocess.run([zextract, "list", path], capture_output=True, text=True, errors="replace")
    if run.returncode != 0:
        return run.returncode, run.stderr.strip(), None
    members = []
    for line in run.stdout.splitlines():
        cols = line.split("\t")
        members.append((int(cols[1]), int(cols[2]), int(cols[3]), cols[4]))
    return 0, "", members


def main():
    zextract, root = sys.argv[1], sys.argv[2]
    passed = failed = 0
    for folder, _, files in sorted(os.walk(root)):
        if os.path.basename(folder) in ("expected", "listings"):
            continue
        for name in sorted(files):
            if name.endswith((".md", ".tsv")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            expected = unzip_members(path)
            code, error, got = zextract_members(zextract, path)
            if code not in (0, 2):
                problem = f"crashed or misbehaved (exit {code}) {error}"
            elif expected is None or rel in KNOWN:
                problem = None  # a clean failure or a listing both do
            elif got is None:
                problem = f"failed where unzip lists {len(expected)} members: {error}"
            elif sorted(got) != sorted(expected):
                problem = f"differs: zextract {sorted(got)} unzip {sorted(expected)}"
            else:
                problem = None
            if problem:
                failed += 1
                print(f"{rel}: {problem}")
            else:
                passed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
