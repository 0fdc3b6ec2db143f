#!/bin/bash
# Runs a Windows program under Wine for CTest, in the build's own Wine prefix (QV_WINEPREFIX).
# The prefix is made once, under a lock, with the settings the tests rely on. Wine's own background processes
# must not hold CTest's pipes open, so the program's output goes through files and is copied out at its exit.
set -u
: "${QV_WINEPREFIX:?QV_WINEPREFIX must name the Wine prefix}"
export WINEPREFIX="$QV_WINEPREFIX" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"

make_prefix() {
    [ -f "$WINEPREFIX/.quorvel-ready" ] && return 0
    rm -rf "$WINEPREFIX"
    wineboot -i || return 1
    # Wine takes the keyboard focus itself without a window manager, and a window's process ends at once.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f || return 1
    # A crash must fail the test, not wait on a dialog.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f || return 1
    wineserver -w
    touch "$WINEPREFIX/.quorvel-ready"
}
export -f make_prefix
mkdir -p "$(dirname "$WINEPREFIX")"
flock -o "$WINEPREFIX.lock" bash -c make_prefix </dev/null >"$WINEPREFIX.setup.log" 2>&1 || {
    echo "wine-run: could not make the Wine prefix; see $WINEPREFIX.setup.log" >&2
    exit 1
}
# Keep the server alive between tests (two minutes idle); "-p120" without a blank, "-p 120" means forever.
wineserver -p120 </dev/null >/dev/null 2>&1

out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
wine "$@" </dev/null >"$out" 2>"$err"
rc=$?
cat "$out"
cat "$err" >&2
exit $rc
