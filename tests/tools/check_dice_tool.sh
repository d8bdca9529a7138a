#!/bin/sh
# pulograd-dice agrees with the games' own dice for a hundred self-played games: each game's
# revealed seed, its fingerprint and its faces pass "verify" one by one and "check" as a whole,
# and a trace with one face changed is caught at that throw.
# usage: check_dice_tool.sh SELFPLAY DICE WORKDIR
set -eu
selfplay=$1
dice=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
export HOME="$work" TMPDIR="$work" XDG_CONFIG_HOME="$work" XDG_DATA_HOME="$work" \
    XDG_STATE_HOME="$work" XDG_CACHE_HOME="$work"

"$selfplay" --games 100 --players 4 --human 2 --seed 28 --trace > "$work/trace.txt"

# One line per game: SEED FINGERPRINT FACES.
awk '$1 == "commit" { fp = $2; faces = "" }
     $1 == "throw" { faces = faces $3 }
     $1 == "seed" { print $2, fp, faces }' "$work/trace.txt" > "$work/games.txt"
test "$(wc -l < "$work/games.txt")" -eq 100

verified=0
while read -r seed fingerprint faces; do
    line=$("$dice" verify "$seed" "$fingerprint" "$faces")
    expected="Всички ${#faces} хвърляния следват от ключа."
    if [ "$line" != "$expected" ]; then
        echo "verify said: $line, not: $expected" >&2
        exit 1
    fi
    verified=$((verified + 1))
done < "$work/games.txt"
test "$verified" -eq 100

"$dice" check "$work/trace.txt" > "$work/check.txt"
test "$(grep -c 'хвърляния следват от ключа.$' "$work/check.txt")" -eq 100

# The fifth throw of the first game changed to another face.
awk '$1 == "throw" && ++count == 5 { $3 = $3 % 6 + 1 } { print }' "$work/trace.txt" \
    > "$work/changed.txt"
if "$dice" check "$work/changed.txt" > "$work/changed-check.txt"; then
    echo "a changed throw passed the check" >&2
    exit 1
fi
grep -q '^game 1: Хвърляне 5 не следва от ключа.$' "$work/changed-check.txt"
test "$(grep -c 'хвърляния следват от ключа.$' "$work/changed-check.txt")" -eq 99

# Arguments that are no seed, fingerprint or faces are refused with exit code 2.
status=0
"$dice" verify nothex "$(head -c 64 "$work/games.txt")" 123 2> /dev/null || status=$?
test "$status" -eq 2
status=0
"$dice" verify "$(cut -d' ' -f1 "$work/games.txt" | head -n 1)" \
    "$(cut -d' ' -f2 "$work/games.txt" | head -n 1)" 127 2> /dev/null || status=$?
test "$status" -eq 2
echo "100 games verified"
