#!/bin/bash
# Builds everything and runs every test: the book's logic natively, then the real Quorvel.exe under Wine on an
# X server of its own (CTest starts and stops it).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --workflow --preset native
cmake --workflow --preset win32
