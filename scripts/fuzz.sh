#!/usr/bin/env bash
# Builds every libFuzzer target with clang and runs each for SECONDS (default 60), one after the
# other, from a copy of its seed inputs. Prints each target's executions and any crash, and exits 1
# when a target crashed; the crashing inputs are kept in build-fuzz/crashes.
set -euo pipefail
source "$(dirname "$0")/common.sh"

seconds=${1:-60}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [SECONDS]" >&2
    exit 2
fi

install_missing_test_packages clang-14 libclang-rt-14-dev

fuzz_build="$PULOGRAD_ROOT/build-fuzz"
if [ ! -f "$fuzz_build/CMakeCache.txt" ]; then
    CC=clang-14 CXX=clang++-14 cmake -S "$PULOGRAD_ROOT" -B "$fuzz_build" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPULOGRAD_FUZZ=ON
fi

mapfile -t targets < <(sed -n 's/^pulograd_fuzzer(\([a-z0-9-]*\) .*/\1/p' "$PULOGRAD_ROOT/fuzz/CMakeLists.txt")
cmake --build "$fuzz_build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz-}"

crashes="$fuzz_build/crashes"
mkdir -p "$crashes"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
for target in "${targets[@]}"; do
    corpus="$work/$target"
    mkdir -p "$corpus"
    cp "$PULOGRAD_ROOT/fuzz/corpus/$target/"* "$corpus/" 2>/dev/null || true
    options=(-max_total_time="$seconds" -artifact_prefix="$crashes/$target-" -print_final_stats=1)
    # The game-phase stream breaks after 64 KiB without an end; longer inputs reach that break.
    [ "$target" = game-stream ] && options+=(-max_len=70000)
    log="$work/$target.log"
    if "$fuzz_build/fuzz/fuzz-$target" "${options[@]}" "$corpus" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
        echo "$target: ${runs:-?} executions in ${seconds} s, no crash"
    else
        failed=1
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
        echo "$target: CRASH after ${runs:-?} executions"
        grep -E '^(==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' "$log" | sed 's/^/    /'
    fi
done
exit "$failed"
