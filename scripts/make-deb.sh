#!/usr/bin/env bash
# Builds the Debian packages the way Debian builds them, from a copy of the source tree in a
# folder of its own, so the tree is left as it was: make-deb.sh OUT [DPKG-BUILDPACKAGE OPTION]...
# With no option it builds the source package and the binary packages (the game and its -dbgsym);
# they land in OUT with the build's records, the copy in OUT/pulograd-VERSION. DEB_BUILD_OPTIONS
# passes through: "nocheck" builds neither the tests nor their tools.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$1
shift
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
copy="$out/pulograd-$version"
rm -rf "$copy"
mkdir -p "$copy"
# Everything but the build folders and the version control's own files.
tar -C "$root" --exclude=./build --exclude='./build-*' --exclude='./obj-*' --exclude=./.git \
    -cf - . | tar -C "$copy" -xf -
cd "$copy"
dpkg-buildpackage -us -uc "$@"
