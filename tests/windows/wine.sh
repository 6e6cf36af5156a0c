#!/usr/bin/env bash
# Tries the Windows build as a user would, under Wine on the current X display:
# the field's tests (the pinned checksum must be Linux's), then plimo.exe from
# the zip: its window, waves in the simulation view, the Polish letters, Alt+W
# with exit code 0; then the installer run silently and the installed program
# started once. Every Wine call runs in a fresh prefix inside DIR, copied from
# a clean one made once per machine (scripts/lib/cache.sh).
#
#   tests/windows/wine.sh DIR     (DIR as given to scripts/build-windows)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
dir=$(realpath "$1")

# Wine's first start builds the prefix and a cold Mesa start is slow; both are
# bounded, but generously, for a loaded two-core machine.
E2E_WINDOW_TIMEOUT=180
wine_timeout=300        # seconds for one Wine program that ends by itself
exit_timeout=60         # seconds for the program to end once asked
MAIN_TITLE='^PlimoPL v1\.2, wersja dla "Vartolin", autor: Dalmorek$'

# Debian's wine64 package keeps its programs out of PATH.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[ -x "$wine" ] || wine=$(command -v wine64) || fail "no wine64 (Debian package wine64)"
[ -x "$wineserver" ] || wineserver=$(command -v wineserver) || fail "no wineserver"
export WINEPREFIX=$dir/wine-prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono and no Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="

shots=$dir/wine-shots
exe=$dir/plimo/app/plimo.exe
setup=$(ls "$dir"/dist/plimo-*-instalator.exe)
mkdir -p "$shots"

# Runs a Wine program that ends by itself, bounded; output kept for a failure.
wine_run() {
    timeout "$wine_timeout" "$wine" "$@" >"$E2E_TMP/wine.out" 2>&1 ||
        fail "wine $*: exit code $?; output: $(tail -20 "$E2E_TMP/wine.out")"
}

# Ends the prefix's wineserver too when the test ends, however it ends.
wine_cleanup() {
    e2e_cleanup
    timeout 30 "$wineserver" -k 2>/dev/null || true
}
trap wine_cleanup EXIT

# Builds a clean Wine prefix in the empty folder DIR/prefix (a minute or more).
make_wine_prefix() {
    WINEPREFIX=$1/prefix wine_run wineboot -i
    WINEPREFIX=$1/prefix timeout "$wine_timeout" "$wineserver" -w || true
}

step "a fresh Wine prefix: a copy of the clean one in the per-machine cache"
source "$here/../../scripts/lib/cache.sh"
prefix_key=$(cache_key "$(declare -f make_wine_prefix wine_run)" "$("$wine" --version)" \
    "$WINEARCH" "$WINEDLLOVERRIDES" "$(id -u)")
clean_prefix=$(cache_entry wine-prefix "$prefix_key" make_wine_prefix)/prefix
rm -rf "$WINEPREFIX"
cp -a "$clean_prefix" "$WINEPREFIX"

step "the field's tests under Wine: the same checksum as on Linux"
wine_run "$dir/plimo/tests/sim_tests.exe" --gtest_brief=1

source "$here/layout_dpi.sh"
layout_at_each_dpi "$dir/plimo/tests/layout_check.exe"

# Starts PROGRAM (a path Wine understands) and checks it as a user would: the
# window by its exact title, waves, Alt+W and exit code 0. Screenshots go to
# $shots with the prefix NAME.
try_program() {
    local program=$1 name=$2 code=0
    plimo_start "$wine" "$program"
    step "$name: the window \"$(xdotool getwindowname "$PLIMO_WIN")\", ${WIN_W}x${WIN_H}"
    simulation_view "$name"
    polish_letters "$shots/$name-2.png" "$name"
    step "$name: Alt+W"
    hot_key alt+w
    wait_exit "$exit_timeout" || code=$?
    [ "$code" -ne 124 ] || fail "$name: still running ${exit_timeout}s after Alt+W"
    [ "$code" -eq 0 ] || fail "$name: exit code $code; output: $(tail -20 "$E2E_TMP/plimo.out")"
}

# Moving waves change the simulation view between two screenshots. Under Wine
# on Xvfb an OpenGL context in a child window (the toolkit's GL canvas is one)
# renders but never reaches the screen, so the view stays black there (README,
# "Windows"); that is reported, anything else but waves fails.
simulation_view() {
    local name=$1 lit
    local try
    for ((try = 0; try < WAVE_TRIES; try++)); do
        if waves_drawn "$name"; then
            step "$name: waves in the simulation view"
            return 0
        fi
    done
    lit=$(count_colour "$shots/$name-2.png" "$SIM_VIEW" black 1% )
    lit=$(( $(cut -dx -f1 <<<"$SIM_VIEW") * $(cut -dx -f2 <<<"${SIM_VIEW%%+*}") - lit ))
    [ "$lit" -eq 0 ] || fail "$name: the simulation view shows neither waves nor black ($lit pixels lit)"
    step "$name: the simulation view stays black: GL in a child window does not show under Wine on Xvfb"
}

# Two screenshots a moment apart: moving waves change the simulation view.
waves_drawn() {
    shot "$shots/$1-1.png"
    sleep 0.5
    shot "$shots/$1-2.png"
    local changed
    changed=$(differing "$shots/$1-1.png" "$shots/$1-2.png" "$SIM_VIEW")
    [ "$changed" -gt "$WAVE_PIXELS" ]
}
WAVE_PIXELS=2000   # of the view's 154,000: the ripples alone change more
WAVE_TRIES=5       # pairs of screenshots, a few seconds each on a loaded machine

# The Polish letters of "&Wyjście" and "Opcje Ogólne" as Wine draws them: crops
# of the window against references checked by eye (tests/windows/*.png).
polish_letters() {
    local shot=$1 name=$2 crop geometry ref off
    for crop in "${LETTER_CROPS[@]}"; do
        ref=${crop%%=*} geometry=${crop#*=}
        convert "$shot" -crop "$geometry" +repage -alpha off "$shots/$name-$ref"
        off=$(compare -metric AE -fuzz 15% "$shots/$name-$ref" "$here/$ref" null: 2>&1) || true
        [ "${off%% *}" -le "$LETTER_PIXELS" ] 2>/dev/null ||
            fail "$name: $ref differs from the reference in ${off%% *} pixels (see $shots/$name-$ref)"
    done
}
LETTER_CROPS=(wyjscie.png=60x16+466+111 ogolne.png=92x14+448+30)  # window-relative, as Wine lays it out
LETTER_PIXELS=20   # antialiasing may move a few; a lost or wrong letter moves far more

step "start-up failures in a message box (tests/windows/failures.sh)"
bash "$here/failures.sh" "$dir"

step "plimo.exe from the zip"
try_program "$exe" zip

step "the installer, silently"
wine_run "$setup" /S
installed="$WINEPREFIX/drive_c/Program Files/Plimo"
[ -f "$installed/plimo.exe" ] || fail "no plimo.exe in Program Files"
[ -f "$installed/odinstaluj.exe" ] || fail "no uninstaller in Program Files"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Plimo"
[ -f "$menu/Plimo.lnk" ] || fail "no Start-menu entry"
wine_run reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Plimo' /v UninstallString /reg:64
grep -q 'odinstaluj.exe' "$E2E_TMP/wine.out" || fail "the uninstaller is not registered"

step "the installed program"
try_program 'C:\Program Files\Plimo\plimo.exe' installed
echo "wine: ok"
