# Shared steps of run.sh and test.sh: install what is missing, then configure and build.
# Sourced, not run.

PULOGRAD_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PULOGRAD_BUILD="$PULOGRAD_ROOT/build"
# The same project built with AddressSanitizer and UndefinedBehaviorSanitizer.
PULOGRAD_SANITIZED_BUILD="$PULOGRAD_ROOT/build-asan"

PULOGRAD_PACKAGES=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-translations-l10n
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core appstream
    dpkg-dev file
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Installs the project's packages and any others named as arguments, those not yet installed.
install_missing_packages() {
    local missing=()
    local pkg
    for pkg in "${PULOGRAD_PACKAGES[@]}" "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Configures (once) and builds a build folder, by default the plain one; further arguments go to
# the first configuration.
build_pulograd() {
    local folder=${1:-$PULOGRAD_BUILD}
    shift || true
    if [ ! -f "$folder/CMakeCache.txt" ]; then
        cmake -S "$PULOGRAD_ROOT" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    fi
    cmake --build "$folder" --parallel "$(nproc)"
}

build_pulograd_sanitized() {
    build_pulograd "$PULOGRAD_SANITIZED_BUILD" -DPULOGRAD_SANITIZE=ON
}

# What the sanitized programs need at run time: every finding is fatal, leaks are checked, and the
# leaks that the toolkit's libraries keep on purpose are named in the suppression file.
export_sanitizer_options() {
    export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:check_initialization_order=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS="suppressions=$PULOGRAD_ROOT/tests/sanitizers/lsan.supp:print_suppressions=0"
}
