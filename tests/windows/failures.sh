#!/usr/bin/env bash
# plimo.exe tells its start-up failures in a message box: beside it a stand-in
# opengl32.dll, built here, that refuses every pixel format (as a machine
# without a graphics driver that offers OpenGL), loaded app-locally in place
# of Wine's own; the box is found by its title, Enter closes it, and the exit
# code is 2, as on Linux. --help and --version show theirs in a box too and
# end with 0. Run by tests/windows/wine.sh in its Wine prefix.
#
#   tests/windows/failures.sh DIR     (DIR as given to scripts/build-windows;
#                                      WINEPREFIX and WINEDLLOVERRIDES as wine.sh sets them)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
dir=$(realpath "$1")
[ -n "${WINEPREFIX:-}" ] || fail "WINEPREFIX is not set: run it from tests/windows/wine.sh"

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64) || fail "no wine64 (Debian package wine64)"
exe=$dir/plimo/app/plimo.exe
box_timeout=120   # seconds for the box to show: Wine and the program start cold
exit_timeout=30   # seconds for the program to end once the box is closed
FAILURE_TITLE='^Plimo: nie mo.+ uruchomi.+ programu$'
HELP_TITLE='^Plimo: pomoc$'
VERSION_TITLE='^Plimo: wersja$'
shots=$dir/wine-shots
mkdir -p "$shots"

# The OpenGL library's names the stand-in must export: what plimo.exe and
# Wine's own glu32 may import (every OpenGL 1.1 and wgl function).
gl_names() {
    local headers=/usr/x86_64-w64-mingw32/include
    grep -ohE "APIENTRY gl[A-Za-z0-9]+" "$headers/GL/gl.h" | sed 's/^APIENTRY //'
    grep -ohE "WINAPI wgl[A-Za-z0-9]+" "$headers/wingdi.h" | sed 's/^WINAPI //'
    # Called by gdi32 for ChoosePixelFormat and its kin; not in any header.
    printf '%s\n' wglChoosePixelFormat wglDescribePixelFormat wglGetPixelFormat wglSetPixelFormat wglSwapBuffers
}

# Builds DIR/opengl32.dll: every function answers 0, so no pixel format is
# found or described or set, and no context is made.
make_refusing_gl() {
    local out=$1 name
    {
        echo "/* Every function of the stand-in OpenGL library refuses: it returns 0. */"
        for name in $(gl_names | sort -u); do
            echo "__declspec(dllexport) long long $name(void) { return 0; }"
        done
    } >"$out/refusing_gl.c"
    x86_64-w64-mingw32-gcc-posix -shared -O1 -w -o "$out/opengl32.dll" "$out/refusing_gl.c" ||
        fail "the stand-in opengl32.dll did not build"
}

# Starts plimo.exe ARGS... from FOLDER in the background (PLIMO_PID is Wine's
# pid), after noting the boxes titled PATTERN already shown.
#   start_exe PATTERN FOLDER [ARG...]
start_exe() {
    local folder=$2
    boxes_before=$(windows_titled "$1")
    shift 2
    plimo_launch env -C "$folder" "$wine" ./plimo.exe "$@"
}

# Waits for a new box titled PATTERN, takes its screenshot to NAME.png, presses
# Enter in it and checks that the program ends with CODE.
close_box() {
    local pattern=$1 name=$2 code=$3 box status=0
    box=$(wait_window "$pattern" "$box_timeout" "$boxes_before") ||
        fail "$name: no box titled '$pattern'; output: $(tail -20 "$E2E_TMP/plimo.out")"
    step "$name: the box \"$(xdotool getwindowname "$box")\""
    shot "$shots/$name.png" "$box"
    xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key --window "$box" Return
    wait_exit "$exit_timeout" || status=$?
    [ "$status" -ne 124 ] || fail "$name: still running ${exit_timeout}s after Enter in its box"
    [ "$status" -eq "$code" ] || fail "$name: exit code $status, expected $code; output: $(tail -20 "$E2E_TMP/plimo.out")"
    step "$name: Enter closed it, exit code $status"
}

step "a stand-in opengl32.dll that refuses every pixel format, beside a copy of plimo.exe"
nogl=$dir/test-nogl
rm -rf "$nogl"
mkdir -p "$nogl"
make_refusing_gl "$nogl"
cp "$exe" "$nogl/plimo.exe"

WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}opengl32=n,b" start_exe "$FAILURE_TITLE" "$nogl"
close_box "$FAILURE_TITLE" no-opengl 2
grep -q "sterownik karty graficznej" "$E2E_TMP/plimo.out" ||
    fail "no-opengl: the message does not name the graphics driver: $(cat "$E2E_TMP/plimo.out")"

start_exe "$HELP_TITLE" "$(dirname "$exe")" --help
close_box "$HELP_TITLE" help 0
start_exe "$VERSION_TITLE" "$(dirname "$exe")" --version
close_box "$VERSION_TITLE" version 0
echo "failures: ok"
