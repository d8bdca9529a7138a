#!/bin/sh
# Installs the built game into a fresh prefix and checks what a desktop needs of it: the game,
# its sound cues where the game looks for them, the icon in every size, the desktop entry and the
# software-centre entry, named by the program's ID. Then the installed game, started from another
# folder and without a screen, answers --version.
#
# check_installed_game.sh BUILD BINDIR DATADIR DATA_FROM_BINARY APP_ID SIZE...
set -eu

build=$1
bindir=$2
datadir=$3
data_from_binary=$4
app_id=$5
shift 5

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "$*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

game="$prefix/$bindir/pulograd"
[ -x "$game" ] || fail "the game is not at $game"
for cue in 1 2 3 4; do
    [ -s "$prefix/$bindir/$data_from_binary/$cue.wav" ] ||
        fail "$cue.wav is not where the installed game looks for it"
done

# A PNG's width and height are the two big-endian words after its IHDR mark.
png_size() {
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ printf "%dx%d", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4,
                               $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}
for size in "$@"; do
    icon="$prefix/$datadir/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [ -f "$icon" ] || fail "no ${size} pixel icon"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "the ${size} pixel icon is $(png_size "$icon")"
done

grep -q '<svg ' "$prefix/$datadir/icons/hicolor/scalable/apps/$app_id.svg" ||
    fail "no scalable icon"

desktop="$prefix/$datadir/applications/$app_id.desktop"
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry names no icon"
grep -qx "Exec=$game" "$desktop" ||
    fail "the desktop entry does not start the installed game: $(grep '^Exec' "$desktop")"
if grep -q '^Path=' "$desktop"; then
    fail "the desktop entry still sets a working directory"
fi
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate finds fault with the entry"
fi
[ -s "$prefix/$datadir/metainfo/$app_id.metainfo.xml" ] || fail "no software-centre entry"

cd /
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$game" --version) ||
    fail "the installed game does not answer --version"
case "$version" in
Пулоград\ *) ;;
*) fail "unexpected version text: $version" ;;
esac
