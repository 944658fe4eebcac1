#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Foreign packages' programs tested as they hold them: the packages are not
# installed, their contents are unpacked into CONTENTS and run from there
# under RUNNER (qemu with the target's root): the CLI's smoke test and
# its libraries, then the window end to end, its screenshots in
# SCREENSHOTS.
# usage: packaged-programs-test.sh CONTENTS SCREENSHOTS DEB... -- RUNNER-WORD...
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: packaged-programs-test.sh CONTENTS SCREENSHOTS DEB... -- RUNNER-WORD..."
contents=${1:?$usage}
screenshots=${2:?$usage}
shift 2
rm -rf "$contents"
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  dpkg-deb -x "$1" "$contents"
  shift
done
[ "${1:-}" = -- ] || { echo "$usage" >&2; exit 2; }
shift
/usr/bin/python3 -m pytest -c tests/pytest.ini tests/cli/smoke_test.py \
  tests/cli/runtime_libraries_test.py --cli="$contents/usr/bin/quadsolve-cli" "${@/#/--runner=}"
/usr/bin/python3 -m pytest -c tests/pytest.ini tests/shell/qt/window_e2e.py \
  --quadsolve="$contents/usr/bin/quadsolve" --screenshots="$screenshots" "${@/#/--runner=}"
