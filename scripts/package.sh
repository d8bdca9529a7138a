#!/usr/bin/env bash
# Builds the Debian package pulograd_<version>_<architecture>.deb from the tree: installs what is
# missing, brings the plain build up to date and packs it into build/package. Prints the
# package's path as its last line.
set -euo pipefail
source "$(dirname "$0")/common.sh"
install_missing_packages
build_pulograd
report=$(cpack --config "$PULOGRAD_BUILD/CPackConfig.cmake" -B "$PULOGRAD_BUILD/package")
echo "$report"
echo "$report" | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p'
