#!/bin/bash
# The game's memory in a window: starts it on a fresh Xvfb display with an empty data folder and
# the dummy sound driver (the music is rendered and played as on a real device), reads VmRSS and
# VmHWM from /proc/PID/status every 0.1 s for 10 s, and prints the largest resident size seen, the
# resident size at the end and the peak the kernel kept (VmHWM), in MiB.
#
# With --tour it then plays through the game ROUNDS times (twice unless set) with xdotool,
# pressing the controls the game reports in its status file: a classic match (20 s, then home), a
# duel (20 s, then home), and every card and screen the home screen opens (each opened, shown
# 1.5 s, closed by its close button or Esc; the advertising placeholders between are closed too).
# It prints the resident size and the peak after each stage, so that growth from one round to the
# next shows (nothing should grow). A tour of two rounds takes about two and a half minutes.
#
#   [ROUNDS=N] scripts/window-memory.sh [--tour] [BINARY] [DISPLAY_NUMBER]
set -eu
tour=0
if [ "${1:-}" = "--tour" ]; then
    tour=1
    shift
fi
bin="${1:-build/quillorn}"
display="${2:-77}"
work="$(mktemp -d)"
status="$work/status.json"
Xvfb ":$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
xvfb=$!
game=
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=":$display"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" QUILLORN_STATUS_FILE="$status" \
    "$bin" --data-dir "$work/data" >"$work/game.log" 2>&1 &
game=$!
# Stops the run when the game has ended by itself, with what it printed.
alive() {
    kill -0 "$game" 2>/dev/null && return 0
    echo "the game ended early; it printed:"
    tail -n 20 "$work/game.log"
    game=
    exit 1
}

kib() { awk -v k="$1" '/^'"$1"'/ {print $2}' "/proc/$game/status" 2>/dev/null || echo 0; }
mib() { echo $(($1 / 1024)); }

most=0 last=0 peak=0 n=0
while [ $n -lt 100 ]; do
    rss=$(kib VmRSS)
    if [ -n "$rss" ] && [ "$rss" -gt 0 ]; then
        [ "$rss" -gt "$most" ] && most=$rss
        last=$rss
        peak=$(kib VmHWM)
    fi
    sleep 0.1
    n=$((n + 1))
done
alive
echo "resident: largest seen $(mib "$most") MiB, at 10 s $(mib "$last") MiB; peak (VmHWM) $(mib "$peak") MiB"

if [ "$tour" -eq 1 ]; then
    screen() { sed -n 's/.*"screen":"\([A-Za-z._-]*\)".*/\1/p' "$status" 2>/dev/null; }
    window=$(timeout 20 xdotool search --sync --name '^Quillorn$' | head -n 1)
    # Presses the control NAME where the game last drew it; false when it is not on screen.
    press() {
        local rect
        rect=$(sed -n "s/.*\"$1\":\[\([-0-9.eE+]*\),\([-0-9.eE+]*\),\([-0-9.eE+]*\),\([-0-9.eE+]*\)\].*/\1 \2 \3 \4/p" "$status")
        [ -n "$rect" ] || return 1
        read -r x y w h <<<"$rect"
        xdotool mousemove --window "$window" "$(awk -v a="$x" -v b="$w" 'BEGIN { printf "%d", a + b / 2 }')" \
            "$(awk -v a="$y" -v b="$h" 'BEGIN { printf "%d", a + b / 2 }')" click 1
        sleep 0.5
    }
    # Esc until the home screen is on top (Esc at home would quit).
    home() {
        local i
        for ((i = 0; i < 40; i++)); do
            local on
            on=$(screen)
            [ "$on" = home ] && return 0
            # A card with a close button (the advertising placeholders, some only after a while;
            # the trial-skin offer) is closed by it, any other screen by Esc.
            press "$on.close" && continue
            case "$on" in
            ad.*) sleep 1 ;;
            *)
                xdotool windowfocus --sync "$window" 2>/dev/null || true
                xdotool key --window "$window" Escape
                sleep 0.6
                ;;
            esac
        done
        echo "  (still on $(screen) after 40 tries)"
    }
    stage() { alive; [ -n "${verbose:-}" ] && echo "  on $(screen)"; echo "  $1: resident $(mib "$(kib VmRSS)") MiB, peak $(mib "$(kib VmHWM)") MiB"; }
    home
    for round in $(seq "${ROUNDS:-2}"); do
        echo "round $round"
        press home.classic && sleep 20
        stage "in a classic match (20 s)"
        home
        stage "home after the match"
        press home.duel && sleep 20
        stage "in a duel (20 s)"
        home
        for card in home.records home.leaderboard home.achievements home.settings home.team home.daily \
            home.bundle home.skins skins.rings skins.masks home.gear home.promo home.duelboard; do
            if [ "$card" = skins.rings ] || [ "$card" = skins.masks ]; then
                press home.skins || continue
            elif [ "$card" = home.promo ] || [ "$card" = home.duelboard ]; then
                press home.gear || continue
            fi
            press "$card" && sleep 1.5
            home
        done
        stage "home after every card"
    done
fi
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
game=
