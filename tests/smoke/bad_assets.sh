#!/bin/sh
# Starts the real game on broken copies of the assets folder: each must stop before playing with
# exit code 3 and exactly one line on stderr naming the file and what is wrong. Then checks where
# the game looks for its content: $QUILLORN_ASSETS, beside the binary, the share folder beside it.
#
#   bad_assets.sh path/to/quillorn path/to/assets
set -u
GAME=${1:?usage: bad_assets.sh path/to/quillorn path/to/assets}
ASSETS=${2:?usage: bad_assets.sh path/to/quillorn path/to/assets}

WORK=$(cd -P "$(mktemp -d)" && pwd)
trap 'chmod -R u+rwX "$WORK"; rm -rf "$WORK"' EXIT
failed=0

# expect NAME EXPECTED_TEXT GAME [env...]: runs a short headless match and checks the stop.
expect() {
    name=$1 text=$2 game=$3
    shift 3
    env "$@" "$game" --headless --seconds 1 --data-dir "$WORK/data" >"$WORK/out" 2>"$WORK/err"
    code=$?
    lines=$(wc -l <"$WORK/err")
    if [ "$code" -ne 3 ] || [ "$lines" -ne 1 ] || [ -s "$WORK/out" ] || ! grep -qF -- "$text" "$WORK/err"; then
        echo "FAIL $name: exit $code, $lines line(s) on stderr, wanted exit 3 and one line with: $text"
        cat "$WORK/err"
        failed=1
    else
        echo "ok   $name: $(cat "$WORK/err")"
    fi
}

# fresh NAME: a good copy of the assets at $WORK/NAME.
fresh() {
    rm -rf "${WORK:?}/$1"
    cp -R "$ASSETS" "$WORK/$1"
}

fresh missing && rm "$WORK/missing/scene.json"
expect "missing file" "$WORK/missing/scene.json: is missing" "$GAME" QUILLORN_ASSETS="$WORK/missing"

fresh folder && rm "$WORK/folder/masks.json" && mkdir "$WORK/folder/masks.json"
expect "folder in place of a file" "$WORK/folder/masks.json: is a folder, not a file" "$GAME" QUILLORN_ASSETS="$WORK/folder"

fresh locked && chmod 000 "$WORK/locked/color_templates.json"
if [ -r "$WORK/locked/color_templates.json" ]; then
    echo "skip unreadable file: this user reads any file"
else
    expect "unreadable file" "$WORK/locked/color_templates.json: cannot be read" "$GAME" QUILLORN_ASSETS="$WORK/locked"
fi

fresh json && printf '{"camera": {' >"$WORK/json/scene.json"
expect "bad JSON" "$WORK/json/scene.json: is not valid JSON" "$GAME" QUILLORN_ASSETS="$WORK/json"

fresh range && sed -i 's/"height": 100/"height": 1000000/' "$WORK/range/scene.json"
expect "number out of range" "$WORK/range/scene.json: \"camera.height\" is out of range" "$GAME" QUILLORN_ASSETS="$WORK/range"

fresh huge && sed -i '0,/-60/s//1e39/' "$WORK/huge/scene.json"
expect "huge spawn point" "$WORK/huge/scene.json: \"playerSpawnPoints.0.position\" is out of range" "$GAME" QUILLORN_ASSETS="$WORK/huge"

fresh nan && sed -i '0,/-60/s//NaN/' "$WORK/nan/scene.json"
expect "NaN spawn point" "$WORK/nan/scene.json: is not valid JSON" "$GAME" QUILLORN_ASSETS="$WORK/nan"

expect "no such folder" "QUILLORN_ASSETS names $WORK/nowhere, which is not a folder" "$GAME" QUILLORN_ASSETS="$WORK/nowhere"

# Where the game looks: each place holds a copy broken in the same way, so the line names the
# folder that was taken.
mkdir -p "$WORK/bin" "$WORK/share/quillorn"
cp "$GAME" "$WORK/bin/quillorn"
fresh share/quillorn/assets && sed -i 's/"height": 100/"height": 0/' "$WORK/share/quillorn/assets/scene.json"
expect "share folder beside the binary" "$WORK/share/quillorn/assets/scene.json:" "$WORK/bin/quillorn" -u QUILLORN_ASSETS
fresh bin/assets && sed -i 's/"height": 100/"height": 0/' "$WORK/bin/assets/scene.json"
expect "beside the binary before the share folder" "$WORK/bin/assets/scene.json:" "$WORK/bin/quillorn" -u QUILLORN_ASSETS
fresh chosen && sed -i 's/"height": 100/"height": 0/' "$WORK/chosen/scene.json"
expect "QUILLORN_ASSETS before the rest" "$WORK/chosen/scene.json:" "$WORK/bin/quillorn" QUILLORN_ASSETS="$WORK/chosen"

exit $failed
