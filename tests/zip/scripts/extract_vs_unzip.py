#!/usr/bin/env python3
"""Extracts every archive of the test data, and archives that several zip
writers make here, with `zextract extract` and with Info-ZIP `unzip`, each
with the archive's known password. Every file unzip writes must come out of
zextract byte for byte: at the same path when the path is ASCII (other names
are converted by different code pages), among zextract's files otherwise.
Where unzip reports a problem its files are not compared. zextract must end
with 0, 1 or 2 within two minutes, and must never write outside its
destination.

The command line's reports (member lines, summary, exit codes) are checked
on archives made here.

Usage: extract_vs_unzip.py ZEXTRACT TESTDATA_ZIP_DIR
Prints one line per difference and a closing 'N passed, N failed' line."""
import hashlib
import os
import subprocess
import sys
import tempfile

from compare_with_unzip import archives, make_archives

# Archives where a difference from unzip is expected, with the reason.
CENTRAL = "the central directory's record is what counts; unzip trusts the local header"
KNOWN = {
    "commons-compress/COMPRESS-380.zip": "Deflate64 (method 9) is not supported: said as such, nothing written",
    "libarchive/test_read_format_zip_size_exceeds_declared_deflate.zip":
        "data beyond the declared uncompressed size is refused and the CRC fails",
    "libzip/incons-central-compression-method.zip": CENTRAL,
    "libzip/incons-central-compsize-larger.zip": "the central compressed size runs the member's data into the "
                                                 "central directory: refused as overlapping components",
    "libzip/incons-central-crc.zip": CENTRAL,
}


def passwords(root):
    known = {}
    with open(os.path.join(root, "passwords.tsv"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            path, password = line.rstrip("\n").split("\t")
            known[path] = password
    return known


def files_of(folder):
    """Relative path -> bytes of every regular file below folder."""
    found = {}
    for here, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(here, name)
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    found[os.path.relpath(path, folder)] = f.read()
    return found


def compare(zextract, archive, password, scratch):
    """A problem description, or None."""
    by_unzip = os.path.join(scratch, "unzip")
    sandbox = os.path.join(scratch, "sandbox")
    by_zextract = os.path.join(sandbox, "out")
    os.makedirs(by_unzip)
    os.makedirs(by_zextract)
    unzip = subprocess.run(["unzip", "-qq", "-o", "-P", password, archive, "-d", by_unzip],
                           capture_output=True, stdin=subprocess.DEVNULL)
    try:
        run = subprocess.run([zextract, "extract", archive, "-o", "-P", password, "-d", by_zextract],
                             capture_output=True, stdin=subprocess.DEVNULL, timeout=120)
    except subprocess.TimeoutExpired:
        return "zextract hung"
    if run.returncode not in (0, 1, 2):
        return f"zextract crashed or misbehaved (exit {run.returncode}): {run.stderr[-300:]!r}"
    if os.listdir(sandbox) != ["out"]:
        return f"zextract wrote outside its destination: {os.listdir(sandbox)}"
    expected, got = files_of(by_unzip), files_of(by_zextract)
    unzip_clean = unzip.returncode == 0
    got_hashes = {hashlib.sha256(data).hexdigest() for data in got.values()}
    problems = []
    for path, data in sorted(expected.items()) if unzip_clean else ():
        if path.isascii():
            if path not in got:
                problems.append(f"{path} missing")
            elif got[path] != data:
                problems.append(f"{path} differs")
        elif hashlib.sha256(data).hexdigest() not in got_hashes:
            problems.append(f"{path!r} missing or differs")
    if unzip_clean and run.returncode != 0:
        problems.append(f"zextract exit {run.returncode} where unzip succeeded: {run.stdout[-300:]!r}")
    return "; ".join(problems) or None


def cli_reports(zextract, made):
    """Problems with zextract's member lines, summaries and exit codes."""
    encrypted = os.path.join(made, "infozip-best-encrypted.zip")
    plain = os.path.join(made, "python-deflated.zip")
    if not os.path.exists(encrypted):
        return ["Info-ZIP zip made no encrypted archive"]
    out = os.path.join(made, "cli-out")

    def run(*args):
        r = subprocess.run([zextract, *args], capture_output=True, text=True, stdin=subprocess.DEVNULL)
        return r.returncode, r.stdout, r.stderr

    cases = [
        # (arguments, exit code, lines expected in standard output, start of standard error)
        (["test", encrypted, "-P", "secret"], 0, ["readme.txt\tOK", "7 of 7 members extracted"], ""),
        (["test", encrypted, "-P", "wrong"], 1, ["readme.txt\tpassword rejected"], ""),
        (["extract", plain, "-d", out, "*.txt"], 0, ["readme.txt\tOK", "2 of 2 members extracted"], ""),
        (["extract", plain, "-d", out, "-n", "readme.txt"], 1,
         ["readme.txt\tskipped: file exists", "0 of 1 members extracted"], ""),
        (["extract", plain, "-d", out, "readme.txt"], 1, ["0 of 1 members extracted"], ""),  # no terminal: kept
        (["extract", plain, "-d", out, "-o", "readme.txt"], 0, ["readme.txt\tOK"], ""),
        (["extract", os.path.join(made, "missing.zip"), "-d", out], 2, [], "EFOpenError: Cannot open file "),
        (["extract"], 2, [], "usage: "),
    ]
    problems = []
    for args, code, lines, error in cases:
        got_code, stdout, stderr = run(*args)
        got_lines = stdout.splitlines()
        if got_code != code or any(line not in got_lines for line in lines) or not stderr.startswith(error):
            problems.append(f"zextract {' '.join(args[:1] + args[2:])}: exit {got_code}, "
                            f"stdout {stdout!r}, stderr {stderr!r}")
    return problems


def data_reports(zextract, root):
    """Problems with zextract's reports on test data that other tools wrote
    in their own ways: shifted, numbered as a later disk, short of entries,
    ZIP64, of a method the engine does not decode."""
    cases = [
        # (archive, exit code, lines expected in standard output, start of standard error)
        ("commons-compress/bla-stored-dd.zip", 0, ["test1.xml\tOK", "test2.xml\tOK", "2 of 2 members extracted"], ""),
        ("libzip/multidisk.zip", 0, ["testfile.txt\tOK"], ""),
        ("libzip/incons-file-count-high.zip", 2, ["a\tOK"],
         "EBadZipFile: 31 entries of the central directory could not be read"),
        ("go-archive-zip/zip64.zip", 0, ["README\tOK"], ""),
        ("commons-compress/COMPRESS-380.zip", 1, ["input2\tunsupported: method 9 (Deflate64)"], ""),
    ]
    problems = []
    for archive, code, lines, error in cases:
        r = subprocess.run([zextract, "test", os.path.join(root, archive)], capture_output=True, text=True,
                           stdin=subprocess.DEVNULL)
        got = r.stdout.splitlines()
        if r.returncode != code or any(line not in got for line in lines) or not r.stderr.startswith(error):
            problems.append(f"zextract test {archive}: exit {r.returncode}, stdout {r.stdout!r}, "
                            f"stderr {r.stderr!r}")
    return problems


def main():
    zextract, root = os.path.abspath(sys.argv[1]), sys.argv[2]
    known = passwords(root)
    passed = failed = 0
    with tempfile.TemporaryDirectory() as made:
        made_archives = [(path, "secret") for path in make_archives(made)]
        problems = cli_reports(zextract, made) + data_reports(zextract, root)
        for problem in problems:
            print(problem)
        failed += len(problems)
        data_archives = [(path, known.get(os.path.relpath(path, root), "x")) for path in archives(root)]
        for number, (path, password) in enumerate(made_archives + data_archives):
            rel = os.path.relpath(path, root) if path.startswith(root) else os.path.basename(path)
            with tempfile.TemporaryDirectory() as scratch:
                problem = compare(zextract, path, password, scratch)
            if problem and rel not in KNOWN:
                failed += 1
                print(f"{rel}: {problem}")
            else:
                passed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
