#!/usr/bin/env bash
# The teacher's guide, docs/lekcja.md, followed as a teacher would in the real
# program: every demo set up on the map at the cells the guide names, started,
# paused when the screen shows what the guide says to wait for, and the picture
# the class then sees checked in the flat view ("Prosty 2D") against theory.
# The pictures taken here are the guide's (docs/images/lekcja-*.png).
#
#   lesson.sh PLIMO [PICTURES]   PICTURES: where the pictures go (default: ./lesson)
#
# Map cells are (column, row), counted 1 ... 70 from the map's left and bottom
# edges, as in the guide. No wait depends on the pace: the program is paused when
# the waves have reached the place the guide names, whatever time that took.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
plimo=$1
pictures=${2:-$PWD/lesson}
mkdir -p "$pictures"

redraw=5    # seconds within which a click must show
travel=180  # seconds the waves may take to cross the tank (a slow build under load)
front=20    # activity (distance from calm water's red, of 255) that marks a wave's arrival
faint=10    # the same for the weak waves behind two narrow slits

# What the class must see, as ratios of mean activity (measured values in
# docs/lekcja.md). Each bound lies below what the field library gives for any
# start phase of the sources and a pause up to 125 steps late; the shadow's has
# the least room, since its lit cone and its shadow are only a few cells apart.
calm_lines=1.6  # between the predicted calm lines against along them (measured 2.2 ... 4.0)
alike=0.6       # the same for a mirror image that swung alike: its lines are the real bright ones (0.25 ... 0.3)
spread=0.25     # behind the narrow opening, at 45-70 degrees against straight on (0.41 ... 0.5)
rings=0.7       # behind the narrow opening, the water at 40 degrees to either side against straight on,
                # alike when the fronts are circles around it (0.91 ... 0.95; a wide opening: 0.6 at most)
cone=8.5        # behind the wide opening, the lit cone against the shadow beside it (10.8 ... 14.6;
                # 10.3 ... 20 in the field library; the narrow opening gives 4 ... 7.5 there)

FLAT_WALL='srgb(204,153,102)'  # a wall in the flat view

# Window-relative x of map column C and y of map row R: a pixel inside the cell on
# the 140 x 140 map (each cell is 2 x 2 pixels; the odd one is not on its edge).
map_x() { echo $((EDITOR_X + 2 * $1 - 1)); }
map_y() { echo $((EDITOR_Y + EDITOR_SIZE + 1 - 2 * $1)); }
# A wall dragged with the left button from cell C1 R1 to cell C2 R2.
wall() { drag "$(map_x "$1")" "$(map_y "$2")" "$(map_x "$3")" "$(map_y "$4")"; }
# A source set with a right click on cell C R.
wave_source() { click "$(map_x "$1")" "$(map_y "$2")" 3; }

# The start of every demo: an empty tank.
empty_tank() {
    show_tab KONFIGURACJA
    click "${BUTTON_CZYSC[@]}"
}

# "Start.", then Alt+P as soon as the waves have reached the cells the guide
# names: the activity of one of them is above LEVEL. Arguments: LEVEL CELL...
run_until_wave_at() {
    local level=$1
    shift
    show_tab KONTROLA
    click "${BUTTON_START[@]}"
    flat_view watch "$PLIMO_WIN" "$canvas" "$level" "$travel" "$@" >/dev/null
    hot_key alt+p
    wait_until "$redraw" paused || fail "Alt+P did not pause"
}

# The picture the guide shows: the map with the set-up beside the paused view.
# Writes NAME.png (the window) and NAME-mapa.png (the map, three times as large,
# with a line every 10 cells) to PICTURES; the raw screenshot is $E2E_TMP/NAME.png.
picture() {
    local name=$1 raw=$E2E_TMP/$1.png k lines=()
    show_tab KONFIGURACJA
    shot "$raw"
    convert "$raw" -strip PNG8:"$pictures/$name.png"
    for k in 1 2 3 4 5 6; do lines+=(-draw "line $((60 * k)),0 $((60 * k)),419" -draw "line 0,$((420 - 60 * k)) 419,$((420 - 60 * k))"); done
    convert "$raw" -crop "$EDITOR_MAP" +repage -filter point -resize 300% \
        -stroke 'rgba(255,255,255,0.45)' "${lines[@]}" -strip PNG8:"$pictures/$name-mapa.png"
    echo "$pictures/$name.png"
}

# The picture NAME shows the set-up the guide names: in the flat view wall at
# the cells before "--" and water at the cells after it (I,J each); on the map a
# source at each cell given with -s I,J.
shows_set_up() {
    local name=$1 want=wall colour x y
    shift
    while [ $# -gt 0 ]; do
        case $1 in
          --) want=water ;;
          -s) shift
              x=$((EDITOR_X + 2 * ${1%,*} - 6)) y=$((EDITOR_Y + 138 - 2 * ${1#*,}))
              [ "$(count_colour "$E2E_TMP/$name.png" "8x8+$x+$y" "$EDITOR_SOURCE" 4%)" -gt 0 ] ||
                  fail "$name: no source on the map at cell $1" ;;
          *) colour=$(flat_view colour "$E2E_TMP/$name.png" "$canvas" "$1")
             if [ "$want" = wall ] && [ "$colour" != "$FLAT_WALL" ]; then fail "$name: no wall at cell $1 ($colour)"; fi
             if [ "$want" = water ] && [ "$colour" = "$FLAT_WALL" ]; then fail "$name: wall at cell $1, where the guide has water"; fi ;;
        esac
        shift
    done
}

# Prints a measure and checks it against a bound: NAME VALUE >= | <= BOUND.
expect() {
    echo "   $1: $2 (must be $3 $4)"
    awk -v v="$2" -v op="$3" -v b="$4" 'BEGIN { exit !(op == ">=" ? v >= b : v <= b) }' ||
        fail "$1 is $2, not $3 $4"
}

step "start, Alt+P, \"Prosty 2D\""
plimo_start "$plimo"
hot_key alt+p
wait_until "$redraw" paused || fail "Alt+P did not pause the built-in scene"
show_tab WIDOK
click "${RADIO_PROSTY2D[@]}"
wait_until "$redraw" radio_marked PROSTY2D || fail "\"Prosty 2D\" took no mark"
canvas=$(flat_view canvas "$PLIMO_WIN")

step "Pokaz 1: a source 6 rows under a wall across the map; paused when the rings reach the side edges"
empty_tank
wall 1 52 70 52
wave_source 35 46
run_until_wave_at "$front" 5,46 65,46
picture lekcja-odbicie
shows_set_up lekcja-odbicie 3,52 35,52 66,52 -- 35,51 35,53 -s 35,46
read -ra mirror <<<"$(flat_view nodes "$E2E_TMP/lekcja-odbicie.png" "$canvas" 35,46 35,58 opposite 8 20 3 51 1)"
read -ra same <<<"$(flat_view nodes "$E2E_TMP/lekcja-odbicie.png" "$canvas" 35,46 35,58 same 8 20 3 51 1)"
expect "calm lines of the source and its mirror image (swinging oppositely): contrast" "${mirror[2]}" ">=" "$calm_lines"
expect "the same lines for a mirror image swinging alike: contrast" "${same[2]}" "<=" "$alike"

step "Pokaz 2: a narrow opening (3 cells) in a wall across the middle, the source 4 rows above the bottom edge"
empty_tank
wall 33 36 1 36
wall 37 36 70 36
wave_source 35 4
run_until_wave_at "$front" 35,63
picture lekcja-waska
shows_set_up lekcja-waska 4,36 33,36 37,36 66,36 -- 34,36 35,36 36,36 -s 35,4
read -ra fan <<<"$(flat_view fan "$E2E_TMP/lekcja-waska.png" "$canvas" 35,36 8 20)"
expect "behind the narrow opening, waves at 45-70 degrees against straight on" "${fan[2]}" ">=" "$spread"
expect "behind the narrow opening, half-circles around it: likeness of the water at 40 degrees and straight on" \
    "$(flat_view rings "$E2E_TMP/lekcja-waska.png" "$canvas" 35,36 40 6 20)" ">=" "$rings"

step "Pokaz 2: a wide opening (23 cells), the same source"
empty_tank
wall 23 36 1 36
wall 47 36 70 36
wave_source 35 4
run_until_wave_at "$front" 35,63
picture lekcja-szeroka
shows_set_up lekcja-szeroka 4,36 23,36 47,36 66,36 -- 24,36 35,36 46,36 -s 35,4
read -ra lit <<<"$(flat_view shadow "$E2E_TMP/lekcja-szeroka.png" "$canvas" 35,4 36 11.5 4 24)"
expect "behind the wide opening, the lit cone against the shadow beside it" "${lit[2]}" ">=" "$cone"

step "Pokaz 3: two openings of 3 cells, 22 cells apart, the source 2 rows under the middle of their wall"
empty_tank
wall 22 18 1 18
wall 26 18 44 18
wall 48 18 70 18
wave_source 35 16
run_until_wave_at "$faint" 35,62
picture lekcja-dwie-szczeliny
shows_set_up lekcja-dwie-szczeliny 4,18 22,18 26,18 35,18 44,18 48,18 66,18 -- 23,18 25,18 45,18 47,18 -s 35,16
read -ra slits <<<"$(flat_view nodes "$E2E_TMP/lekcja-dwie-szczeliny.png" "$canvas" 24,18 46,18 same 7 18 19 67 0.866)"
expect "calm lines of the two openings: contrast" "${slits[2]}" ">=" "$calm_lines"

step "Pokaz 4: two sources 16 cells apart in the middle; paused when the rings reach the side edges"
empty_tank
wave_source 27 35
wave_source 43 35
run_until_wave_at "$front" 5,35 65,35
picture lekcja-dwa-zrodla
shows_set_up lekcja-dwa-zrodla -- 27,35 43,35 35,35 -s 27,35 -s 43,35
read -ra pair <<<"$(flat_view nodes "$E2E_TMP/lekcja-dwa-zrodla.png" "$canvas" 27,35 43,35 same 7 18 3 67 0.866)"
expect "calm lines of the two sources: contrast" "${pair[2]}" ">=" "$calm_lines"

step "Alt+W ends the lesson"
hot_key alt+w
wait_exit 15 || fail "the program did not end with 0 after Alt+W"
echo "lesson: ok"
