#!/bin/sh
# Installs the Debian packages that a command of the project needs, when any is
# missing, as root or through sudo. Sourced by the other scripts, which first
# name what they need in $setup:
#
#   setup=play   building and running the game (scripts/play)
#   setup=test   every test, the clang build, the fuzzer and the package check (scripts/test)
#   setup=bench  the benchmarks and the screen pictures (scripts/bench, scripts/pictures)
#   setup=web    building and serving the browser edition (scripts/web)
#   setup=icon   rendering the menu entry's icon (scripts/icon)
#
# Unset, it installs what setup=test does.

# As in the scripts that source it: stop at the first error or unset variable.
set -eu

# The game: a C++20 compiler, CMake and ncursesw. Nothing else at run time:
# terminfo comes with every Debian system (ncurses-base) and so does the
# C.UTF-8 locale.
setup_play="build-essential cmake libncurses-dev"

# The browser edition: Debian's emscripten (with its clang, binaryen and node)
# and make for its build; Debian's python serves the page.
setup_web="make cmake emscripten python3"

# googletest for the tests; clang-format and shellcheck, which hold the C++
# files and the scripts to the house style; libvterm, the terminal emulator that the
# end-to-end tests read the real program's screen through, found with
# pkg-config; clang and its sanitizer and fuzzer runtime for the clang build
# and the fuzz target; locales for localedef, which the tests make the legacy
# Cyrillic locales with; the package check's tools: file and dpkg-dev for
# dpkg-shlibdeps, debhelper, fakeroot and lintian to build and check the
# package, man-db and mandoc to format and check the manual pages,
# desktop-file-utils to validate the menu entry, rsvg-convert to render its
# icon again, autopkgtest to run the package's own tests, devscripts for
# hardening-check, and xterm, Xvfb, x11-utils (xwininfo) and xdotool to open
# the menu entry in a terminal on a virtual screen and press its keys; Google
# Benchmark, so that the clang build compiles the benchmarks too; the browser
# edition's build and Debian's Chromium with its WebDriver and Selenium, which
# the browser tests drive the page through, and DejaVu Sans Mono, a font of the
# page's stack, since a minimal Debian has no font at all; Firefox, which the
# browser tests drive through WebDriver BiDi (python3-websocket), Debian having
# no geckodriver; npm, which installs the page's test tools (the linter of its
# script, axe-core) from the lockfile in tests/web/tools, unless node came with
# an npm of its own.
setup_npm="npm"
if command -v npm >/dev/null 2>&1; then setup_npm=""; fi
setup_test="$setup_play pkg-config googletest libgtest-dev clang-format shellcheck libvterm-dev \
clang libclang-rt-14-dev locales file dpkg-dev debhelper fakeroot lintian man-db mandoc \
desktop-file-utils librsvg2-bin autopkgtest devscripts xterm xvfb x11-utils xdotool libbenchmark-dev \
$setup_web chromium chromium-driver python3-selenium fonts-dejavu-core firefox-esr python3-websocket \
$setup_npm"

# Google Benchmark and libvterm for the benchmarks; the browser edition's
# build, Chromium and a font for the page's.
setup_bench="$setup_play pkg-config libvterm-dev libbenchmark-dev \
$setup_web chromium chromium-driver python3-selenium fonts-dejavu-core"

# librsvg's rsvg-convert, which renders the icon's drawing in pixels.
setup_icon="librsvg2-bin"

case "${setup:-test}" in
    play) setup_need="$setup_play" ;;
    test) setup_need="$setup_test" ;;
    bench) setup_need="$setup_bench" ;;
    web) setup_need="$setup_web" ;;
    icon) setup_need="$setup_icon" ;;
    *)
        echo "setup.sh: unknown set '$setup' (play, test, bench, web or icon)" >&2
        exit 2
        ;;
esac

setup_missing=""
for setup_p in $setup_need; do
    dpkg-query -W -f='${Status}' "$setup_p" 2>/dev/null | grep -q 'install ok installed' ||
        setup_missing="$setup_missing $setup_p"
done
if [ -n "$setup_missing" ]; then
    echo "installing:$setup_missing" >&2
    setup_sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null 2>&1 || {
            echo "setup.sh: these packages are missing and installing them needs root or sudo:$setup_missing" >&2
            exit 1
        }
        setup_sudo="sudo"
    fi
    # Another apt at work (an upgrade, another script) holds the lock: each
    # step waits up to ten minutes for it rather than failing at once.
    $setup_sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    # The packages' recommendations are not needed by any command here.
    # shellcheck disable=SC2086 # the list is split into its packages on purpose
    $setup_sudo env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends $setup_missing >/dev/null
fi
# The page's test tools, as the lockfile pins them, in tests/web/tools/node_modules
# (again whenever the lockfile differs from the one they were installed from).
setup_tools="tests/web/tools"
if [ "${setup:-test}" = test ] && [ -f "$setup_tools/package-lock.json" ] &&
    ! cmp -s "$setup_tools/package-lock.json" "$setup_tools/node_modules/.installed-from"; then
    echo "installing the page's test tools in $setup_tools" >&2
    npm ci --prefix "$setup_tools" --no-audit --no-fund --loglevel=error >/dev/null
    cp "$setup_tools/package-lock.json" "$setup_tools/node_modules/.installed-from"
fi
unset setup_play setup_web setup_test setup_bench setup_icon setup_need setup_missing setup_sudo setup_p setup_tools setup_npm
