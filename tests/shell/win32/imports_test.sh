#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Each Windows program must run on a bare Windows: it may import from the
# system's own DLLs only (KERNEL32, USER32, GDI32 and the C runtime that
# Windows ships, msvcrt), everything else linked in, and stay well under
# 1 MB.
#   usage: imports_test.sh OBJDUMP PROGRAM.exe...
set -u
objdump=$1
shift
fail=0
for exe in "$@"; do
  dlls=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr '[:lower:]' '[:upper:]' | sort -u)
  if [ -z "$dlls" ]; then
    echo "FAIL $exe: no import table read"
    fail=1
  fi
  for dll in $dlls; do
    case $dll in
      KERNEL32.DLL | USER32.DLL | GDI32.DLL | MSVCRT.DLL) ;;
      *) echo "FAIL $exe imports $dll"; fail=1 ;;
    esac
  done
  size=$(stat -c %s "$exe")
  if [ "$size" -ge 1000000 ]; then
    echo "FAIL $exe is $size bytes"
    fail=1
  fi
  echo "$(basename "$exe"): $size bytes, imports ${dlls//$'\n'/ }"
done
exit $fail
