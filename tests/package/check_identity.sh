#!/bin/sh
# The package's own files name the project as identity.cmake does, and the version as the build
# does; CMake makes the desktop entry, the software-centre entry and the About links from that
# file, but debian/ is read by tools that know nothing of CMake.
#
# check_identity.sh SOURCE VERSION TEAM_NAME TEAM_MAIL HOMEPAGE REPOSITORY METAINFO
set -eu

source=$1
version=$2
team="$3 <$4>"
homepage=$5
repository=$6
metainfo=$7

fail() {
    echo "$*" >&2
    exit 1
}
field() {
    sed -n "s/^$1: *//p" "$2" | head -n 1
}

changelog="$source/debian/changelog"
[ "$(dpkg-parsechangelog -l "$changelog" -S Version)" = "$version" ] ||
    fail "debian/changelog's latest version is not $version"
[ "$(dpkg-parsechangelog -l "$changelog" -S Maintainer)" = "$team" ] ||
    fail "debian/changelog's latest entry is not signed by $team"
control="$source/debian/control"
[ "$(field Maintainer "$control")" = "$team" ] || fail "debian/control's Maintainer is not $team"
[ "$(field Homepage "$control")" = "$homepage" ] || fail "debian/control's Homepage is not $homepage"
[ "$(field Vcs-Browser "$control")" = "$repository" ] ||
    fail "debian/control's Vcs-Browser is not $repository"
[ "$(field Vcs-Git "$control")" = "$repository.git" ] ||
    fail "debian/control's Vcs-Git is not $repository.git"
copyright="$source/debian/copyright"
[ "$(field Upstream-Contact "$copyright")" = "$team" ] ||
    fail "debian/copyright's Upstream-Contact is not $team"
[ "$(field Source "$copyright")" = "$repository" ] || fail "debian/copyright's Source is not $repository"

# The newest release the software centre shows is this version.
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$newest" = "$version" ] || fail "the software-centre entry's newest release is $newest, not $version"

# No stand-in address is left anywhere in the tree.
if grep -rIl --exclude-dir=.git --exclude-dir='build*' --exclude-dir='obj-*' 'example\.org' \
    "$source" >/dev/null; then
    fail "stand-in addresses are left: $(grep -rIl --exclude-dir=.git --exclude-dir='build*' \
        --exclude-dir='obj-*' 'example\.org' "$source")"
fi
echo "the package names the project and its version alike everywhere"
