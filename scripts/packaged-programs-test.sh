#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A foreign package's programs tested as it holds them: the package is not
# installed, its contents are unpacked into CONTENTS and run from there
# under RUNNER (qemu with the target's root): the CLI's smoke test, then
# the window end to end, its screenshots in SCREENSHOTS.
# usage: packaged-programs-test.sh DEB CONTENTS SCREENSHOTS RUNNER-WORD...
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:?usage: packaged-programs-test.sh DEB CONTENTS SCREENSHOTS RUNNER-WORD...}
contents=${2:?}
screenshots=${3:?}
shift 3
rm -rf "$contents"
dpkg-deb -x "$deb" "$contents"
/usr/bin/python3 -m pytest -c tests/pytest.ini tests/cli/smoke_test.py \
  --cli="$contents/usr/bin/quadsolve-cli" "${@/#/--runner=}"
/usr/bin/python3 -m pytest -c tests/pytest.ini tests/shell/qt/window_e2e.py \
  --quadsolve="$contents/usr/bin/quadsolve" --screenshots="$screenshots" "${@/#/--runner=}"
