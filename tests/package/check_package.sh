#!/bin/sh
# Packs the build into its Debian package and checks what the package holds without installing
# it: its name, the program and every file a desktop needs under /usr, the licence, the libraries
# it depends on, and a desktop entry that starts the installed program.
#
# check_package.sh BUILD OUT VERSION SIZE...
# Exits 77 (skipped) where the packaging tools are missing.
set -eu

build=$1
out=$2
version=$3
shift 3

fail() {
    echo "$*" >&2
    exit 1
}
for tool in cpack dpkg-deb dpkg-shlibdeps file; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is missing (scripts/package.sh installs it)"
        exit 77
    fi
done

rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$out/cpack.log")"
deb="$out/pulograd_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$out")"

listing=$(dpkg-deb --contents "$deb" | awk '{ print $NF }')
expect() {
    echo "$listing" | grep -qx "./$1" || fail "the package lacks /$1"
}
expect usr/games/pulograd
for cue in 1 2 3 4; do
    expect "usr/share/pulograd/$cue.wav"
done
for size in "$@"; do
    expect "usr/share/icons/hicolor/${size}x${size}/apps/pulograd.png"
done
expect usr/share/applications/pulograd.desktop
expect usr/share/metainfo/org.example.pulograd.metainfo.xml
expect usr/share/doc/pulograd/copyright
expect usr/share/doc/pulograd/changelog.gz
expect usr/share/man/man6/pulograd.6.gz
if echo "$listing" | grep -v '^\./usr/' | grep -vqx '\./'; then
    fail "files outside /usr: $(echo "$listing" | grep -v '^\./usr/')"
fi

# The libraries come from the program itself; the typeface of the lettering is named.
depends=$(dpkg-deb --field "$deb" Depends)
names=$(echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 \
    fonts-dejavu-core; do
    echo "$names" | grep -qxF "$library" || fail "Depends lacks $library: $depends"
done

unpacked="$out/unpacked"
dpkg-deb --extract "$deb" "$unpacked"
grep -qx 'Exec=/usr/games/pulograd' "$unpacked/usr/share/applications/pulograd.desktop" ||
    fail "the desktop entry does not start /usr/games/pulograd:
$(grep '^Exec' "$unpacked/usr/share/applications/pulograd.desktop")"
if grep -rqF "$build" "$unpacked/usr/share"; then
    fail "a build path is left in the package: $(grep -rlF "$build" "$unpacked/usr/share")"
fi
grep -q '<project_license>GPL-3.0-or-later</project_license>' \
    "$unpacked/usr/share/metainfo/org.example.pulograd.metainfo.xml" ||
    fail "the software-centre entry names no licence"
grep -qx 'License: GPL-3.0+' "$unpacked/usr/share/doc/pulograd/copyright" ||
    fail "the copyright file names no licence"
case "$(file -b "$unpacked/usr/games/pulograd")" in
*"not stripped"*) fail "the program is not stripped" ;;
esac
echo "package $deb holds the game"
