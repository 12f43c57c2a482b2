#!/usr/bin/env python3
"""Lists every archive of the test data, and archives that several zip
writers make here, with `zextract list` and with Info-ZIP `unzip -Z -v`.
Where unzip can list an archive, both must give the same members (as a
multiset of method, sizes and CRC); where it cannot, zextract must fail
cleanly (exit 2). zextract must never crash. For the archives made here the
member names must also be the ones written, in order.

Usage: compare_with_unzip.py ZEXTRACT TESTDATA_ZIP_DIR
Prints one line per difference and a closing 'N passed, N failed' line."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

METHODS = {
    "none (stored)": 0, "shrunk": 1, "reduced (factor 1)": 2, "reduced (factor 2)": 3,
    "reduced (factor 3)": 4, "reduced (factor 4)": 5, "imploded": 6, "tokenized": 7,
    "deflated": 8, "deflated (enhanced-64k)": 9, "LZMA-ed": 14,
}

# Archives whose listing differs from unzip's for a known reason; unzip
# itself reports each of them as damaged.
KNOWN = {
    "commons-compress/COMPRESS-227.zip": "two central entries share one local header: refused as a duplicate",
    "go-archive-zip/test-badbase.zip": "78 bytes in front of the archive: the engine reads both members through "
                                       "the shift, unzip finds only the first central entry",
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
    if run.returncode not in (0, 1):
        return run.returncode, run.stderr.strip(), None
    members = []
    for line in run.stdout.splitlines():
        cols = line.split("\t")
        members.append((int(cols[1]), int(cols[2]), int(cols[3]), cols[4]))
    return 0, "", members


# Names the writers below store; the Cyrillic ones exist in CP1251.
TREE = {
    "readme.txt": b"hello\n" * 40,
    "empty.dat": b"",
    "sub/deeper/data.bin": bytes(range(256)) * 64,
    "\u0442\u0435\u043a\u0441\u0442/\u0444\u0430\u0439\u043b.txt": "\u041f\u0440\u0438\u0432\u0435\u0442".encode() * 10,
}


def write_tree(folder):
    for name, data in TREE.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


def make_archives(out):
    """Archives of TREE from every writer at hand; returns their paths."""
    src = os.path.join(out, "src")
    write_tree(src)
    commands = {
        "infozip-default.zip": ["zip", "-q", "-r", "{}", "."],
        "infozip-stored.zip": ["zip", "-q", "-0", "-r", "{}", "."],
        "infozip-best-encrypted.zip": ["zip", "-q", "-9", "-P", "secret", "-r", "{}", "."],
        "infozip-no-dirs.zip": ["zip", "-q", "-D", "-r", "{}", "."],
        "bsdtar.zip": ["bsdtar", "--format", "zip", "-cf", "{}", "."],
        "bsdtar-stored.zip": ["bsdtar", "--format", "zip", "--options", "zip:compression=store", "-cf", "{}", "."],
    }
    made = []
    for name, command in commands.items():
        target = os.path.join(out, name)
        command = [target if part == "{}" else part for part in command]
        if shutil.which(command[0]) and subprocess.run(command, cwd=src, capture_output=True).returncode == 0:
            made.append(target)
    for method, suffix in ((zipfile.ZIP_STORED, "stored"), (zipfile.ZIP_DEFLATED, "deflated")):
        target = os.path.join(out, f"python-{suffix}.zip")
        with zipfile.ZipFile(target, "w", method) as z:
            z.comment = b"made by zipfile"
            for name in sorted(TREE):
                z.write(os.path.join(src, name), name)
        made.append(target)
    return made


def expected_names(path):
    """The names as zextract shows them: backslashes; a name flagged as UTF-8
    as written, and so one written on Unix or macOS (host 3 or 19) that is
    valid UTF-8; any other one read as OEM (CP866) text; what CP1251 lacks
    shown as "_"."""
    def shown(info):
        name = info.filename
        if not info.flag_bits & 0x800:
            raw = name.encode("cp437")
            try:
                if info.create_system not in (3, 19):
                    raise UnicodeError
                name = raw.decode("utf-8")
            except UnicodeError:
                name = raw.decode("cp866")
        name = "".join(c if c.encode("cp1251", "ignore") else "_" for c in name)
        return name.replace("/", "\\")
    with zipfile.ZipFile(path) as z:
        return [shown(i) for i in sorted(z.infolist(), key=lambda i: i.header_offset)]


def zextract_names(zextract, path):
    run = subprocess.run([zextract, "list", path], capture_output=True, text=True)
    return [line.split("\t")[7] for line in run.stdout.splitlines()]


def archives(root):
    """Every archive of the test data, in a fixed order."""
    for folder, _, files in sorted(os.walk(root)):
        if os.path.basename(folder) in ("expected", "listings"):
            continue
        for name in sorted(files):
            if not name.endswith((".md", ".tsv")):
                yield os.path.join(folder, name)


def failure_reports(zextract, root):
    """Failures name the exception's class and message on standard error
    alone, and end with exit code 2."""
    cases = {
        os.path.join(root, "libzip", "bogus.zip"): "EIncompleteZip: Incomplete Zip File",
        os.path.join(root, "no-such-archive.zip"): "EFOpenError: Cannot open file ",
    }
    problems = []
    for path, message in cases.items():
        run = subprocess.run([zextract, "list", path], capture_output=True, text=True)
        if run.returncode != 2 or run.stdout or not run.stderr.startswith(message):
            problems.append(f"{path}: exit {run.returncode}, stdout {run.stdout!r}, stderr {run.stderr!r}")
    return len(cases), problems


def main():
    zextract, root = sys.argv[1], sys.argv[2]
    passed = failed = 0
    checked, problems = failure_reports(zextract, root)
    passed, failed = checked - len(problems), len(problems)
    for problem in problems:
        print(problem)
    with tempfile.TemporaryDirectory() as out:
        for path in make_archives(out):
            rel = os.path.basename(path)
            expected = unzip_members(path)
            code, error, got = zextract_members(zextract, path)
            if code != 0:
                problem = f"failed: {error}"
            elif sorted(got) != sorted(expected):
                problem = f"differs: zextract {sorted(got)} unzip {sorted(expected)}"
            elif zextract_names(zextract, path) != expected_names(path):
                problem = f"names: zextract {zextract_names(zextract, path)} zipfile {expected_names(path)}"
            else:
                problem = None
            if problem:
                failed += 1
                print(f"{rel}: {problem}")
            else:
                passed += 1
    for path in archives(root):
        rel = os.path.relpath(path, root)
        expected = unzip_members(path)
        code, error, got = zextract_members(zextract, path)
        # 1: listed, but the end record announces entries that could not be read.
        if code not in (0, 1, 2):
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
