#!/usr/bin/env bash
# Builds the binary packages twice, from copies of the tree in two different folders and at
# least a minute apart, and checks that both builds give byte-identical packages. Prints the
# checksums; exits 1 when a package differs. check-reproducible.sh [FOLDER], by default
# build/reproducible; the builds go to FOLDER/first and FOLDER/second/elsewhere.
set -euo pipefail
source "$(dirname "$0")/common.sh"
folder=${1:-$PULOGRAD_BUILD/reproducible}
rm -rf "$folder"
first="$folder/first"
second="$folder/second/elsewhere"
mkdir -p "$first" "$second"
options="nocheck ${DEB_BUILD_OPTIONS:-parallel=$(nproc)}"
started=$(date +%s)
DEB_BUILD_OPTIONS=$options "$PULOGRAD_ROOT/scripts/make-deb.sh" "$first" -b -Pnocheck \
    >"$folder/first.log" 2>&1
# Time stamps that leak into a package differ once the clock has moved on.
while [ $(($(date +%s) - started)) -lt 60 ]; do
    sleep 1
done
DEB_BUILD_OPTIONS=$options "$PULOGRAD_ROOT/scripts/make-deb.sh" "$second" -b -Pnocheck \
    >"$folder/second.log" 2>&1
same=0
for made in "$first"/*.deb; do
    name=$(basename "$made")
    (cd "$folder" && sha256sum "first/$name" "second/elsewhere/$name")
    cmp -s "$made" "$second/$name" || { echo "$name differs" >&2; same=1; }
done
exit "$same"
