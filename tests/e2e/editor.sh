#!/usr/bin/env bash
# The editor map on "Konfiguracja": "Czyść" empties it, a left drag draws a wall
# (previewed while dragging, standing as boxes in the 3-D view), a right click
# switches a source on and a second one off again.
#
#   editor.sh PLIMO CLOSE_REQUEST
set -euo pipefail
source "$(dirname "$0")/lib.sh"
plimo=$1

redraw=5   # seconds within which an edit must show
# The wall line, in pixels of the map: across it, clear of the source spot.
line=(20 110 120 30)
source_spot=(30 30)
box=9      # side of the square searched around a point: the map draws each
           # cell one cell (2 px) below and left of where it was clicked

look() { shot "$E2E_TMP/now.png"; }
# Pixels of COLOUR in the square of side `box` centred on map point X, Y.
near() {
    local x=$(( EDITOR_X + $2 - box / 2 )) y=$(( EDITOR_Y + $3 - box / 2 ))
    count_colour "$E2E_TMP/now.png" "${box}x${box}+${x}+${y}" "$1" 4%
}
on_map() { count_colour "$E2E_TMP/now.png" "$EDITOR_MAP" "$1" 4%; }
in_view() { count_colour "$E2E_TMP/now.png" "$SIM_VIEW" "$1" 4%; }

built_in_scene() { look; [ "$(on_map "$EDITOR_WALL")" -gt 0 ] && [ "$(on_map "$EDITOR_SOURCE")" -gt 0 ]; }
empty() { look; [ "$(on_map "$EDITOR_WALL")" -eq 0 ] && [ "$(on_map "$EDITOR_SOURCE")" -eq 0 ] \
          && [ "$(in_view "$WALL_TOP_3D")" -eq 0 ]; }
# The map shows wall near every tenth of the line, and none in the corners it
# avoids: eleven counts of one screenshot, in one call of the probe.
wall_drawn() {
    look
    local t x y counts args=()
    for t in 1 2 3 4 5 6 7 8 9; do
        x=$(( EDITOR_X + line[0] + (line[2] - line[0]) * t / 10 - box / 2 ))
        y=$(( EDITOR_Y + line[1] + (line[3] - line[1]) * t / 10 - box / 2 ))
        args+=("${box}x${box}+${x}+${y}" "$EDITOR_WALL" 4%)
    done
    args+=("30x30+$(( EDITOR_X + 5 ))+$(( EDITOR_Y + 5 ))" "$EDITOR_WALL" 4%)
    args+=("30x30+$(( EDITOR_X + 105 ))+$(( EDITOR_Y + 105 ))" "$EDITOR_WALL" 4%)
    read -ra counts <<<"$(count_colours "$E2E_TMP/now.png" "${args[@]}")"
    [ "${#counts[@]}" -eq 11 ] || return 1
    for t in 0 1 2 3 4 5 6 7 8; do [ "${counts[t]}" -gt 0 ] || return 1; done
    [ "${counts[9]}" -eq 0 ] && [ "${counts[10]}" -eq 0 ]
}
# Mid-drag: the preview line on the map and the marked cells as boxes in the 3-D view.
previewed() { look; [ "$(on_map "$EDITOR_PREVIEW")" -gt 0 ] && [ "$(in_view "$WALL_TOP_3D")" -gt 0 ]; }
boxes_in_view() { look; [ "$(in_view "$WALL_TOP_3D")" -gt 0 ]; }
source_shown() { look; [ "$(near "$EDITOR_SOURCE" "${source_spot[@]}")" -gt 0 ] && [ "$(in_view "$SOURCE_3D")" -gt 0 ]; }
no_source() { look; [ "$(on_map "$EDITOR_SOURCE")" -eq 0 ] && [ "$(in_view "$SOURCE_3D")" -eq 0 ]; }

plimo_start "$plimo"
show_tab KONFIGURACJA
step "the map shows the built-in scene"
wait_until "$redraw" built_in_scene || fail "the map does not show the walls and the source of the built-in scene"

step "\"Czyść\" empties the tank"
click "${BUTTON_CZYSC[@]}"
wait_until "$redraw" empty || fail "walls or sources left after \"Czyść\""

step "a left drag draws a wall"
mid=($(( (line[0] + line[2]) / 2 )) $(( (line[1] + line[3]) / 2 )))
map_press "${line[0]}" "${line[1]}"
map_glide "${line[0]}" "${line[1]}" "${mid[@]}"
wait_until "$redraw" previewed || fail "no preview line on the map or no boxes in the 3-D view mid-drag"
map_glide "${mid[@]}" "${line[2]}" "${line[3]}"
release
wait_until "$redraw" wall_drawn || fail "the map does not show the wall along the dragged line"
boxes_in_view || fail "the 3-D view does not show the wall"

step "a right click switches a source on, a second one off"
map_click "${source_spot[@]}" 3
wait_until "$redraw" source_shown || fail "no source on the map and in the 3-D view after a right click"
map_click "${source_spot[@]}" 3
wait_until "$redraw" no_source || fail "the source stayed after a second right click"

step "\"Czyść\" removes the wall"
click "${BUTTON_CZYSC[@]}"
wait_until "$redraw" empty || fail "the wall is still there after \"Czyść\""
echo "editor: ok"
