#!/bin/sh
# Installs the Debian package as a player would, starts the installed program from / and removes
# the package again, checking that nothing of it stays behind. Needs root and apt; it is skipped
# elsewhere, and where a pulograd package is installed already.
#
# check_package_install.sh OUT VERSION APP_ID
set -eu

out=$1
version=$2
app_id=$3
deb="$out/pulograd_${version}_$(dpkg --print-architecture).deb"

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing the package needs root"
    exit 77
fi
if ! command -v apt-get >/dev/null 2>&1; then
    echo "skipped: apt-get is missing"
    exit 77
fi
if dpkg-query -W -f='${Status}' pulograd 2>/dev/null | grep -q 'installed'; then
    echo "skipped: a pulograd package is installed already; it is left alone"
    exit 77
fi
if [ ! -f "$deb" ]; then
    echo "skipped: no package was built (see DebianPackageHoldsTheGame)"
    exit 77
fi

# Other package work on the machine holds apt's lock for a while at most.
apt_get() {
    env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120 -y "$@"
}
fail() {
    echo "$*" >&2
    apt_get remove pulograd >/dev/null 2>&1 || true
    exit 1
}

apt_get install --no-install-recommends "$deb" || fail "apt-get could not install $deb"
files=$(dpkg-query -L pulograd)
cd /
# A player's path, which holds the system's games.
PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
version_text=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM pulograd --version) ||
    fail "the installed program does not answer --version"
case "$version_text" in
"Пулоград $version"*) ;;
*) fail "unexpected version text: $version_text" ;;
esac
[ "$(command -v pulograd)" = /usr/games/pulograd ] || fail "pulograd is not /usr/games/pulograd"
for path in "/usr/share/applications/$app_id.desktop" /usr/share/pulograd/1.wav \
    "/usr/share/icons/hicolor/256x256/apps/$app_id.png" \
    "/usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
    "/usr/share/metainfo/$app_id.metainfo.xml" /usr/share/man/man6/pulograd.6.gz; do
    [ -f "$path" ] || fail "$path is not installed"
done

apt_get remove pulograd || fail "apt-get could not remove pulograd"
for path in $files; do
    if [ -f "$path" ]; then
        echo "$path stayed after the package was removed" >&2
        exit 1
    fi
done
echo "installed, started from / and removed $deb"
