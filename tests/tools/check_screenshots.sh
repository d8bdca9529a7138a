#!/bin/sh
# The screenshots tool makes every picture the software-centre entry names, as PNG pictures at
# twice the window's pixels, and the game's picture shows a game under way, not the opening board.
# The folders it plays the game in are its own and gone when it ends.
#
# check_screenshots.sh TOOL METAINFO WORKDIR
set -eu

tool=$1
metainfo=$2
work=$3
rm -rf "$work"
mkdir -p "$work/tmp"
fail() {
    echo "$*" >&2
    exit 1
}

TMPDIR="$work/tmp" timeout 200 "$tool" "$work/shots" >"$work/out.txt" 2>"$work/err.txt" ||
    fail "the tool failed: $(cat "$work/err.txt")"
names=$(sed -n 's#.*<image type="source">.*/\([^/<]*\)</image>.*#\1#p' "$metainfo")
[ -n "$names" ] || fail "the software-centre entry names no screenshot"
# A PNG's width and height are the two big-endian words after its IHDR mark.
png_width() {
    od -An -tu1 -j16 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'
}
for name in $names; do
    shot="$work/shots/$name"
    [ -f "$shot" ] || fail "the tool made no $name; it made: $(ls "$work/shots")"
    [ "$(od -An -c -j1 -N3 "$shot" | tr -d ' ')" = PNG ] || fail "$name is not a PNG picture"
    [ "$(png_width "$shot")" -ge 1000 ] || fail "$name is only $(png_width "$shot") pixels wide"
done
[ -z "$(ls -A "$work/tmp")" ] || fail "the tool left its folders behind: $(ls -A "$work/tmp")"
if cmp -s "$work/shots/start.png" "$work/shots/game.png"; then
    fail "the game's screenshot shows the opening board"
fi
echo "the screenshots are made: $names"
