"""Checks a Wine prefix against the uninstall log the installer wrote.

check_installation.py PREFIX LOG installed|removed

installed: the log has the header and lists the package's files, the setup
copy and the seven shortcuts, all present. removed: every listed path is
gone, with the installation directory and the program group, while the
working directory and the uninstall program stay.
"""
import os
import sys

prefix, log_path, state = sys.argv[1:4]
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


lines = open(log_path, "rb").read().decode("cp1251").split("\r\n")
if lines[-1] != "":
    failures.append("the log does not end with CR LF")
header, listed = lines[0], [l for l in lines[1:] if l]
if header != ("Удаление Vireo|Удалить систему Vireo и связанные с ней компоненты?|"
              "Система Vireo полностью удалена.|"
              "Система Vireo удалена, за исключением следующих файлов:|"):
    failures.append(f"header {header!r}")

install = "C:\\Program Files\\ZOLT"
group = next((os.path.dirname(p.replace("\\", "/")) for p in listed if p.endswith("\\Vireo\\Vireo.lnk")), None)
if state == "installed":
    for name in ("Vireo.exe", "loadzolt.dat", "KV.INI", "ZOLT.ini", "Results.vro", "readme.txt", "license.txt",
                 "KV4.pdf", "SAMPLES\\Begin\\Begin1.pas", "ZOLTSetup.exe", "UNINST\\ZOLTUninstall.lnk"):
        if install + "\\" + name not in listed:
            failures.append(f"{name} not in the log")
    if sum(p.endswith(".lnk") for p in listed) != 7:
        failures.append("the log does not list seven shortcuts")
    if any(p.upper().startswith("C:\\WINDOWS") for p in listed):
        failures.append("a system file is listed")
    failures += [f"listed but missing: {p}" for p in listed if not os.path.isfile(host_path(p))]
else:
    failures += [f"left behind: {p}" for p in listed if os.path.exists(host_path(p))]
    for gone in [install] + ([group.replace("/", "\\")] if group else []):
        if os.path.exists(host_path(gone)):
            failures.append(f"directory left behind: {gone}")
    for kept in ("C:\\windows\\system32\\tavrunex.exe", "C:\\ZOLTWork\\Results.vro"):
        if not os.path.exists(host_path(kept)):
            failures.append(f"removed although not the installation's: {kept}")

for f in failures:
    print("FAIL:", f)
if failures:
    sys.exit(1)
print(f"{state}: {len(listed)} listed paths as expected")
