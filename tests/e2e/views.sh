#!/usr/bin/env bash
# The five views of "Widok", each chosen with its radio button, show the tank
# in their own way. The tank is emptied first with "Czyść": a field at rest
# gives every view one fixed picture (flat surface, regular checkerboard,
# straight lines, one colour), which the checks below can tell apart.
#
#   views.sh PLIMO CLOSE_REQUEST
set -euo pipefail
source "$(dirname "$0")/lib.sh"
plimo=$1

redraw=5   # seconds within which a chosen view must show

# Screenshot into view.png; the counts below read it.
look() { shot "$E2E_TMP/view.png"; }
colour() { count_colour "$E2E_TMP/view.png" "$SIM_VIEW" "$1" 8%; }
solid() { count_solid "$E2E_TMP/view.png" "$SIM_VIEW" "$1" 8%; }
view_pixels() { local size=${SIM_VIEW%%+*}; echo $(( ${size%x*} * ${size#*x} )); }

# What each view at rest looks like; each succeeds only on its own picture.
# Solid 3-D model: a large pale blue-grey surface, nothing white.
is_model3d() { look; [ "$(colour "$SURFACE_3D")" -gt 30000 ] && [ "$(colour white)" -eq 0 ]; }
# Checkerboard: white squares, so white survives an erosion; no solid colours.
is_checker3d() {
    look; [ "$(colour "$SURFACE_3D")" -eq 0 ] && [ "$(colour white)" -gt 10000 ] && [ "$(solid white)" -gt 1000 ]
}
# Wire lines: as much white, but in one-pixel lines only.
is_lines3d() {
    look; [ "$(colour "$SURFACE_3D")" -eq 0 ] && [ "$(colour white)" -gt 10000 ] && [ "$(solid white)" -lt 500 ]
}
# Profile lines: light blue, no 3-D surface.
is_lines2d() { look; [ "$(colour "$LINES_2D")" -gt 10000 ] && [ "$(colour "$SURFACE_3D")" -eq 0 ]; }
# Flat map: almost all dark brown.
is_flat2d() { look; [ "$(colour "$FLAT_2D")" -gt $(( $(view_pixels) * 9 / 10 )) ]; }

# Clicks the radio button of view $1 and waits for its picture.
choose() {
    local -n button=RADIO_$1
    click "${button[@]}"
    wait_until "$redraw" "$2" || fail "$1 chosen, but the view does not look like it"
}

plimo_start "$plimo"
step "empty the tank"
show_tab KONFIGURACJA
click "${BUTTON_CZYSC[@]}"
show_tab WIDOK
wait_until "$redraw" is_model3d || fail "the empty tank does not show as a flat 3-D model"

step "each view in turn while running"
choose KRATKA3D is_checker3d
choose LINIE3D is_lines3d
choose LINIE2D is_lines2d
choose PROSTY2D is_flat2d
choose MODEL3D is_model3d

step "a view chosen while paused shows at once"
show_tab KONTROLA
click "${BUTTON_PAUZA[@]}"
wait_until "$redraw" paused || fail "\"&Pauza\" did not pause"
show_tab WIDOK
choose KRATKA3D is_checker3d
choose PROSTY2D is_flat2d
echo "views: ok"
