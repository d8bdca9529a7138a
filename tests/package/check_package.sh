#!/bin/sh
# Builds the Debian packages from a copy of the source tree as Debian builds them (without the
# tests, which the suite runs itself) and checks them without installing them: the program and
# every file a desktop needs under /usr, the libraries it depends on, a desktop entry that starts
# the installed program, the hardening items, a -dbgsym package and a source package, and what
# lintian (pedantic), desktop-file-validate and appstreamcli (strict) say of them.
#
# check_package.sh SOURCE OUT VERSION APP_ID SIZE...
# Exits 77 (skipped) where the packaging tools are missing.
set -eu

source=$1
out=$2
version=$3
app_id=$4
shift 4

fail() {
    echo "$*" >&2
    exit 1
}
for tool in dpkg-buildpackage dpkg-deb dh fakeroot hardening-check lintian desktop-file-validate \
    appstreamcli file; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is missing (scripts/package.sh installs it)"
        exit 77
    fi
done

rm -rf "$out"
mkdir -p "$out/home" "$out/tmp"
export HOME="$out/home" TMPDIR="$out/tmp" XDG_CONFIG_HOME="$out/home/config"
export XDG_DATA_HOME="$out/home/data" XDG_CACHE_HOME="$out/home/cache"
export XDG_RUNTIME_DIR="$out/tmp"
DEB_BUILD_OPTIONS="nocheck parallel=2" "$source/scripts/make-deb.sh" "$out" -Pnocheck \
    >"$out/build.log" 2>&1 || fail "the package build failed: $(tail -n 40 "$out/build.log")"
architecture=$(dpkg --print-architecture)
deb="$out/pulograd_${version}_${architecture}.deb"
dbgsym="$out/pulograd-dbgsym_${version}_${architecture}.deb"
dsc="$out/pulograd_${version}.dsc"
for made in "$deb" "$dbgsym" "$dsc" "$out/pulograd_${version}.tar.xz"; do
    [ -f "$made" ] || fail "no $made; the build made: $(ls "$out")"
done

listing=$(dpkg-deb --contents "$deb" | awk '{ print $NF }')
expect() {
    echo "$listing" | grep -qx "./$1" || fail "the package lacks /$1"
}
expect usr/games/pulograd
for cue in 1 2 3 4; do
    expect "usr/share/pulograd/$cue.wav"
done
for size in "$@"; do
    expect "usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
done
expect "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
expect "usr/share/applications/$app_id.desktop"
expect "usr/share/metainfo/$app_id.metainfo.xml"
expect usr/share/doc/pulograd/copyright
expect usr/share/doc/pulograd/changelog.gz
expect usr/share/man/man6/pulograd.6.gz
if echo "$listing" | grep -v '^\./usr/' | grep -vqx '\./'; then
    fail "files outside /usr: $(echo "$listing" | grep -v '^\./usr/')"
fi
# The package holds the game alone: none of the tools and tests built beside it.
if echo "$listing" | grep -q 'pulograd-\|test'; then
    fail "the package holds more than the game: $(echo "$listing" | grep 'pulograd-\|test')"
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
desktop="$unpacked/usr/share/applications/$app_id.desktop"
grep -qx 'Exec=/usr/games/pulograd' "$desktop" ||
    fail "the desktop entry does not start /usr/games/pulograd: $(grep '^Exec' "$desktop")"
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry names another icon"
desktop-file-validate "$desktop" || fail "desktop-file-validate finds fault with the entry"
metainfo="$unpacked/usr/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --strict --pedantic --no-net "$metainfo" ||
    fail "the software-centre entry is not strictly valid"
if grep -rqF "$out" "$unpacked"; then
    fail "a build path is left in the package: $(grep -rlF "$out" "$unpacked")"
fi
grep -qx 'License: GPL-3.0+' "$unpacked/usr/share/doc/pulograd/copyright" ||
    fail "the copyright file names no licence"
case "$(file -b "$unpacked/usr/games/pulograd")" in
*"not stripped"*) fail "the program is not stripped" ;;
esac
# Control flow protection cannot show: the marks that say so are kept only when every object
# linked has them, and the system's C start files (Scrt1.o, crti.o, crtn.o of Debian 12's glibc)
# have none. Stack clash protection shows only in functions with frames larger than a page; it is
# "unknown" where there are none, and must never be "no".
hardening-check --nocfprotection "$unpacked/usr/games/pulograd" >"$out/hardening.txt" 2>&1 ||
    fail "hardening-check finds items missing: $(cat "$out/hardening.txt")"
for item in 'Position Independent Executable' 'Stack protected' 'Fortify Source functions' \
    'Read-only relocations' 'Immediate binding'; do
    grep -q "^ $item: yes" "$out/hardening.txt" ||
        fail "hardening-check does not say yes to $item: $(cat "$out/hardening.txt")"
done
if grep -q '^ Stack clash protection: no' "$out/hardening.txt"; then
    fail "the program is built without stack clash protection: $(cat "$out/hardening.txt")"
fi

# lintian warns that it runs as root, on its standard error; only its findings count.
lintian --pedantic --display-info --display-experimental --fail-on error,warning \
    "$deb" "$dbgsym" "$dsc" >"$out/lintian.txt" 2>"$out/lintian-errors.txt" ||
    fail "lintian: $(cat "$out/lintian.txt" "$out/lintian-errors.txt")"
echo "packages of $deb hold the game"
