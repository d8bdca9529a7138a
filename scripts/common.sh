# Shared steps of run.sh and test.sh: install what is missing, then configure and build.
# Sourced, not run.

PULOGRAD_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PULOGRAD_BUILD="$PULOGRAD_ROOT/build"

PULOGRAD_PACKAGES=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-translations-l10n
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core appstream
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

install_missing_packages() {
    local missing=()
    local pkg
    for pkg in "${PULOGRAD_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

build_pulograd() {
    if [ ! -f "$PULOGRAD_BUILD/CMakeCache.txt" ]; then
        cmake -S "$PULOGRAD_ROOT" -B "$PULOGRAD_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$PULOGRAD_BUILD" --parallel "$(nproc)"
}
