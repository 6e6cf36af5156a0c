#!/usr/bin/env bash
# On a screen too small for the window, it is placed and, where needed, shrunk
# so that its frame fits the screen: the title bar and every button of the
# panel can be reached ("Wyjście" is clicked and must end the program with 0),
# the panel keeps its 160 pixels and the view takes what is left; along a side
# where it fits the window stays centred at its own size. A window shorter
# than its pages lets them scroll, the scroll bar beside the 160 pixels: the
# end of "Konfiguracja" is scrolled to with the wheel and "Czyść" clicked
# there must empty the map. Each screen is an X server of the test's own
# (x_server_start); some run a light window manager (openbox), which frames
# the window with a title bar and borders.
#
#   small_screen.sh PLIMO CLOSE_REQUEST
set -euo pipefail
source "$(dirname "$0")/lib.sh"
plimo=$1

window_width=595 window_height=470
panel_width=160
scrollbar_width=15  # the toolkit's scroll bars
wheel_clicks=40     # more than any page needs to reach its end
screen_timeout=10   # seconds for the window manager to be ready
exit_timeout=15     # seconds for the program to end after "Wyjście"

WM_PID=
# Ends the window manager, then the program and the X servers (lib.sh).
cleanup() {
    stop_wm
    e2e_cleanup
}
trap cleanup EXIT

stop_wm() {
    if [ -n "$WM_PID" ]; then
        kill "$WM_PID" 2>/dev/null || true
        wait "$WM_PID" 2>/dev/null || true
        WM_PID=
    fi
}

# Ends the window manager and the screen's X server.
stop_server() {
    stop_wm
    x_server_stop
}

# Starts an X server with one WIDTHxHEIGHT screen and points DISPLAY at it.
start_screen() {
    x_server_start -screen 0 "$1x24" || fail "no Xvfb for a $1 screen"
    export DISPLAY=$X_SERVER
}

# The window manager has taken over the screen: it names its check window on the root.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Starts openbox on the private screen, without a session manager, and waits until it manages.
start_wm() {
    openbox --sm-disable >"$E2E_TMP/wm.out" 2>&1 &
    WM_PID=$!
    wait_until "$screen_timeout" wm_ready || fail "openbox did not start: $(cat "$E2E_TMP/wm.out")"
}

# Sets WIN_X, WIN_Y, WIN_W and WIN_H to where window WIN's own area is on the
# screen, without the frame a window manager put around it.
client_geometry() { window_geometry "$1"; }

# Sets FRAME_L, FRAME_R, FRAME_T and FRAME_B to the frame around window WIN (0 without one).
frame_extents() {
    local values
    values=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
    IFS=, read -r FRAME_L FRAME_R FRAME_T FRAME_B <<<"${values:-0,0,0,0}"
}

# No wall of the editor map in window region GEOM as the screen shows it now.
no_wall_in() { [ "$(window_counts "$1" "$EDITOR_WALL" 4%)" -eq 0 ]; }

# Shows "Konfiguracja", scrolls it to its end with the wheel over its scroll
# bar, finds "Czyść" below the map (the white top edge of the button, the
# first row of it under the map's floor) and checks that a click there
# empties the part of the map still shown. SHIFT is where this window's panel
# stands against the full-size window's.
clear_at_page_end() {
    local shift=$1 y mark_w mark_x mark_y floor_top='' floor_bottom='' edge='' args=() counts
    IFS='x+' read -r mark_w _ mark_x mark_y <<<"$KONFIGURACJA_MARK"
    click $(( TAB_KONFIGURACJA[0] + shift )) "${TAB_KONFIGURACJA[1]}"
    pointer_to $(( WIN_W - 1 - scrollbar_width / 2 )) $(( WIN_H / 2 ))
    xdotool click --repeat "$wheel_clicks" --delay 10 5
    sleep 0.5
    shot "$E2E_TMP/page_end.png"
    for ((y = 0; y < WIN_H; y++)); do
        args+=("${mark_w}x1+$(( mark_x + shift ))+$y" white 3% "${mark_w}x1+$(( mark_x + shift ))+$y" "$EDITOR_FLOOR" 4%)
    done
    read -ra counts <<<"$(count_colours "$E2E_TMP/page_end.png" "${args[@]}")"
    for ((y = 0; y < WIN_H; y++)); do
        if [ "${counts[2 * y + 1]}" -gt $(( mark_w / 2 )) ]; then
            [ -n "$floor_top" ] || floor_top=$y
            floor_bottom=$y
        fi
    done
    [ -n "$floor_top" ] || fail "no part of the editor map at the end of \"Konfiguracja\""
    for ((y = floor_bottom + 1; y < WIN_H; y++)); do
        if [ "${counts[2 * y]}" -gt "$KONFIGURACJA_MARK_MIN" ]; then edge=$y; break; fi
    done
    [ -n "$edge" ] || fail "\"Czyść\" not shown at the end of \"Konfiguracja\""
    local map_part="$EDITOR_SIZE"x$(( floor_bottom - floor_top + 1 ))+$(( EDITOR_X + shift ))+$floor_top
    [ "$(count_colour "$E2E_TMP/page_end.png" "$map_part" "$EDITOR_WALL" 4%)" -gt 0 ] \
        || fail "no wall of the built-in scene on the map's part shown"
    click $(( BUTTON_CZYSC[0] + shift )) $(( edge + BUTTON_CZYSC[1] - mark_y ))
    wait_until 5 no_wall_in "$map_part" || fail "\"Czyść\" at the end of \"Konfiguracja\" left the walls"
    echo "\"Czyść\" reached at y $(( edge + BUTTON_CZYSC[1] - mark_y )) and the map emptied"
    show_tab KONTROLA "$shift"
}

# screen, window manager, expected window (its own area: left top width height;
# "fit" where it is the screen less the frame, left and top just inside the frame)
cases=(
    "320x240  none     0 0 320 240"       # too small both ways: shrunk to the screen
    "800x300  none     102 0 595 300"     # wide enough: centred across, shrunk down
    "400x600  none     0 65 400 470"      # tall enough: shrunk across, centred down
    "640x480  openbox  fit"               # the title bar used to stand above the screen
    "320x240  openbox  fit"               # the title bar and the panel used to be off it
)
for row in "${cases[@]}"; do
    read -r screen wm left top width height <<<"$row"
    step "a $screen screen, window manager: $wm"
    screen_width=${screen%x*} screen_height=${screen#*x}
    start_screen "$screen"
    [ "$wm" = none ] || start_wm
    plimo_start "$plimo"
    # A window manager may move the window once more as it frames it.
    sleep 0.5
    client_geometry "$PLIMO_WIN"
    frame_extents "$PLIMO_WIN"
    echo "window ${WIN_W}x$WIN_H at ($WIN_X, $WIN_Y), frame left $FRAME_L right $FRAME_R top $FRAME_T bottom $FRAME_B"
    if [ "$left" = fit ]; then
        [ "$FRAME_T" -gt 0 ] || fail "$screen: no frame from $wm"
        width=$(( screen_width - FRAME_L - FRAME_R < window_width ? screen_width - FRAME_L - FRAME_R : window_width ))
        height=$(( screen_height - FRAME_T - FRAME_B < window_height ? screen_height - FRAME_T - FRAME_B : window_height ))
        left=$(( (screen_width - width - FRAME_L - FRAME_R) / 2 + FRAME_L ))
        top=$(( (screen_height - height - FRAME_T - FRAME_B) / 2 + FRAME_T ))
    fi
    [ "$WIN_X" -eq "$left" ] && [ "$WIN_Y" -eq "$top" ] \
        || fail "$screen, $wm: window at ($WIN_X, $WIN_Y), expected ($left, $top)"
    [ "$WIN_W" -eq "$width" ] && [ "$WIN_H" -eq "$height" ] \
        || fail "$screen, $wm: size ${WIN_W}x$WIN_H, expected ${width}x$height"
    [ $((WIN_X - FRAME_L)) -ge 0 ] && [ $((WIN_Y - FRAME_T)) -ge 0 ] \
        && [ $((WIN_X + WIN_W + FRAME_R)) -le "$screen_width" ] && [ $((WIN_Y + WIN_H + FRAME_B)) -le "$screen_height" ] \
        || fail "$screen, $wm: the frame leaves the screen"
    # The panel stands at the window's right edge at its full width, with its
    # pages' scroll bar beside it where the window is shorter than the full
    # size: its controls sit that much further from the edge.
    scrolls=$(( WIN_H < window_height ? 1 : 0 ))
    shift=$(( WIN_W - window_width - scrolls * scrollbar_width ))
    [ "$scrolls" -eq 0 ] || clear_at_page_end "$shift"
    exit_x=$(( BUTTON_WYJSCIE[0] + shift ))
    [ "$exit_x" -ge $((WIN_W - panel_width - scrolls * scrollbar_width)) ] || fail "$screen, $wm: \"Wyjście\" outside the panel"
    click "$exit_x" "${BUTTON_WYJSCIE[1]}"
    code=0
    wait_exit "$exit_timeout" || code=$?
    [ "$code" -eq 0 ] || fail "$screen, $wm: \"Wyjście\" clicked, exit code $code"
    stop_server
done
echo "small_screen: ok"
