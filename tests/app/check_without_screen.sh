#!/bin/sh
# Starts the program where there is no screen, as from a text console or over ssh, with each kind
# of command line, and checks that it answers in Bulgarian with the right exit code instead of
# aborting: help and the version need no screen, anything else is told there is none.
#
# check_without_screen.sh PROGRAM WORKDIR
set -eu

program=$1
work=$2
rm -rf "$work"
mkdir -p "$work/home" "$work/tmp"
fail() {
    echo "$*" >&2
    exit 1
}

no_screen='Пулоград не намира екран'
# arguments | exit code | text expected on standard output | text expected on standard error
cases="--help|0|--version|
-v|0|Пулоград |
|1||$no_screen
--no-such|1||no-such
--no-such|1||$no_screen
kept.pgd|1||Неочакван аргумент: „kept.pgd“
kept.pgd|1||$no_screen"

echo "$cases" | while IFS='|' read -r arguments code out err; do
    status=0
    # shellcheck disable=SC2086 # the arguments are split on purpose
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        HOME="$work/home" TMPDIR="$work/tmp" XDG_CONFIG_HOME="$work/home/config" \
        XDG_DATA_HOME="$work/home/data" XDG_STATE_HOME="$work/home/state" \
        XDG_CACHE_HOME="$work/home/cache" \
        XDG_RUNTIME_DIR="$work/tmp" \
        timeout 120 "$program" $arguments >"$work/out.txt" 2>"$work/err.txt" || status=$?
    [ "$status" -eq "$code" ] ||
        fail "'$arguments' ended with $status, not $code: $(cat "$work/err.txt")"
    if [ -n "$out" ] && ! grep -qF -- "$out" "$work/out.txt"; then
        fail "'$arguments' did not print '$out': $(cat "$work/out.txt")"
    fi
    if [ -n "$err" ] && ! grep -qF -- "$err" "$work/err.txt"; then
        fail "'$arguments' did not tell '$err': $(cat "$work/err.txt")"
    fi
    # Nothing but the program's own words: the toolkit's English is held back.
    if [ "$code" -eq 1 ] && grep -q 'qt\.qpa\|platform plugin' "$work/err.txt"; then
        fail "'$arguments' let the toolkit's messages out: $(cat "$work/err.txt")"
    fi
done
echo "every command line answered without a screen"
