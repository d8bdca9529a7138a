#!/usr/bin/env bash
# Installs what is missing for the tests, then builds Pulograd twice, plainly (with the flags
# Debian builds its packages with) and with AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs every test in both builds. Fails when either run fails.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
install_missing_test_packages
build_pulograd
build_pulograd_sanitized

# Each test sets its own time limit; --timeout is the limit of any that does not.
ctest_options=(--output-on-failure --parallel "$(nproc)" --timeout 240)
failed=0
echo "== Tests of the plain build"
ctest --test-dir "$PULOGRAD_BUILD" "${ctest_options[@]}" || failed=1
echo "== Tests of the sanitized build"
(
    export_sanitizer_options
    ctest --test-dir "$PULOGRAD_SANITIZED_BUILD" "${ctest_options[@]}"
) || failed=1
exit "$failed"
