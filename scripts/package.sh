#!/usr/bin/env bash
# Builds Morcel's Debian package, build/package/morcel_<version>_<arch>.deb: a Release build
# with Debian's build flags, installed in Debian's layout for games under /usr. Prints the
# package's path as its last line. Needs cmake, ninja, dpkg-dev and file (for the library
# dependencies) and rsvg-convert (for the icons).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${MORCEL_JOBS:-$(nproc 2>/dev/null || echo 2)}
build="$root/build/package"

mkdir -p "$build"
if [ ! -f "$build/build.ninja" ]; then
    # Debian's hardening: stack protector, fortified functions, read-only relocations.
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    cppflags=$(dpkg-buildflags --get CPPFLAGS)
    CFLAGS="$cppflags $(dpkg-buildflags --get CFLAGS)" \
    CXXFLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS)" \
    LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX=/usr -DMORCEL_GAMES_LAYOUT=ON -DMORCEL_TESTS=OFF \
            -DMORCEL_BENCH=OFF > "$build/configure.log" 2>&1 ||
        { cat "$build/configure.log"; exit 1; }
fi
cmake --build "$build" -j "$jobs"
rm -f "$build"/morcel_*.deb
(cd "$build" && cpack -G DEB > cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
debs=("$build"/morcel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no package" >&2; exit 1; }
echo "${debs[0]}"
