#!/usr/bin/env bash
# Builds the Qt-free core and the command line for 64-bit Windows into build-windows/ with
# Debian's mingw-w64 (cmake/mingw-w64-x86_64.cmake), runs their tests under wine, and makes the
# zip for Windows users (build-windows/tessavo-cli-VERSION-windows-x86_64.zip).
#
# The libraries the core needs are built for Windows with the same compiler, from Debian's
# sources, into build-windows/deps (kept between runs): pugixml from its Debian source package,
# GoogleTest from the googletest package's /usr/src/googletest. zlib is Debian's own Windows
# build (libz-mingw-w64-dev). Wine runs quiet, without a screen, in a prefix of its own
# (build-windows/wine).
# Arguments go to ctest. CMAKE_BUILD_PARALLEL_LEVEL sets the number of jobs (default: one per
# core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/deps.sh
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
build=$root/build-windows
deps=$build/deps
toolchain=$root/cmake/mingw-w64-x86_64.cmake
mkdir -p "$deps"

# One library from its sources, configured with the toolchain and installed into $deps/prefix.
build_library() {
    local name=$1 source=$2
    shift 2
    [ -f "$deps/$name.done" ] && return 0
    cmake -S "$source" -B "$deps/build-$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps/prefix" "$@" >"$deps/$name.log"
    cmake --build "$deps/build-$name" -j"$jobs" >>"$deps/$name.log"
    cmake --install "$deps/build-$name" >>"$deps/$name.log"
    touch "$deps/$name.done"
}

# pugixml: Debian ships its headers and a Linux library only, so its source package is fetched
# with apt's own client, from a source list kept inside the build (the system's stays as it is).
if [ ! -f "$deps/pugixml.done" ]; then
    apt_dir=$deps/apt
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts" "$apt_dir/cache" "$deps/src"
    . /etc/os-release
    cat >"$apt_dir/parts/debian-sources.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $VERSION_CODENAME
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/parts"
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
        -o APT::Sandbox::User=root)
    apt-get "${apt_options[@]}" update -qq
    rm -rf "$deps/src"/pugixml-*
    (cd "$deps/src" && apt-get "${apt_options[@]}" source -qq pugixml >"$deps/pugixml-source.log")
fi
pugixml_source=$(find "$deps/src" -maxdepth 1 -type d -name 'pugixml-*' 2>/dev/null | head -n1)
build_library pugixml "$pugixml_source" -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF
build_library googletest /usr/src/googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON

# The Linux program of scripts/build.sh, when there: the command line must give its bytes.
native=
[ -x build/tessavo ] && native=$root/build/tessavo
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTESSAVO_WINDOW=OFF \
    -DTESSAVO_WINDOWS_DEPS="$deps/prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSAVO_WERROR=ON \
    -DTESSAVO_NATIVE_BINARY="$native" \
    >/dev/null
if ! cmake --build "$build" -j"$jobs"; then
    echo "windows: the build for Windows failed; warnings count as errors here (-Werror):" \
        "fix the first error or warning above, then run scripts/windows.sh" >&2
    exit 1
fi

# Wine makes its prefix on the first run; once, before the tests run side by side.
wine=$(sed -n 's/^TESSAVO_WINE:FILEPATH=//p' "$build/CMakeCache.txt")
env -u DISPLAY WINEDEBUG=-all WINEPREFIX="$build/wine" WINEDLLOVERRIDES=mscoree,mshtml=d \
    "$wine" wineboot --init >/dev/null 2>&1 || true

status=0
(cd "$build" && ctest --output-on-failure --timeout 300 -j"$jobs" "$@") || status=1
# Wine's server of this prefix would linger a few seconds after the last program.
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver || true)
[ -z "$wineserver" ] || WINEPREFIX="$build/wine" "$wineserver" -k 2>/dev/null || true
(cd "$build" && cpack -G ZIP >/dev/null) || { echo "windows: cpack failed" >&2; status=1; }
ls "$build"/tessavo-cli-*-windows-x86_64.zip
exit $status
