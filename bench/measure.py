#!/usr/bin/env python3
"""Runs the extraction benchmark and prints its table. bench/run.sh calls it
after building the tools, the data and the archives.

  measure.py --work DIR --zextract PATH --engine-bench PATH [--rounds N]
             [--install-bench PATH --package-password TEXT]
             [--legacy DIR] [--only TEXT]

--only keeps the rows whose name contains TEXT (and skips the engine
figures), for a quick look at one archive kind while working on it.

Each round runs every command once, in an order that rotates from round to
round so that a slow spell of a shared machine hits all of them alike. A
ratio is the command's time over `unzip`'s time in the same round; the table
gives the median of those per-round ratios, by wall time and by CPU time
(user + system, of the command and its children), the median times and the
peak memory (largest resident set over the rounds, from GNU time). All the
tools are single-threaded and write into the page cache, so on an idle
machine the two agree; on a shared one the wall time also counts waiting
for a core, and the goals are judged on the CPU ratio.

The installer row installs WORK/package.zip (2,000 files) headless with
install_bench and extracts it with zextract into the same folder; its ratio
is the installer's time over zextract's.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

PASSWORD = "benchpass"

# kind, archive, password, goal for zextract extract (ratio to unzip)
ARCHIVES = [
    ("mixed tree, deflate -6", "tree-d6.zip", None, 0.40),
    ("one 100 MB text, deflate -6", "text-d6.zip", None, 0.35),
    ("mixed tree, stored", "tree-st.zip", None, 0.18),
    ("mixed tree, deflate + encryption", "tree-enc.zip", PASSWORD, 0.45),
]

# The members' records are the memory that grows with an archive: this one
# holds 50,000 (the previous rows 5,494 at most). No speed goal.
MANY = ("50,000 small files, deflate -6", "many-d6.zip")

# Legacy methods, from the repository's test archives. A peer that cannot
# decode a method exits with an error, and its row says so instead of
# timing it (bsdtar decodes none of the three, unzip no reduce).
LEGACY = [
    ("legacy: implode", "pkzip-dos/PKZ110EI.ZIP"),
    ("legacy: shrink", "pkzip-dos/PKZ110ES.ZIP"),
    ("legacy: reduce", "pkzip-dos/PKZ80B4.ZIP"),
]

INFLATE_GOAL = 2.0  # engine over zlib streaming, 100 MB text
MEMORY_GOAL_KB = 4096


def extract_commands(zextract, archive, password, out):
    pw_z = ["-P", password] if password else []
    pw_u = ["-P", password] if password else []
    pw_b = ["--passphrase", password] if password else []
    return {
        "zextract": [zextract, "extract", archive, "-d", out, "-o"] + pw_z,
        "unzip": ["unzip", "-q", "-o"] + pw_u + [archive, "-d", out],
        "bsdtar": ["bsdtar", "-xf", archive, "-C", out] + pw_b,
    }


def test_commands(zextract, archive, password):
    pw = ["-P", password] if password else []
    return {
        "zextract test": [zextract, "test", archive] + pw,
        "unzip -tq": ["unzip", "-tq"] + pw + [archive],
    }


def timed(cmd, out_dir, mem_file):
    """Wall seconds, CPU seconds (user + system), peak resident set (KB) and
    exit code of one run."""
    if out_dir:
        shutil.rmtree(out_dir, ignore_errors=True)
        os.makedirs(out_dir)
    # The previous command's output goes to disk before this one starts, so
    # that the kernel's writeback does not run alongside it.
    os.sync()
    start = time.perf_counter()
    child = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", mem_file] + cmd, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    with open(mem_file) as f:
        peak = int(f.read().split()[-1])
    return seconds, usage.ru_utime + usage.ru_stime, peak, os.waitstatus_to_exitcode(status)


def uncompressed_bytes(zextract, archive):
    out = subprocess.run([zextract, "list", archive], capture_output=True, text=True, check=True).stdout
    return sum(int(line.split("\t")[3]) for line in out.splitlines() if line)


class Row:
    def __init__(self, name, commands, out_dir, size, goal=None):
        self.name, self.commands, self.out_dir, self.size, self.goal = name, commands, out_dir, size, goal
        self.times = {k: [] for k in commands}
        self.cpu = {k: [] for k in commands}
        self.peaks = {k: 0 for k in commands}
        self.failures = {k: 0 for k in commands}  # the last failing run's exit code


def run_rounds(rows, rounds, mem_file):
    jobs = [(row, tool) for row in rows for tool in row.commands]
    if not jobs:
        return
    for r in range(rounds):
        shift = r * len(jobs) // rounds
        for row, tool in jobs[shift:] + jobs[:shift]:
            seconds, cpu, peak, code = timed(row.commands[tool], row.out_dir, mem_file)
            if code != 0:
                row.failures[tool] = code
            row.times[tool].append(seconds)
            row.cpu[tool].append(cpu)
            row.peaks[tool] = max(row.peaks[tool], peak)
        print(f"  round {r + 1} of {rounds} done", flush=True)


def ratio(row, samples, tool, base):
    if base not in samples or row.failures[tool] or row.failures[base]:
        return None
    return statistics.median(t / b for t, b in zip(samples[tool], samples[base]))


def engine_figures(engine_bench, archive, rounds, password=None):
    command = [engine_bench, archive, str(rounds)] + ([password] if password else [])
    out = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    return {k: float(v) for k, v in (line.split() for line in out.splitlines())}


def load():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--work", required=True)
    ap.add_argument("--zextract", required=True)
    ap.add_argument("--engine-bench", required=True)
    ap.add_argument("--install-bench")
    ap.add_argument("--package-password")
    ap.add_argument("--legacy")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--only")
    args = ap.parse_args()
    mem_file = os.path.join(args.work, "peak.txt")
    out = os.path.join(args.work, "out")
    load_before = load()

    rows = []
    for name, archive, password, goal in ARCHIVES:
        path = os.path.join(args.work, archive)
        rows.append(Row(name, extract_commands(args.zextract, path, password, out), out,
                        uncompressed_bytes(args.zextract, path), goal))
    many = os.path.join(args.work, MANY[1])
    if os.path.exists(many):
        rows.append(Row(MANY[0], extract_commands(args.zextract, many, None, out), out,
                        uncompressed_bytes(args.zextract, many)))
    for name, archive in LEGACY:
        path = os.path.join(args.legacy or "", archive)
        if args.legacy and os.path.exists(path):
            rows.append(Row(name, extract_commands(args.zextract, path, None, out), out,
                            uncompressed_bytes(args.zextract, path)))
    package = os.path.join(args.work, "package.zip")
    if args.install_bench and os.path.exists(package):
        commands = {
            "zextract": [args.zextract, "extract", package, "-d", out, "-o", "-P", args.package_password],
            "installer": [args.install_bench, package, out],
        }
        rows.append(Row("installer: package of 2,000 files", commands, out,
                        uncompressed_bytes(args.zextract, package)))
    for name, archive, password, _ in ARCHIVES[:2] + ARCHIVES[3:]:
        path = os.path.join(args.work, archive)
        rows.append(Row("test: " + name, test_commands(args.zextract, path, password), None,
                        uncompressed_bytes(args.zextract, path)))
    if args.only:
        rows = [row for row in rows if args.only in row.name]
        if not rows:
            sys.exit(f"no row's name holds {args.only!r}")
    print(f"{args.rounds} interleaved rounds, load average {load_before} at the start", flush=True)
    # Deleting 50,000 files leaves the file system slower at creating files
    # for a while, whichever tool comes next: that row runs on its own,
    # after the others.
    run_rounds([row for row in rows if row.name != MANY[0]], args.rounds, mem_file)
    run_rounds([row for row in rows if row.name == MANY[0]], args.rounds, mem_file)
    load_after = load()

    engine = {} if args.only else {
        "text": engine_figures(args.engine_bench, os.path.join(args.work, "text-d6.zip"), args.rounds),
        "tree": engine_figures(args.engine_bench, os.path.join(args.work, "tree-d6.zip"), args.rounds),
        "encrypted": engine_figures(args.engine_bench, os.path.join(args.work, "tree-enc.zip"), args.rounds,
                                    PASSWORD),
    }

    lines = []
    head = (f"{'archive':38} {'MB':>6} {'tool':>14} {'wall s':>7} {'cpu s':>7} {'MB/cpu-s':>8} {'ratio':>6} "
            f"{'cpu ratio':>9} {'goal':>6} {'peak KB':>8}")
    lines += [head, "-" * len(head)]
    verdicts = []
    dash = "-"
    for row in rows:
        bases = [b for b in ("unzip", "unzip -tq") if b in row.times]
        base = bases[0] if bases else "zextract" if "installer" in row.times else None
        for tool in row.times:
            wall = statistics.median(row.times[tool])
            cpu = statistics.median(row.cpu[tool])
            r = ratio(row, row.times, tool, base) if base else None
            rc = ratio(row, row.cpu, tool, base) if base else None
            goal = ""
            if tool == "zextract" and row.goal is not None:
                ok = rc is not None and rc <= row.goal
                goal = f"{row.goal:.2f}{'' if ok else '!'}"
                verdicts.append((f"{row.name}: cpu ratio {rc if rc is None else f'{rc:.2f}'} "
                                 f"(wall {r if r is None else f'{r:.2f}'}) <= {row.goal:.2f}", ok))
            if row.failures[tool]:
                lines.append(f"{row.name:38.38} {row.size / 1e6:6.1f} {tool:>14}  failed (exit code {row.failures[tool]})")
                continue
            lines.append(f"{row.name:38.38} {row.size / 1e6:6.1f} {tool:>14} {wall:7.3f} {cpu:7.3f} "
                         f"{row.size / cpu / 1e6:8.1f} {f'{r:.2f}' if r else dash:>6} "
                         f"{f'{rc:.2f}' if rc else dash:>9} {goal:>6} {row.peaks[tool]:8d}")
    if engine:
        lines.append("")
        lines.append("engine hot paths, MB per CPU second (inflate: of output, with CRC; decryption: of input)")
        for kind in ("text", "tree"):
            figures = engine[kind]
            e, z, l = figures["inflate_engine"], figures["inflate_zlib"], figures["inflate_libdeflate"]
            lines.append(f"  inflate {kind:5}: engine {e:7.1f}  zlib streaming {z:7.1f}  libdeflate {l:7.1f}  "
                         f"engine/zlib {e / z:.2f}")
        f = engine["text"]
        lines.append(f"  CRC-32: engine {f['crc_engine']:.0f}  zlib {f['crc_zlib']:.0f}  libdeflate {f['crc_libdeflate']:.0f}"
                     f"  byte table {f['crc_bytetable']:.0f}")
        lines.append(f"  decryption: engine {f['decrypt_engine']:.1f}")
        enc = engine["encrypted"]
        lines.append(f"  inflate tree, encrypted: engine {enc['inflate_encrypted_engine']:.1f}  "
                     f"decryption alone {enc['decrypt_only']:.1f} (of output)")
        text_ratio = engine["text"]["inflate_engine"] / engine["text"]["inflate_zlib"]
        verdicts.append((f"inflate on the text: engine/zlib {text_ratio:.2f} >= {INFLATE_GOAL}", text_ratio >= INFLATE_GOAL))
    for label, chosen in (("", lambda row: row.name != MANY[0]), (f", {MANY[0]}", lambda row: row.name == MANY[0])):
        zpeaks = [row.peaks["zextract"] for row in rows if "zextract" in row.peaks and chosen(row)]
        if zpeaks:
            verdicts.append((f"zextract peak memory{label} {min(zpeaks)}..{max(zpeaks)} KB <= {MEMORY_GOAL_KB} KB",
                             max(zpeaks) <= MEMORY_GOAL_KB))
    lines.append("")
    lines.append(f"load average: {load_before} at the start, {load_after} at the end (2 cores)")
    lines.append("goals:")
    lines += [f"  {'met    ' if ok else 'MISSED '} {text}" for text, ok in verdicts]
    print("\n".join(lines))
    shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    main()
