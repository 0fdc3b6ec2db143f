#!/bin/bash
# start DISPLAY PIDFILE | stop PIDFILE: the X server the Windows tests draw on, started and ended by CTest.
set -u
case "$1" in
start)
    display=$2 pidfile=$3
    if DISPLAY=$display xdpyinfo >/dev/null 2>&1; then
        rm -f "$pidfile"  # someone else's server: use it, leave it running
        exit 0
    fi
    setsid Xvfb "$display" -screen 0 1024x768x24 -dpi 96 -noreset -nolisten tcp </dev/null >/dev/null 2>&1 &
    echo $! >"$pidfile"
    for _ in $(seq 100); do
        DISPLAY=$display xdpyinfo >/dev/null 2>&1 && exit 0
        sleep 0.1
    done
    echo "xvfb.sh: Xvfb did not come up on $display" >&2
    exit 1
    ;;
stop)
    pidfile=$2
    if [ -f "$pidfile" ]; then
        kill "$(cat "$pidfile")" 2>/dev/null
        rm -f "$pidfile"
    fi
    exit 0
    ;;
esac
echo "usage: xvfb.sh start DISPLAY PIDFILE | stop PIDFILE" >&2
exit 2
