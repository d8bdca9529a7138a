#!/usr/bin/env bash
# Installs what is missing, builds Pulograd and runs every test.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
install_missing_packages
build_pulograd
ctest --test-dir "$PULOGRAD_BUILD" --output-on-failure --parallel "$(nproc)"
