#!/usr/bin/env bash
# Lays out an installation in a new prefix as the installer leaves it, with
# one listed path that is a directory, runs the uninstall program on its log
# through a scenario, and checks what is left on disk.
# Usage: run_uninstaller.sh tavrunex.exe scenario driver.exe outdir
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exe=$(realpath "$1"); scenario=$(realpath "$2"); driver=$(realpath "$3"); out=$(realpath -m "$4")

prefix="$out.prefix"
rm -rf "$prefix"; trap 'rm -rf "$prefix"' EXIT
install="$prefix/drive_c/Program Files/ZOLT"
mkdir -p "$install/UNINST" "$install/SAMPLES/Begin" "$install/KV4.pdf"
for f in Vireo.exe readme.txt ZOLTSetup.exe SAMPLES/Hello.pas SAMPLES/Begin/Begin1.pas "SAMPLES/Пример.pas" \
         KV4.pdf/inside.txt; do
  printf 'x' > "$install/$f"
done
chmod a-w "$install/readme.txt"
win='C:\Program Files\ZOLT'
{
  printf '%s\r\n' 'Удаление Vireo|Удалить систему Vireo и связанные с ней компоненты?|Система Vireo полностью удалена.|Система Vireo удалена, за исключением следующих файлов:|'
  for f in 'Vireo.exe' 'readme.txt' 'SAMPLES\Hello.pas' 'SAMPLES\Begin\Begin1.pas' 'SAMPLES\Пример.pas' 'KV4.pdf' 'ZOLTSetup.exe'; do
    printf '%s\\%s\r\n' "$win" "$f"
  done
} | iconv -f UTF-8 -t CP1251 > "$install/UNINST/zolt.log"

# Wine reads host file names in the locale's charset: UTF-8, as they were written.
E2E_LOCALE="${E2E_LOCALE:-C.UTF-8}" E2E_PREFIX="$prefix" bash "$here/../../e2e/run.sh" "$exe" "$scenario" "$driver" "$out" "$win\\UNINST\\zolt.log"

left=$(cd "$install" && find . | sort | tr '\n' ' ')
expected='. ./KV4.pdf ./KV4.pdf/inside.txt '
if [ "$left" != "$expected" ]; then
  echo "left in the installation directory: $left (expected: $expected)" >&2
  exit 1
fi
echo "only the listed directory is left"
