#!/usr/bin/env bash
# Builds the Debian source package and the binary packages from the tree with dpkg-buildpackage,
# in build/deb, installing what is missing first. The tests are not run (the whole suite is
# test.sh's). Prints the game's package's path as its last line.
set -euo pipefail
source "$(dirname "$0")/common.sh"
install_missing_test_packages
out="$PULOGRAD_BUILD/deb"
mkdir -p "$out"
DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-parallel=$(nproc)}" \
    "$PULOGRAD_ROOT/scripts/make-deb.sh" "$out" -Pnocheck
version=$(dpkg-parsechangelog -l "$PULOGRAD_ROOT/debian/changelog" -S Version)
echo "$out/pulograd_${version}_$(dpkg --print-architecture).deb"
