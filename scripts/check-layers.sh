#!/bin/sh
# Fails when a source file includes a folder of src/ that sits above its own in the layer order
# that CONTRIBUTING.md gives. Includes only point down (or stay in the folder).
set -eu
cd "$(dirname "$0")/.."

# Lowest first. A folder may include itself and any folder listed before it.
ORDER="engine core sound progress customisation rewards publisher snake food bots controls game render app"

rank() {
    i=0
    for f in $ORDER; do
        [ "$f" = "$1" ] && { echo "$i"; return; }
        i=$((i + 1))
    done
    echo -1
}

bad=0
for file in $(find src -name '*.h' -o -name '*.cpp' | sort); do
    from=$(echo "$file" | cut -d/ -f2)
    [ "$from" = "${file#src/}" ] && continue
    from_rank=$(rank "$from")
    if [ "$from_rank" -lt 0 ]; then
        echo "$file: the folder src/$from/ is not in the layer order of scripts/check-layers.sh"
        bad=1
        continue
    fi
    grep -n '^#include "[a-z_]*/' "$file" | while IFS= read -r line; do
        to=$(echo "$line" | sed 's/^[0-9]*:#include "\([a-z_]*\)\/.*/\1/')
        to_rank=$(rank "$to")
        if [ "$to_rank" -lt 0 ] || [ "$to_rank" -gt "$from_rank" ]; then
            echo "$file:${line%%:*}: src/$from/ may not include src/$to/ (includes only point down; see CONTRIBUTING.md)"
        fi
    done | grep . && bad=1 || true
done
if [ "$bad" -ne 0 ]; then
    exit 1
fi
echo "layers: every include points down"
