#!/usr/bin/env bash
# The setup mode end to end under Wine. Usage: setup_e2e.sh host.exe driver.exe check.exe outdir
# 1. Without "Vireo.exe" beside it the program shows the first fatal message and ends.
# 2. With it and "loadzolt.dat": the student chooses a working directory,
#    creates the results file, copies the samples and leaves; the files, the
#    link (loaded back through the shell) and the registry are then checked.
# 3. In a second program directory, all with the mouse: a working directory
#    chosen, the about window opened and closed, "Создать" clicked: the owner
#    dialog comes (the page was not entered again) and its name heads the file.
set -euo pipefail
host=$(realpath "$1"); driver=$(realpath "$2"); check=$(realpath "$3"); out=$4
here=$(cd "$(dirname "$0")" && pwd)
run="$here/../run.sh"

rm -rf "$out"; mkdir -p "$out"; out=$(realpath "$out")
fixture="$out/fixture"
mkdir -p "$fixture/prog" "$fixture/work"
cp "$host" "$fixture/prog/ZOLTSetup.exe"
# The mouse run's program directory is short, so that its 8.3 form fits the
# directory record. It and the prefix kept between runs go also on a failure.
mouse=$(mktemp -d /tmp/zsXXXXXX)
trap 'WINEPREFIX="$out/run-work/prefix" wineserver -k 2>/dev/null || true; rm -rf "$mouse" "$out/run-work/prefix"' EXIT
winpath() { echo "Z:$1" | tr / '\\'; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# --- 1. No environment beside the program.
cat >"$out/missing.scenario" <<'SCEN'
wait|Ошибка
answer|Не найдена программа Vireo.exe.|OK|Ошибка
SCEN
bash "$run" "$fixture/prog/ZOLTSetup.exe" "$out/missing.scenario" "$driver" "$out/run-missing"
[ ! -e "$fixture/prog/KV.INI" ] || fail "settings written after a fatal start"

# --- 2. A working directory, a results file, closing.
cp "$host" "$fixture/prog/Vireo.exe"   # any executable stands in for the environment
echo marker >"$fixture/prog/loadzolt.dat"
mkdir -p "$fixture/prog/SAMPLES/SUB"
echo "begin end." >"$fixture/prog/SAMPLES/SUB/ONE.PAS"
work=$(winpath "$fixture/work")
cat >"$out/work.scenario" <<SCEN
wait|ZOLT Setup - Настройка рабочего каталога
expect|Определить [F5]
expect|Выход
key|F5
wait|Выбор каталога
settext|1|$work
click|OK
wait|ZOLT Setup - Настройка рабочего каталога
expect|$work
expect|Создать [F6]
key|F6
wait|Создание файла результатов
settext|1|Иванов Пётр
click|OK
wait|ZOLT Setup - Настройка рабочего каталога
expect|Иванов Пётр
expect|Удалить [F6]
expect|Готово
screenshot|setup.png
key|F7
answer|Перезаписывать файлы с примерами|Да|Подтверждение
answer|SUB\\ONE.PAS.|OK|Информация
wait|ZOLT Setup - Настройка рабочего каталога
key|Esc
waitclosed|ZOLT Setup - Настройка рабочего каталога
SCEN
E2E_KEEP_PREFIX=1 bash "$run" "$fixture/prog/ZOLTSetup.exe" "$out/work.scenario" "$driver" "$out/run-work"
WINEPREFIX="$out/run-work/prefix" WINEARCH=win32 WINEDEBUG=-all wine "$check" "$work\\Vireo.lnk" \
  | tr -d '\r' | iconv -f cp1251 -t utf-8 >"$out/shell.txt"

# --- 3. The mouse, in the prefix of run 2 (its first start is paid already).
mkdir -p "$mouse/prog" "$mouse/work"
cp "$host" "$mouse/prog/ZOLTSetup.exe"
cp "$host" "$mouse/prog/Vireo.exe"
echo marker >"$mouse/prog/loadzolt.dat"
mouse_work=$(winpath "$mouse/work")
main="ZOLT Setup - Настройка рабочего каталога"
cat >"$out/mouse.scenario" <<SCEN
wait|$main
mouseclick|Определить [F5]
wait|Выбор каталога
expect|Сеть...
settext|1|$mouse_work
mouseclick|OK
waitclosed|Выбор каталога
wait|$main
expect|Создать [F6]
mouseclick|Сведения об авторах [F1]
wait|Сведения об авторах
mouseclick|OK
waitclosed|Сведения об авторах
wait|$main
expect|Создать [F6]
mouseclick|Создать [F6]
wait|Создание файла результатов
screenshot|owner.png
settext|1|Сидоров Пётр
mouseclick|OK
waitclosed|Создание файла результатов
wait|$main
expect|Сидоров Пётр
expect|Готово
mouseclick|Сведения об авторах [F1]
wait|Сведения об авторах
mouseclick|OK
waitclosed|Сведения об авторах
wait|$main
expect|Готово
screenshot|mouse.png
mouseclick|Готово
waitclosed|$main
SCEN
E2E_PREFIX="$out/run-work/prefix" bash "$run" "$mouse/prog/ZOLTSetup.exe" "$out/mouse.scenario" "$driver" "$out/run-mouse"
WINEPREFIX="$out/run-work/prefix" WINEARCH=win32 WINEDEBUG=-all wine "$check" "$mouse_work\\Vireo.lnk" \
  "$(winpath "$mouse/prog")" | tr -d '\r' | iconv -f cp1251 -t utf-8 | sed -n 's/^short path=//p' >"$out/mouse-short.txt"
prog=$(winpath "$fixture/prog")
cat >"$out/shell.expected" <<EXP
link target=$prog\\Vireo.exe
link arguments=
link workdir=
HKCR\\.pas=pas
HKCR\\pas=Pascal program
HKCR\\pas\\DefaultIcon=$prog\\Vireo.exe,1
HKCR\\pas\\Shell=Open
HKCR\\pas\\Shell\\Open=Open
HKCR\\pas\\Shell\\Open\\command="$prog\\Vireo.exe" "%1"
EXP
diff "$out/shell.expected" "$out/shell.txt" || fail "link or association differs"
[ "$(cat "$fixture/work/SAMPLES/SUB/ONE.PAS")" = "begin end." ] || fail "samples not copied"

python3 - "$fixture" "$work" "$mouse" "$out/mouse-short.txt" <<'PY'
import sys, os
fixture, work, mouse, short_file = sys.argv[1:5]
def fail(msg):
    print("FAIL:", msg); sys.exit(1)
def records(path):
    data = open(path, "rb").read()
    if len(data) != 3 * 79: fail(f"{path}: {len(data)} bytes, not three records")
    recs = [data[i * 79:(i + 1) * 79] for i in range(3)]
    for r in recs:
        if r[0] != 78: fail(f"{path}: record length byte {r[0]}")
    return [r[1:] for r in recs]
header = records(os.path.join(fixture, "work", "Results.vro"))[0]
want = "Иванов Пётр|10ZOLT1".encode("cp866").ljust(78, b" ")
if header != want: fail(f"working directory header {header!r}")
env_header = records(os.path.join(fixture, "prog", "Results.vro"))[0].rstrip(b" ")
if not env_header.endswith(b"|10ZOLT1"): fail(f"environment header {env_header!r}")
kv = open(os.path.join(fixture, "prog", "KV.INI"), "rb").read().decode("cp1251")
for line in ("Path=" + work, "Label=Иванов Пётр", "ZOLT1=1"):
    if line not in kv.splitlines(): fail(f"KV.INI lacks {line!r}: {kv!r}")
zolt = open(os.path.join(fixture, "prog", "ZOLT.ini"), "rb").read().decode("cp1251")
if "WorkDir=" + work + "\\" not in zolt.splitlines(): fail(f"ZOLT.ini: {zolt!r}")
if not os.path.exists(os.path.join(fixture, "work", "Vireo.lnk")): fail("no Vireo.lnk")

# Run 3: the name typed in the owner dialog heads the file; record 2 is the
# program directory's short form, as the system gives it, in code page 866.
header, directory, _ = records(os.path.join(mouse, "work", "Results.vro"))
want = "Сидоров Пётр|10ZOLT1".encode("cp866").ljust(78, b" ")
if header != want: fail(f"mouse run header {header!r}")
short = open(short_file, encoding="utf-8").read().strip()
if not short or short == "<none>" or len(short) > 69: fail(f"short form of the program directory: {short!r}")
if directory != short.encode("cp866").ljust(78, b" "): fail(f"directory record {directory!r}, short form {short!r}")
kv = open(os.path.join(mouse, "prog", "KV.INI"), "rb").read().decode("cp1251")
if "Label=Сидоров Пётр" not in kv.splitlines(): fail(f"mouse run KV.INI: {kv!r}")
print("setup e2e: files as expected")
PY
