#!/usr/bin/env bash
# Installs what is missing, builds Pulograd and starts it.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
install_missing_packages
build_pulograd
exec "$PULOGRAD_BUILD/tools/pulograd-selfplay" --games 5 "$@"
