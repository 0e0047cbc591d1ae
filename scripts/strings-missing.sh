#!/bin/sh
# The string tables next to English. Needs jq.
#   scripts/strings-missing.sh          per table, the keys of en.json it lacks, each with its English
#                                       text, ready to translate; and keys English does not have
#   scripts/strings-missing.sh --long   texts much wider than their English (over 1.6 times, and over
#                                       four columns more), which may not fit where English does
# Exits 1 when a table lacks a key (or, with --long, when a text is too wide).
set -eu
cd "$(dirname "$0")/../assets/strings"
command -v jq >/dev/null || { echo "strings-missing.sh: needs jq (apt-get install jq)" >&2; exit 2; }
mode="${1:-}"
case "$mode" in
    ""|--long) ;;
    *) echo "usage: scripts/strings-missing.sh [--long]" >&2; exit 2 ;;
esac

found=0
for table in *.json; do
    [ "$table" = en.json ] && continue
    if [ "$mode" = --long ]; then
        # Columns on screen: CJK and Hangul take two, combining marks none.
        report="$(jq -r --slurpfile en en.json '
            def width: length
                + ([scan("[\\p{Han}\\p{Hiragana}\\p{Katakana}\\p{Hangul}\\x{3000}-\\x{303F}\\x{FF00}-\\x{FF60}]")] | length)
                - ([scan("[\\p{Mn}\\x{FE0F}]")] | length);
            to_entries[] | select($en[0][.key] != null)
            | (.value | width) as $w | ($en[0][.key] | width) as $e
            | select($w > $e * 1.6 and $w > $e + 4)
            | "  \(.key): \($w) columns, English \($e): \(.value)"' "$table")"
    else
        report="$(jq -r --slurpfile en en.json '
            . as $t
            | ($en[0] | to_entries[] | select($t[.key] == null) | "  \(.key | tojson): \(.value | tojson),"),
              (keys[] | select($en[0][.] == null) | "  \(tojson) is not in en.json")' "$table")"
    fi
    if [ -n "$report" ]; then
        found=1
        echo "$table:"
        echo "$report"
    fi
done
exit "$found"
