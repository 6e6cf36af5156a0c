#!/usr/bin/env bash
# Tries the Windows build as a user would, under Wine on the current X display:
# the field's tests (the pinned checksum must be Linux's), then plimo.exe from
# the zip: its window, moving waves in the simulation view, the views "Model
# 3D" and "Prosty 2D", the Polish letters, the editor map after a few edits
# against the Linux build's, Alt+W with exit code 0; then the installer run
# silently, the installed program started once and the uninstaller run
# silently. Every text file the zip and the installer carry is read byte by
# byte as Notepad reads it, and the teacher's guide is checked in both.
# Wine's menu builder is off: nothing is written for the desktop's menu, icons
# or file types (checked at the end), and Wine is shown a desktop of the
# trial's own, never the user's. Every Wine call runs in a
# fresh prefix inside DIR, copied from a clean one made once per machine
# (scripts/lib/cache.sh). The program draws with Mesa's software OpenGL for
# Windows (see software_gl below). The program is started, its windows found
# and its pixels read as in every test (tests/e2e/lib.sh, plimo_probe).
#
#   tests/windows/wine.sh DIR [LINUX_PLIMO]
#     DIR as given to scripts/build-windows; LINUX_PLIMO the Linux build's
#     program (default build/release/app/plimo beside this script's tree)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
dir=$(realpath "$1")
linux_plimo=$(realpath "${2:-$here/../../build/release/app/plimo}")

# Wine's first start builds the prefix and a cold Mesa start is slow; both are
# bounded, but generously, for a loaded two-core machine.
# shellcheck disable=SC2034  # lib.sh's plimo_start reads it
E2E_WINDOW_TIMEOUT=180
wine_timeout=300        # seconds for one Wine program that ends by itself
exit_timeout=60         # seconds for the program to end once asked

# Debian's wine64 package keeps its programs out of PATH.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[ -x "$wine" ] || wine=$(command -v wine64) || fail "no wine64 (Debian package wine64)"
[ -x "$wineserver" ] || wineserver=$(command -v wineserver) || fail "no wineserver"
export WINEPREFIX=$dir/wine-prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono and no Gecko: nothing here needs them, and their installers would ask.
# No menu builder: it would copy the installer's Start-menu links and file
# types into the desktop menu of the user running the trial, pointing at a
# prefix that is deleted afterwards.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Where a desktop's menu, icons and file types live, Wine's programs are
# shown a folder of the trial's own (DIR/wine-desktop): what a menu builder
# would write there must not appear (checked at the end), and the desktop of
# the user running the trial stays untouched even where several trials share
# the same home.
desktop=$dir/wine-desktop
rm -rf "$desktop"
mkdir -p "$desktop/data" "$desktop/config"
export XDG_DATA_HOME=$desktop/data XDG_CONFIG_HOME=$desktop/config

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
layout_at_each_dpi "$wine" "$wine_timeout" "$dir/plimo/tests/layout_check.exe"

# Starts PROGRAM (a path Wine understands) on the software OpenGL and checks
# it as a user would: the window by its exact title, moving waves, the Polish
# letters, then each of CHECKS... (functions given NAME), Alt+W and exit code 0.
# Screenshots go to $shots with the prefix NAME.
try_program() {
    local program=$1 name=$2 code=0 check
    shift 2
    plimo_start env WINEDLLOVERRIDES="$gl_overrides" "$wine" "$program"
    step "$name: the window \"$(xdotool getwindowname "$PLIMO_WIN")\", ${WIN_W}x${WIN_H}"
    simulation_view "$name"
    polish_letters "$shots/$name-2.png" "$name"
    for check in "$@"; do "$check" "$name"; done
    step "$name: Alt+W"
    hot_key alt+w
    wait_exit "$exit_timeout" || code=$?
    [ "$code" -ne 124 ] || fail "$name: still running ${exit_timeout}s after Alt+W"
    [ "$code" -eq 0 ] || fail "$name: exit code $code; output: $(tail -20 "$E2E_TMP/plimo.out")"
}

# Moving waves change the simulation view between two screenshots, and the
# view is not black (what Wine's own OpenGL leaves there).
simulation_view() {
    local name=$1 try lit
    for ((try = 0; try < WAVE_TRIES; try++)); do
        waves_drawn "$name" || continue
        lit=$(view_lit "$shots/$name-2.png")
        [ "$lit" -ge "$LIT_PIXELS" ] || fail "$name: the simulation view changes but is nearly black ($lit pixels lit)"
        step "$name: moving waves in the simulation view ($lit of its pixels lit)"
        return 0
    done
    fail "$name: no moving waves in the simulation view ($(view_lit "$shots/$name-2.png") pixels lit; see $shots)"
}

# Prints how many pixels of the simulation view in screenshot FILE are not black.
view_lit() {
    local size=${SIM_VIEW%%+*}
    echo $(( ${size%x*} * ${size#*x} - $(count_colour "$1" "$SIM_VIEW" black 1%) ))
}
LIT_PIXELS=60000   # of the view's 154,000: the tank fills more in every view (about 110,000 in "Model 3D")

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
        crop "$shot" "$geometry" "$shots/$name-$ref"
        off=$(differing "$shots/$name-$ref" "$here/$ref" "${geometry%%+*}+0+0" 15%)
        [ "$off" -le "$LETTER_PIXELS" ] ||
            fail "$name: $ref differs from the reference in $off pixels (see $shots/$name-$ref)"
    done
}
LETTER_CROPS=(wyjscie.png=60x16+467+107 ogolne.png=92x16+446+25)  # window-relative, as Wine lays it out
LETTER_PIXELS=20   # antialiasing may move a few; a lost or wrong letter moves far more

step "start-up failures in a message box (tests/windows/failures.sh)"
bash "$here/failures.sh" "$dir"

# The software OpenGL the trial draws with: Mesa's gallium GL for Windows (GDI
# front end, softpipe; scripts/build-mesa-windows), which scripts/build-windows
# puts into test-gl/ beside a copy of plimo.exe; Wine loads it from there
# instead of its own (opengl32=n,b). Wine's own OpenGL renders, but nothing
# drawn in a child window (the view and the editor map are) reaches the screen
# on Xvfb. Neither the zip nor the installer carries it: on Windows the
# system's opengl32.dll draws.
test_gl=$dir/test-gl
gl_overrides="$WINEDLLOVERRIDES;opengl32=n,b"
software_gl() {
    local file
    for file in plimo.exe opengl32.dll libgallium_wgl.dll; do
        [ -f "$test_gl/$file" ] || fail "no $file in $test_gl (scripts/build-windows makes it)"
    done
    cmp -s "$exe" "$test_gl/plimo.exe" || fail "$test_gl/plimo.exe is not the build's plimo.exe"
    [ "$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')" = "CZYTAJ.txt plimo.exe przewodnik.html " ] ||
        fail "the zip carries other files than plimo.exe, CZYTAJ.txt and przewodnik.html: $(unzip -Z1 "$zip" | tr '\n' ' ')"
}

# The installed program loads the system's opengl32.dll, as it would on
# Windows; in this prefix the system's is the software one, put into system32
# (Wine's own stays there for every other program: the override is the
# program's alone).
system_software_gl() {
    local system32=$WINEPREFIX/drive_c/windows/system32
    [ ! -e "$installed/opengl32.dll" ] || fail "the installer put an opengl32.dll beside plimo.exe"
    cp "$test_gl/opengl32.dll" "$test_gl/libgallium_wgl.dll" "$system32/"
}

# "Model 3D" and "Prosty 2D" chosen on "Widok": each draws the tank its own
# way; the screenshots are the pictures of the Windows build in README.md and
# docs/windows.md.
two_views() {
    local name=$1
    show_tab WIDOK
    choose_view "$name" PROSTY2D flat2d flat_tank_3d_options_greyed
    choose_view "$name" MODEL3D model3d model_3d_options_live
    step "$name: \"Prosty 2D\" and \"Model 3D\" drawn ($shots/$name-flat2d.png, $name-model3d.png)"
}

# The flat view fills the whole view with the tank; the 3-D model stands in
# front of a black background, which the view's top left corner shows.
tank_in_corner() { [ "$(count_colour "$1" "$VIEW_CORNER" black 3%)" -lt "$CORNER_PIXELS" ]; }
black_corner() { [ "$(count_colour "$1" "$VIEW_CORNER" black 3%)" -ge "$CORNER_PIXELS" ]; }
# "Obracaj Modelem", "Mgła" and "Sześcian" are greyed in the 2-D views (their
# labels keep no black pixel) and written in black in the 3-D ones.
flat_tank_3d_options_greyed() {
    tank_in_corner "$1" && [ "$(option_label_pixels "$1")" -eq 0 ]
}
model_3d_options_live() {
    black_corner "$1" && [ "$(option_label_pixels "$1")" -ge "$OPTION_LABEL_PIXELS" ]
}
option_label_pixels() { count_colour "$1" "$THREE_D_OPTION_LABELS" black 10%; }
THREE_D_OPTION_LABELS=95x54+461+356   # the three labels, clear of their boxes' black edges
OPTION_LABEL_PIXELS=200               # of the 378 their letters cover
VIEW_CORNER=60x20+30+60   # top left of the simulation view, above the 3-D model
CORNER_PIXELS=1000        # of its 1,200

# Clicks the radio button of view VIEW and waits until the view is lit and
# LOOKS_RIGHT FILE; keeps the screenshot as $shots/NAME-FILE.png. (The radio
# buttons' marks lie a few pixels higher under Wine than on Linux: the click
# lands on the label, the picture tells the view.)
choose_view() {
    local name=$1 view=$2 file=$shots/$1-$3.png looks_right=$4
    local -n button=RADIO_$view
    click "${button[@]}"
    within "$VIEW_REDRAW" view_shows "$file" "$looks_right" ||
        fail "$name: $view chosen, but the view does not look like it (see $file)"
}
# Seconds within which a chosen view must show. The options grey out when the
# toolkit's update pass reaches them, one widget per idle pass, each pass a
# step of the field: several seconds at Wine's software-drawn pace.
VIEW_REDRAW=40

# Screenshot FILE shows a lit view for which LOOKS_RIGHT FILE holds.
view_shows() {
    shot "$1"
    [ "$(view_lit "$1")" -ge "$LIT_PIXELS" ] && "$2" "$1"
}

# The editor map after the same edits as in the Linux build: "Czyść", a wall
# line drawn with a left drag, a source switched on with a right click.
# Both programs draw the map with the same code through different OpenGLs
# (Mesa's llvmpipe on Linux, its softpipe here).
editor_map_under_wine() { same_edits "$shots/$1-editor-map.png"; }

# Makes the edits in the running program and writes the map, 140 x 140, to FILE.
same_edits() {
    local file=$1 map
    # The tab's page lies a few pixels higher under Wine than on Linux: the
    # map itself, found by its colour, tells that the page shows.
    click "${TAB_KONFIGURACJA[@]}"
    within "$MAP_REDRAW" map_found || fail "no editor map on \"Konfiguracja\""
    map=$MAP_FOUND
    local EDITOR_X=${map#*+} EDITOR_Y
    EDITOR_Y=${EDITOR_X#*+} EDITOR_X=${EDITOR_X%+*}
    click "${BUTTON_CZYSC[@]}"
    within "$MAP_REDRAW" map_holds "$map" 0 0 || fail "walls or sources left after \"Czyść\""
    map_drag "${EDIT_LINE[@]}"
    map_click "${EDIT_SOURCE[@]}" 3
    # Off the map: the pointer's marker lasts one frame of the running simulation.
    pointer_to "$(( EDITOR_X - EDITOR_SIZE / 2 ))" "$(( EDITOR_Y + EDITOR_SIZE / 2 ))"
    within "$MAP_REDRAW" map_holds "$map" "$WALL_PIXELS" "$SOURCE_PIXELS" || {
        cp "$E2E_TMP/map.png" "$file"
        fail "the map does not show the drawn wall and the source (see $file)"
    }
    cp "$E2E_TMP/map.png" "$file"
}
EDIT_LINE=(20 110 120 30)  # map pixels: start and end of the wall line
EDIT_SOURCE=(30 30)        # map pixel of the source, clear of the line
MAP_REDRAW=10              # seconds within which an edit must show
WALL_PIXELS=250            # at least this many wall pixels along the line (292 drawn)
SOURCE_PIXELS=16           # and the source's 4 x 4

# Runs COMMAND... until it succeeds, for at most SECONDS of wall time (each
# look here takes a few screenshots: counting tries would take far longer).
within() {
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep "$E2E_POLL"
    done
}

# Prints where the editor map is in the window (140x140+X+Y), found by its
# floor colour right of the simulation view, whose 3-D floor may come close.
# Until the page shows there is no floor.
editor_map_geometry() {
    local box
    shot "$E2E_TMP/map-find.png"
    box=$(box_of "$E2E_TMP/map-find.png" "$(( WIN_W - MAP_SEARCH_X ))x$WIN_H+$MAP_SEARCH_X+0" "$EDITOR_FLOOR" 4%) ||
        return 1
    [ "${box%%+*}" = "${EDITOR_SIZE}x${EDITOR_SIZE}" ] || return 1
    echo "$box"
}
MAP_SEARCH_X=430   # the panel begins there (window-relative)
map_found() { MAP_FOUND=$(editor_map_geometry); }

# The map at geometry MAP shows at least WALLS wall and SOURCES source pixels,
# or none of either when both are 0, and keeps the same picture over two looks.
map_holds() {
    local map=$1 walls sources
    shot "$E2E_TMP/map-1.png"
    crop "$E2E_TMP/map-1.png" "$map" "$E2E_TMP/map.png"
    walls=$(count_colour "$E2E_TMP/map.png" "$EDITOR_SIZE"x"$EDITOR_SIZE"+0+0 "$EDITOR_WALL" 4%)
    sources=$(count_colour "$E2E_TMP/map.png" "$EDITOR_SIZE"x"$EDITOR_SIZE"+0+0 "$EDITOR_SOURCE" 4%)
    if [ "$2" -eq 0 ] && [ "$3" -eq 0 ]; then
        [ "$walls" -eq 0 ] && [ "$sources" -eq 0 ] || return 1
    else
        [ "$walls" -ge "$2" ] && [ "$sources" -ge "$3" ] || return 1
    fi
    sleep 0.3
    shot "$E2E_TMP/map-2.png"
    [ "$(differing "$E2E_TMP/map-1.png" "$E2E_TMP/map-2.png" "$map")" -eq 0 ]
}

# The same edits in the Linux build; its map must equal Wine's, pixel for pixel.
editor_map_like_linux() {
    local code=0 off
    [ -x "$linux_plimo" ] || fail "no Linux build at $linux_plimo to compare the editor map with"
    plimo_start "$linux_plimo"
    same_edits "$shots/linux-editor-map.png"
    hot_key alt+w
    wait_exit "$exit_timeout" || code=$?
    [ "$code" -eq 0 ] || fail "the Linux build: exit code $code"
    off=$(differing "$shots/linux-editor-map.png" "$shots/zip-editor-map.png" "${EDITOR_SIZE}x${EDITOR_SIZE}+0+0")
    [ "$off" -le "$MAP_TOLERANCE" ] ||
        fail "the editor map differs from the Linux build's in $off pixels (see $shots/linux-editor-map.png and zip-editor-map.png)"
    step "the editor map equals the Linux build's ($off of 19,600 pixels differ)"
}
MAP_TOLERANCE=0   # pixels of the map that may differ

# The text files of folder DIR (all but the programs) as every Notepad from
# Windows 7 on reads them: a UTF-8 byte-order mark (without it, Notepad before
# Windows 10 1903 and Wine's read the ANSI code page), valid UTF-8, and CRLF at
# every line end (older Notepads break no line at a lone LF). Then the guide.
texts_for_notepad() {
    local folder=$1 file lines crlf count=0
    for file in "$folder"/*; do
        [ "$(file -b --mime-encoding "$file")" != binary ] || continue
        [ "$(head -c 3 "$file" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
            fail "$file: no UTF-8 byte-order mark: Notepad before Windows 10 would garble its letters"
        iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1 || fail "$file: not UTF-8 throughout"
        lines=$(tr -cd '\n' <"$file" | wc -c)
        crlf=$(grep -c $'\r$' "$file" || true)
        [ "$lines" -gt 0 ] && [ "$crlf" -eq "$lines" ] ||
            fail "$file: $crlf of its $lines line ends are CRLF: older Notepads would run its lines together"
        count=$((count + 1))
    done
    [ "$count" -ge 2 ] || fail "$folder: $count text files; the read-me and the guide should be there"
    "$here/../../scripts/check-guide" "$folder/przewodnik.html" "$here/../../docs/lekcja.md" >/dev/null
    step "$folder: $count text files as Notepad reads them (byte-order mark, UTF-8, CRLF); the guide whole"
}

zip=$(ls "$dir"/dist/plimo-*-windows.zip)
step "the zip's text files, read byte by byte"
unzip -q -d "$E2E_TMP/zip" "$zip"
texts_for_notepad "$E2E_TMP/zip"

step "the software OpenGL for the trial, in $test_gl only"
software_gl

step "plimo.exe from the zip (its copy in test-gl)"
try_program "$test_gl/plimo.exe" zip two_views editor_map_under_wine

step "the editor map after the same edits in the Linux build"
editor_map_like_linux

step "the installer, silently"
wine_run "$setup" /S
installed="$WINEPREFIX/drive_c/Program Files/Plimo"
[ -f "$installed/plimo.exe" ] || fail "no plimo.exe in Program Files"
[ -f "$installed/odinstaluj.exe" ] || fail "no uninstaller in Program Files"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Plimo"
[ -f "$menu/Plimo.lnk" ] || fail "no Start-menu entry"
guide_link="$menu/Przewodnik dla nauczyciela.lnk"
[ -f "$guide_link" ] || fail "no Start-menu link \"Przewodnik dla nauczyciela\""
# A shell link keeps its target's path (in UTF-16 and in the ANSI code page).
link_texts=$(strings -a "$guide_link"; strings -a -el "$guide_link")
grep -qi 'Plimo\\przewodnik\.html$' <<<"$link_texts" ||
    fail "the Start-menu link \"Przewodnik dla nauczyciela\" does not lead to the installed guide"
texts_for_notepad "$installed"
wine_run reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Plimo' /v UninstallString /reg:64
grep -q 'odinstaluj.exe' "$E2E_TMP/wine.out" || fail "the uninstaller is not registered"

step "the installed program, on the system's opengl32.dll"
system_software_gl
try_program 'C:\Program Files\Plimo\plimo.exe' installed

step "the uninstaller, silently"
# It copies itself elsewhere and runs from there, so the prefix's every
# process must end before the files are looked at.
wine_run 'C:\Program Files\Plimo\odinstaluj.exe' /S
timeout "$wine_timeout" "$wineserver" -w || fail "Wine's programs still running ${wine_timeout}s after the uninstaller"
[ ! -e "$installed" ] || fail "the uninstaller left $(find "$installed" | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu folder: $(find "$menu" | tr '\n' ' ')"
if timeout "$wine_timeout" "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Plimo' /reg:64 \
    >/dev/null 2>&1; then fail "the uninstaller left its entry in \"Programs and Features\""; fi

step "nothing for the desktop's menu, icons or file types"
written=$(find "$desktop" ! -type d | sed "s|^$desktop/||")
[ -z "$written" ] || fail "Wine wrote for the desktop (in $desktop): $(echo "$written" | tr '\n' ' ')"
echo "wine: ok"
