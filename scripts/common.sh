# Shared steps of run.sh and test.sh: install what is missing, then configure and build.
# Sourced, not run.

PULOGRAD_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PULOGRAD_BUILD="$PULOGRAD_ROOT/build"
# The same project built with AddressSanitizer and UndefinedBehaviorSanitizer.
PULOGRAD_SANITIZED_BUILD="$PULOGRAD_ROOT/build-asan"

# What building and playing the game needs (run.sh).
PULOGRAD_PACKAGES=(
    g++ cmake ninja-build pkg-config dpkg-dev
    qt6-base-dev qt6-multimedia-dev qt6-translations-l10n
    fonts-dejavu-core
)
# What the tests, the benchmarks and the package's checks add (test.sh, scripts/package.sh).
PULOGRAD_TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    appstream desktop-file-utils librsvg2-bin imagemagick
    debhelper fakeroot lintian devscripts file libxcb1-dev
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Installs what building and playing needs and any other packages named as arguments, those not
# yet installed.
install_missing_packages() {
    local missing=()
    local pkg
    for pkg in "${PULOGRAD_PACKAGES[@]}" "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
        echo "Neither root nor sudo here, so the missing packages cannot be installed: as root, run apt-get install --no-install-recommends ${missing[*]} and then this command again." >&2
        return 1
    fi
    echo "Installing: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# The same with what the tests add, and any other packages named as arguments.
install_missing_test_packages() {
    install_missing_packages "${PULOGRAD_TEST_PACKAGES[@]}" "$@"
}

# The compiler and linker flags Debian builds its packages with, every hardening item included
# (as debian/rules asks for them), exported as the variables CMake reads when it first configures
# a folder. Source paths in what is built are written relative to the tree.
export_debian_build_flags() {
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    case "$(dpkg --print-architecture)" in
    amd64 | i386) export DEB_CXXFLAGS_MAINT_APPEND="-fstack-clash-protection -fcf-protection" ;;
    esac
    CXXFLAGS="$(cd "$PULOGRAD_ROOT" && dpkg-buildflags --get CXXFLAGS && dpkg-buildflags --get CPPFLAGS)"
    LDFLAGS=$(cd "$PULOGRAD_ROOT" && dpkg-buildflags --get LDFLAGS)
    export CXXFLAGS="${CXXFLAGS//$'\n'/ }" LDFLAGS
}

# Configures a build folder: configure_pulograd FOLDER TESTS [CMAKE ARGUMENT]... TESTS is ON or
# OFF; a folder configured without its tests gets them when they are asked for later. The
# arguments go to the first configuration only.
configure_pulograd() {
    local folder=$1
    local tests=$2
    shift 2
    if [ ! -f "$folder/CMakeCache.txt" ]; then
        cmake -S "$PULOGRAD_ROOT" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DBUILD_TESTING="$tests" "$@"
    elif [ "$tests" = ON ] && grep -qx 'BUILD_TESTING:BOOL=OFF' "$folder/CMakeCache.txt"; then
        cmake -S "$PULOGRAD_ROOT" -B "$folder" -DBUILD_TESTING=ON
    fi
}

# The game alone, and its sound cues beside it, in the plain build folder (run.sh).
build_game() {
    (
        export_debian_build_flags
        configure_pulograd "$PULOGRAD_BUILD" OFF
    )
    cmake --build "$PULOGRAD_BUILD" --parallel "$(nproc)" --target pulograd pulograd-cues
}

# Everything, the tests, tools and benchmarks included, in the plain build folder (test.sh).
build_pulograd() {
    (
        export_debian_build_flags
        configure_pulograd "$PULOGRAD_BUILD" ON
    )
    cmake --build "$PULOGRAD_BUILD" --parallel "$(nproc)"
}

build_pulograd_sanitized() {
    configure_pulograd "$PULOGRAD_SANITIZED_BUILD" ON -DPULOGRAD_SANITIZE=ON
    cmake --build "$PULOGRAD_SANITIZED_BUILD" --parallel "$(nproc)"
}

# What the sanitized programs need at run time: every finding is fatal, leaks are checked, and the
# leaks that the toolkit's libraries keep on purpose are named in the suppression file.
export_sanitizer_options() {
    export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:check_initialization_order=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS="suppressions=$PULOGRAD_ROOT/tests/sanitizers/lsan.supp:print_suppressions=0"
}
