#!/usr/bin/env bash
# Installs the Debian packages Morcel needs (only the missing ones), builds it, then starts the
# game in its play folder ("play"), runs every test ("test") or builds the Debian package
# ("package", into build/package).
set -euo pipefail

usage() { echo "usage: $0 play|test|package" >&2; exit 2; }
[ $# -eq 1 ] || usage
mode=$1
case "$mode" in play|test|package) ;; *) usage ;; esac

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${MORCEL_JOBS:-$(nproc 2>/dev/null || echo 2)}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# What building and playing need.
packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev qt6-multimedia-dev qt6-translations-l10n libgl-dev libjpeg-dev libpng-dev
          libwebp-dev fonts-liberation fonts-comic-neue librsvg2-bin gettext)
# What the Debian package needs: dpkg-shlibdeps and file find its library dependencies.
if [ "$mode" != play ]; then
    packages+=(dpkg-dev file)
fi
# What the tests add: GoogleTest, Google Benchmark, clang with libFuzzer, clang-format.
if [ "$mode" = test ]; then
    packages+=(googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev clang-format)
    # The checks of the package and of the menu's launcher.
    packages+=(lintian desktop-file-utils appstream man-db strace xdg-user-dirs)
    # The locales the translation tests play in.
    packages+=(locales)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests play in English and in French: gettext needs those locales generated.
if [ "$mode" = test ]; then
    wanted_locales=()
    for locale in en_US.UTF-8 fr_FR.UTF-8; do
        short=$(sed 's/UTF-8$/utf8/' <<<"$locale")
        locale -a 2>/dev/null | grep -qxF "$short" || wanted_locales+=("$locale")
    done
    if [ ${#wanted_locales[@]} -gt 0 ]; then
        echo "Generating the locales: ${wanted_locales[*]}"
        for locale in "${wanted_locales[@]}"; do
            "${sudo_cmd[@]}" sed -i -E "s/^# *($locale UTF-8)/\1/" /etc/locale.gen
        done
        "${sudo_cmd[@]}" locale-gen
    fi
fi

configure() {  # build-dir, then cmake options (applied again to an existing tree)
    local dir=$1; shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$root" -B "$dir" -G Ninja "$@"
    else
        cmake -S "$root" -B "$dir" "$@" > /dev/null
    fi
}

if [ "$mode" = play ]; then
    build="$root/build/release"
    configure "$build" -DCMAKE_BUILD_TYPE=Release -DMORCEL_TESTS=OFF -DMORCEL_BENCH=OFF
    cmake --build "$build" -j "$jobs" --target morcel morcel_samples
    play="$root/build/play"
    mkdir -p "$play"
    cp -u "$root"/data/Morcel*.rtf "$play/"
    "$build/morcel_samples" "$play"
    cd "$play"
    exec "$build/ui/morcel"
fi

if [ "$mode" = package ]; then
    deb=$(MORCEL_JOBS=$jobs "$root/scripts/package.sh" | tail -n 1)
    echo "Built $deb; install it with: sudo apt install $deb"
    exit 0
fi

# Formatting first: every C++ source as the project's .clang-format lays it out.
format_failed=0
mapfile -t sources < <(cd "$root" && find platform sprites game ui bench fuzz tools \
    -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if ! (cd "$root" && clang-format --dry-run -Werror "${sources[@]}"); then
    echo "Some sources differ from .clang-format (clang-format -i fixes them)."
    format_failed=1
fi

# Tests: everything built with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as
# errors.
build="$root/build/test"
configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORCEL_SANITIZE=ON -DMORCEL_BENCH=OFF \
    -DMORCEL_WERROR=ON -DMORCEL_TEXT_CHECK=ON
cmake --build "$build" -j "$jobs"

# Fuzz targets (clang, libFuzzer), each run for a bounded time on its seed corpus.
fuzz="$root/build/fuzz"
configure "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DMORCEL_FUZZ=ON -DMORCEL_TESTS=OFF -DMORCEL_BENCH=OFF \
    -DMORCEL_UI=OFF
cmake --build "$fuzz" -j "$jobs"
fuzz_seconds() { case "$1" in fuzz_settings) echo 60 ;; *) echo 30 ;; esac; }
pids=()
for target in "$fuzz"/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    work="$fuzz/run-$name"
    rm -rf "$work" && mkdir -p "$work/corpus"
    if [ -d "$root/fuzz/corpus/$name" ]; then cp -r "$root/fuzz/corpus/$name/." "$work/corpus/"; fi
    (cd "$work" && "$target" -max_total_time="$(fuzz_seconds "$name")" -rss_limit_mb=2048 \
        -timeout=10 -print_final_stats=1 corpus > log.txt 2>&1 \
        || { echo "$name failed:"; tail -n 40 log.txt; exit 1; }) &
    pids+=($!)
done
fuzz_failed=0
for pid in "${pids[@]}"; do wait "$pid" || fuzz_failed=1; done
for log in "$fuzz"/run-*/log.txt; do
    [ -f "$log" ] || continue
    echo "$(basename "$(dirname "$log")"): $(grep -E 'stat::number_of_executed_units' "$log" | tail -n 1)"
done

# The Debian package: built in its own Release tree, then checked.
package_failed=0
MORCEL_JOBS=$jobs "$root/scripts/check-package.sh" || package_failed=1

# The test suites last, so that their summary closes the output.
cd "$build"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
ctest --output-on-failure -j "$jobs" || status=1
if [ $fuzz_failed -ne 0 ]; then echo "A fuzz target found a fault (see above)."; status=1; fi
if [ $package_failed -ne 0 ]; then echo "The Debian package failed its checks (see above)."; status=1; fi
if [ $format_failed -ne 0 ]; then echo "Formatting differs from .clang-format (see above)."; status=1; fi
exit $status
