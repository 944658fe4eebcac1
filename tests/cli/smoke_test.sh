#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# quadsolve-cli as a script calls it: output, exit codes, the locale's
# separator, batch mode through a pipe. A cross build's program runs under
# the RUNNER given before it (qemu, Node).
# usage: smoke_test.sh [--no-locale-data] [RUNNER...] CLI
# --no-locale-data: the C library has no locale data (WASI), so every
# locale's point is "." there, and the two checks that need ru_RU.UTF-8's
# "," are left out, with a line saying so.
set -u
locale_data=1
if [ "${1-}" = --no-locale-data ]; then
  locale_data=0
  shift
fi
program=("$@")
cli() { "${program[@]}" "$@"; }
fail=0
check() { # name, expected, actual
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"
    fail=1
  fi
}

out=$(cli 1 -3 2); check "solve" $'Дискриминант равен 1.00\nКорни уравнения\nX1=2.00 X2=1.00' "$out"
cli abc 1 1 2>/dev/null; check "failure exit" 1 $?
err=$(cli abc 1 1 2>&1 >/dev/null); check "failure text" "'abc' is not a valid floating point value." "$err"
cli --bogus 1 2 3 2>/dev/null; check "usage exit" 2 $?
cli 1 2 2>/dev/null; check "count exit" 2 $?
if [ $locale_data = 1 ]; then
  out=$(LC_ALL=ru_RU.UTF-8 cli 0,5 -3 4 | head -n 1); check "locale comma" "Дискриминант равен 1,00" "$out"
  out=$(LC_ALL= LC_NUMERIC=ru_RU.UTF-8 LANG=C cli 0,5 -3 4 | head -n 1); check "LC_NUMERIC" "Дискриминант равен 1,00" "$out"
else
  echo 'skipped: "locale comma" and "LC_NUMERIC": no locale data on this system, whose every locale has the point "."'
  out=$(LC_ALL=ru_RU.UTF-8 cli 0.5 -3 4 | head -n 1); check "no locale data" "Дискриминант равен 1.00" "$out"
fi
out=$(LC_ALL=C cli 0.5 -3 4 | head -n 1); check "C locale" "Дискриминант равен 1.00" "$out"
out=$(printf '1\t-3\t2\r\nx\t1\t1' | cli --separator=. --batch)
check "batch" $'{"result":"Дискриминант равен 1.00\\rКорни уравнения\\rX1=2.00 X2=1.00"}\n{"error":"EConvertError","message":"\'x\' is not a valid floating point value"}' "$out"
out=$(cli --batch </dev/null); check "batch empty" "" "$out"
# A reader that goes away is a write error, not a hang or a crash.
yes $'1\t-3\t2' | head -n 200000 | cli --batch 2>/dev/null | head -n 1 >/dev/null
status=("${PIPESTATUS[@]}")
check "closed pipe" 1 "${status[2]}"
[ $fail = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
