#!/bin/sh
# The game's memory in a window: starts it on a fresh Xvfb display with an empty data folder, reads
# VmRSS and VmHWM from /proc/PID/status every 0.25 s for 10 s, and prints the largest resident size
# seen, the resident size at the end and the peak the kernel kept (VmHWM), in MiB.
#   scripts/window-memory.sh [BINARY] [DISPLAY_NUMBER]
set -eu
bin="${1:-build/quillorn}"
display="${2:-77}"
data="$(mktemp -d)"
Xvfb ":$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$data"' EXIT
sleep 1
DISPLAY=":$display" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$bin" --data-dir "$data" >/dev/null 2>&1 &
game=$!
most=0 last=0 peak=0 n=0
while [ $n -lt 40 ]; do
    if [ -r "/proc/$game/status" ]; then
        rss=$(awk '/^VmRSS/ {print $2}' "/proc/$game/status")
        hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$game/status")
        if [ -n "$rss" ]; then
            [ "$rss" -gt "$most" ] && most=$rss
            last=$rss
            peak=$hwm
        fi
    fi
    sleep 0.25
    n=$((n + 1))
done
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
echo "resident: largest seen $((most / 1024)) MiB, at 10 s $((last / 1024)) MiB; peak (VmHWM) $((peak / 1024)) MiB"
