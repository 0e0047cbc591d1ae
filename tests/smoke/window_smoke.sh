#!/bin/bash
# Plays the real windowed game on a virtual X display: closes the boot's banner, waits for the
# home screen, clicks the Classic button, steers with the arrow keys, then by pointing with the mouse (no button held),
# sprints with the left button, and checks that the player's snake turned each time, that it
# sprinted and that frames were presented. The game reports its state through QUILLORN_STATUS_FILE.
#
#   window_smoke.sh path/to/quillorn
#
# Exit 77 (skipped) when there is no Xvfb or xdotool.
set -u
GAME=${1:?usage: window_smoke.sh path/to/quillorn}

if [ "${QUILLORN_SMOKE_INSIDE:-}" != 1 ]; then
    for tool in xvfb-run Xvfb xdotool; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
    QUILLORN_SMOKE_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x720x24" bash "$0" "$GAME"
fi

WORK=$(mktemp -d)
STATUS=$WORK/status.json
GAME_PID=
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [ -f "$STATUS" ] && echo "last status: $(cat "$STATUS")"
    [ -f "$WORK/game.log" ] && echo "game output:" && cat "$WORK/game.log"
    exit 1
}

# One field of the status line: a number, a word, or the four numbers of a button's rectangle.
field() { sed -n "s/.*\"$1\":\([-0-9.eE+]*\).*/\1/p" "$STATUS" 2>/dev/null; }
word() { sed -n "s/.*\"$1\":\"\([A-Za-z.]*\)\".*/\1/p" "$STATUS" 2>/dev/null; }
button() { sed -n "s/.*\"$1\":\[\([-0-9.eE+]*\),\([-0-9.eE+]*\),\([-0-9.eE+]*\),\([-0-9.eE+]*\)\].*/\1 \2 \3 \4/p" "$STATUS" 2>/dev/null; }

# Waits up to $2 seconds for the status to show screen $1 (and a live player for "match").
wait_screen() {
    local want=$1 seconds=$2 i
    for ((i = 0; i < seconds * 10; i++)); do
        if [ "$(word screen)" = "$want" ]; then
            if [ "$want" != match ] || grep -q '"playerAlive":true' "$STATUS" 2>/dev/null; then return 0; fi
        fi
        sleep 0.1
    done
    return 1
}

# Under the sanitizers, the system's display and bus libraries keep a few blocks to the end; our
# own code's leaks are checked by the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy QUILLORN_STATUS_FILE=$STATUS \
    "$GAME" --data-dir "$WORK/data" --seed 7 >"$WORK/game.log" 2>&1 &
GAME_PID=$!

WINDOW=$(timeout 20 xdotool search --sync --name '^Quillorn$' | head -n 1)
[ -n "$WINDOW" ] || fail "no game window appeared"
# The boot asks for the banner at 0, 2 and 4 s of play; its stand-in strip over the home screen is
# closed once the last has come.
wait_screen ad.banner 20 || fail "the boot's banner did not show"
for ((i = 0; i < 200; i++)); do
    [ "$(field simulationFrames)" -ge 140 ] 2>/dev/null && break
    sleep 0.1
done
read -r X Y W H <<<"$(button ad.banner.close)"
[ -n "${H:-}" ] || fail "the banner drew no close button"
xdotool mousemove --window "$WINDOW" "$(awk -v x="$X" -v w="$W" 'BEGIN { printf "%d", x + w / 2 }')" \
    "$(awk -v y="$Y" -v h="$H" 'BEGIN { printf "%d", y + h / 2 }')" click 1
wait_screen home 10 || fail "the home screen did not show once the banner was closed"

read -r X Y W H <<<"$(button home.classic)"
[ -n "${H:-}" ] || fail "the home screen drew no Classic button"
CX=$(awk -v x="$X" -v w="$W" 'BEGIN { printf "%d", x + w / 2 }')
CY=$(awk -v y="$Y" -v h="$H" 'BEGIN { printf "%d", y + h / 2 }')
xdotool mousemove --window "$WINDOW" "$CX" "$CY" click 1
wait_screen match 10 || fail "clicking Classic did not start a match"

# Steer across the current heading: Up when the snake runs sideways, Left otherwise.
xdotool windowfocus --sync "$WINDOW" 2>/dev/null
sleep 0.3
BEFORE=$(field headingDegrees)
KEY=$(awk -v d="$BEFORE" 'BEGIN { r = d * 3.14159265 / 180; c = cos(r); s = sin(r);
    print (c * c > s * s) ? "Up" : "Left" }')
xdotool keydown "$KEY"
sleep 0.6
xdotool keyup "$KEY"
sleep 0.3
AFTER=$(field headingDegrees)
TURNED=$(awk -v a="$BEFORE" -v b="$AFTER" 'BEGIN { d = b - a; while (d > 180) d -= 360; while (d < -180) d += 360;
    if (d < 0) d = -d; printf "%d", d }')
[ "$TURNED" -ge 30 ] || fail "holding $KEY turned the snake by only $TURNED degrees ($BEFORE -> $AFTER)"

# Point the mouse a quarter turn away from the heading, without a press: the snake turns to it.
read -r POINT_X POINT_Y WANT <<<"$(awk -v d="$AFTER" 'BEGIN { r = (d + 90) * 3.14159265 / 180;
    printf "%d %d %d", 640 + 250 * cos(r), 360 - 250 * sin(r), d + 90 }')"
xdotool mousemove --window "$WINDOW" "$POINT_X" "$POINT_Y"
sleep 0.8
POINTED=$(field headingDegrees)
# The arena is live: a bot may end the match meanwhile, which says nothing about the steering.
if grep -q '"playerAlive":true' "$STATUS"; then
    OFF=$(awk -v a="$WANT" -v b="$POINTED" 'BEGIN { d = b - a; while (d > 180) d -= 360; while (d < -180) d += 360;
        if (d < 0) d = -d; printf "%d", d }')
    [ "$OFF" -le 25 ] || fail "pointing at $POINT_X,$POINT_Y left the snake $OFF degrees off ($POINTED, wanted $WANT)"
    POINTING="pointing turned it to within $OFF degrees of the pointer"

    # Holding the left button sprints.
    xdotool mousedown 1
    sleep 0.5
    SPRINTED=$(grep -c '"sprinting":true' "$STATUS")
    ALIVE=$(grep -c '"playerAlive":true' "$STATUS")
    xdotool mouseup 1
    if [ "$ALIVE" -ge 1 ]; then
        [ "$SPRINTED" -ge 1 ] || fail "holding the left button did not sprint"
        POINTING="$POINTING, the left button sprinted"
    fi
else
    POINTING="the snake was eaten before the pointer could be checked"
fi

FRAMES_IN_MATCH=$(field framesPresented)
kill -TERM "$GAME_PID"
wait "$GAME_PID"
CODE=$?
GAME_PID=
[ "$CODE" -eq 0 ] || fail "the game exited with $CODE"
FRAMES=$(field framesPresented)
[ "${FRAMES:-0}" -ge 60 ] || fail "only ${FRAMES:-0} frames were presented"
[ "$FRAMES" -ge "$FRAMES_IN_MATCH" ] || fail "the frame count went backwards"

echo "window smoke: clicked Classic, $KEY turned the snake by $TURNED degrees ($BEFORE -> $AFTER), $POINTING, $FRAMES frames presented"
