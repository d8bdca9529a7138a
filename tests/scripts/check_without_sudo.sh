#!/bin/sh
# Where packages are missing and the set-up runs neither as root nor with sudo, it says what to do
# in one line and fails, instead of "sudo: command not found". As root the check runs as nobody.
#
# check_without_sudo.sh SOURCE WORKDIR
set -eu

source=$1
work=$2
rm -rf "$work"
mkdir -p "$work/bin"
chmod 755 "$work" "$work/bin"
fail() {
    echo "$*" >&2
    exit 1
}
# A path with what the set-up uses, and no sudo.
for tool in bash dpkg-query grep id dirname; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
missing=pulograd-no-such-package
check='. "$0/scripts/common.sh" && install_missing_packages "$1"'
status=0
if [ "$(id -u)" -eq 0 ]; then
    setpriv=$(command -v setpriv) || { echo "skipped: setpriv is missing"; exit 77; }
    env -i PATH="$work/bin" HOME="$work" "$setpriv" --reuid=nobody --regid=nogroup --clear-groups \
        "$work/bin/bash" -c "$check" "$source" "$missing" >"$work/out.txt" 2>"$work/err.txt" ||
        status=$?
else
    env -i PATH="$work/bin" HOME="$work" "$work/bin/bash" -c "$check" "$source" "$missing" \
        >"$work/out.txt" 2>"$work/err.txt" || status=$?
fi
[ "$status" -ne 0 ] || fail "the set-up went on without the missing package"
[ "$(wc -l <"$work/err.txt")" -eq 1 ] || fail "not one line: $(cat "$work/err.txt")"
grep -q "Neither root nor sudo.*apt-get install --no-install-recommends $missing" "$work/err.txt" ||
    fail "the line does not say what to do: $(cat "$work/err.txt")"
[ ! -s "$work/out.txt" ] || fail "it printed more: $(cat "$work/out.txt")"
echo "without root or sudo: $(cat "$work/err.txt")"
