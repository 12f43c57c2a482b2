"""Checks a Wine prefix against the uninstall log the installer wrote.

check_installation.py PREFIX LOG INSTALL_DIR SYSTEM_DIR installed|removed

installed: the log has the header and lists the package's files, the setup
copy and the seven shortcuts, all present, and every shortcut resolves: its
target file and working directory exist at the very paths it names, as the
shell (64-bit on 64-bit Windows, so without WOW64's redirection) opens them.
removed: every listed path but the results file is gone, with the program
group; the installation directory holds the results file alone, and the
working directory and the uninstall program stay. The association of the extension pas is there
once installed and gone once removed.
"""
import os
import struct
import sys

prefix, log_path, install, system, state = sys.argv[1:]
failures = []


def host_path(win_path):
    """The host path of C:\\..., each component found whatever its case."""
    drive, _, rest = win_path.partition(":\\")
    path = os.path.join(prefix, "drive_" + drive.lower())
    for part in rest.split("\\"):
        if os.path.isdir(path):
            match = [n for n in os.listdir(path) if n.lower() == part.lower()]
            part = match[0] if match else part
        path = os.path.join(path, part)
    return path


def read_link(win_path):
    """(target, arguments, working directory) as a shell link file stores them."""
    data = open(host_path(win_path), "rb").read()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    unicode = flags & 0x80
    pos, target = 0x4C, ""
    if flags & 0x01:  # item id list
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    if flags & 0x02:  # link info: the local path
        size, header, _, _, base, _, suffix = struct.unpack_from("<7I", data, pos)
        if header >= 0x24:
            base_w = struct.unpack_from("<I", data, pos + 0x1C)[0]
            end = data.index(b"\0\0", pos + base_w)
            end += (end - pos - base_w) % 2
            target = data[pos + base_w:end].decode("utf-16-le")
        else:
            target = data[pos + base:data.index(b"\0", pos + base)].decode("cp1251")
            target += data[pos + suffix:data.index(b"\0", pos + suffix)].decode("cp1251")
        pos += size
    strings = {}
    for bit, name in ((0x04, "name"), (0x08, "relative"), (0x10, "dir"), (0x20, "args"), (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, pos)[0]
            width = 2 if unicode else 1
            raw = data[pos + 2:pos + 2 + count * width]
            # Wine counts the terminating zero as well.
            strings[name] = raw.decode("utf-16-le" if unicode else "cp1251").rstrip("\0")
            pos += 2 + count * width
    return target, strings.get("args", ""), strings.get("dir", "")


def pas_association():
    """True when the prefix's registry holds the open command of the extension pas."""
    key = b"[software\\\\classes\\\\pas\\\\shell\\\\open\\\\command]"
    return any(key in open(os.path.join(prefix, f), "rb").read().lower()
               for f in ("system.reg", "user.reg") if os.path.exists(os.path.join(prefix, f)))


lines = open(log_path, "rb").read().decode("cp1251").split("\r\n")
if lines[-1] != "":
    failures.append("the log does not end with CR LF")
header, listed = lines[0], [l for l in lines[1:] if l]
if header != ("Удаление Vireo|Удалить систему Vireo и связанные с ней компоненты?|"
              "Система Vireo полностью удалена.|"
              "Система Vireo удалена, за исключением следующих файлов:|"):
    failures.append(f"header {header!r}")

uninstaller = system + "\\tavrunex.exe"
group = next((os.path.dirname(p.replace("\\", "/")) for p in listed if p.endswith("\\Vireo\\Vireo.lnk")), None)
if state == "installed":
    for name in ("Vireo.exe", "loadzolt.dat", "KV.INI", "ZOLT.ini", "Results.vro", "readme.txt", "license.txt",
                 "KV4.pdf", "SAMPLES\\Begin\\Begin1.pas", "ZOLTSetup.exe", "UNINST\\ZOLTUninstall.lnk"):
        if install + "\\" + name not in listed:
            failures.append(f"{name} not in the log")
    links = [p for p in listed if p.endswith(".lnk")]
    if len(links) != 7:
        failures.append("the log does not list seven shortcuts")
    if any(p.upper().startswith("C:\\WINDOWS") for p in listed):
        failures.append("a system file is listed")
    failures += [f"listed but missing: {p}" for p in listed if not os.path.isfile(host_path(p))]
    if not pas_association():
        failures.append("the setup program did not associate the extension pas")
    for link in filter(lambda p: os.path.isfile(host_path(p)), links):
        target, args, workdir = read_link(link)
        if not os.path.isfile(host_path(target)):
            failures.append(f"{link} names {target}, where nothing is")
        if not os.path.isdir(host_path(workdir)):
            failures.append(f"{link} starts in {workdir}, which does not exist")
        if "Удаление" in link or "ZOLTUninstall" in link:
            if target != uninstaller:
                failures.append(f"{link} starts {target}, not {uninstaller}")
            if args != f'"{install}\\UNINST\\zolt.log"':
                failures.append(f"{link} passes {args}")
else:
    results = install + "\\Results.vro"
    failures += [f"left behind: {p}" for p in listed if p != results and os.path.exists(host_path(p))]
    if group and os.path.exists(host_path(group.replace("/", "\\"))):
        failures.append(f"directory left behind: {group}")
    if pas_association():
        failures.append("the association of the extension pas is left behind")
    left = sorted(os.listdir(host_path(install))) if os.path.isdir(host_path(install)) else []
    if [n.lower() for n in left] != ["results.vro"]:
        failures.append(f"the installation directory holds {left}, not the results file alone")
    for kept in (uninstaller, "C:\\ZOLTWork\\Results.vro", results):
        if not os.path.exists(host_path(kept)):
            failures.append(f"removed although not the installation's: {kept}")

for f in failures:
    print("FAIL:", f)
if failures:
    sys.exit(1)
print(f"{state}: {len(listed)} listed paths as expected")
