#!/bin/sh
# The scalable icon shows what the drawn icon shows: rendered at 256 pixels by librsvg, as the
# desktop renders it, it differs from the 256-pixel PNG by little more than anti-aliasing.
#
# check_scalable_icon.sh ART_DIR WORKDIR
# Exits 77 (skipped) where rsvg-convert or ImageMagick is missing.
set -eu

art=$1
work=$2
for tool in rsvg-convert compare; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is missing (test.sh installs it)"
        exit 77
    fi
done
rm -rf "$work"
mkdir -p "$work"
rsvg-convert --width 256 --height 256 "$art/icon.svg" --output "$work/icon-svg.png" ||
    { echo "librsvg cannot render the scalable icon" >&2; exit 1; }
# compare prints the root mean square difference, the second figure scaled to 0-1, and exits 1
# when the pictures differ at all.
difference=$(compare -metric RMSE "$work/icon-svg.png" "$art/icon-256.png" null: 2>&1 || true)
share=$(echo "$difference" | sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p')
[ -n "$share" ] || { echo "compare failed: $difference" >&2; exit 1; }
if ! awk -v share="$share" 'BEGIN { exit !(share < 0.04) }'; then
    echo "the scalable icon differs from the drawn one: $difference" >&2
    exit 1
fi
echo "the scalable icon matches the drawn one ($difference)"
