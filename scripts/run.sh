#!/bin/bash
# Builds Quorvel.exe and starts it: under Wine on Linux (in a Wine prefix of the build's own), on the display
# you are on. On Windows, build/win32/win32/Quorvel.exe is the program itself.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32
if [ -z "${DISPLAY:-}" ]; then
    echo "run.sh: no X display (DISPLAY is empty); start one, or use the test command instead" >&2
    exit 1
fi
exec env QV_WINEPREFIX="$PWD/build/win32/wineprefix" tests/wine/wine-run.sh build/win32/win32/Quorvel.exe
