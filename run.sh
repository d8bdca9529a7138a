#!/usr/bin/env bash
# Installs what building and playing need, if it is missing, builds Pulograd and starts it.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
install_missing_packages
build_game
# The game looks for its sound cues in its working directory, where the build put them.
cd "$PULOGRAD_BUILD/app"
exec ./pulograd "$@"
