#!/usr/bin/env bash
# On a screen too small for the window, it is placed and, where needed, shrunk
# so that its frame fits the screen: the title bar and every button of the
# panel can be reached ("Wyjście" is clicked and must end the program with 0),
# the panel keeps its 160 pixels and the view takes what is left; along a side
# where it fits the window stays centred at its own size. A window shorter
# than its pages lets them scroll, the scroll bar beside the 160 pixels: the
# wheel in the blank beside the dials of "Widok" must scroll that page; the
# end of "Konfiguracja" is scrolled to with the wheel and "Czyść" clicked
# there must empty the map. Each screen is an X server of the test's own
# (x_server_start); some run a light window manager (openbox), which frames
# the window with a title bar and borders. Where the desktop reports what no screen could have (a work area of
# one pixel in a corner, frames thousands of pixels wide), the screen's own
# bounds win: the window comes whole and centred onto the screen. The frames
# are told by frame_liar (FRAME_LIAR names it), which plays a window manager
# that frames nothing and lies about it.
#
#   small_screen.sh PLIMO CLOSE_REQUEST
set -euo pipefail
source "$(dirname "$0")/lib.sh"
plimo=$1
frame_liar=${FRAME_LIAR:-$E2E_ROOT/build/release/tests/frame_liar}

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

# The work area the window manager reports, as X,Y,W,H[,...]; empty if none.
work_area() { xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.* = //p' | tr -d ' '; }
has_work_area() { [ -n "$(work_area)" ]; }

# Makes the window manager report work area X,Y,W,H, as a stale or broken
# panel may leave it, once the manager has published its own (which would
# replace it).
set_work_area() {
    wait_until "$screen_timeout" has_work_area || fail "no work area from the window manager"
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "$1"
    [ "$(work_area)" = "$1" ] || fail "work area $1 not set"
}

# Starts frame_liar with the frame L,R,T,B and waits until it has announced itself.
start_liar() {
    local sides
    IFS=, read -ra sides <<<"$1"
    "$frame_liar" "${sides[@]}" >"$E2E_TMP/wm.out" 2>&1 &
    WM_PID=$!
    wait_until "$screen_timeout" grep -q ready "$E2E_TMP/wm.out" || fail "frame_liar did not start: $(cat "$E2E_TMP/wm.out")"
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
# stands against the full-size window's. The page glides to its end in small
# steps, as fast as the program's loop turns: the aim is taken once it has
# stopped, and taken again should a click still miss (it then falls on the
# map or on "Pulsacja źródeł fali", which the rest of the story does not mind).
clear_at_page_end() {
    local shift=$1 attempt
    local panel=$(( panel_width + scrollbar_width ))x$(( WIN_H - 30 ))+$(( WIN_W - panel_width - scrollbar_width ))+0
    show_page KONFIGURACJA "$shift"
    pointer_to $(( WIN_W - 1 - scrollbar_width / 2 )) $(( WIN_H / 2 ))
    xdotool click --repeat "$wheel_clicks" --delay 10 5
    rm -f "$E2E_TMP/page_end.png"
    for attempt in 1 2 3; do
        wait_until 60 page_settled "$panel" || fail "\"Konfiguracja\" still moving after a minute"
        aim_at_czysc "$shift"
        [ "$attempt" -gt 1 ] || [ "$(count_colour "$E2E_TMP/page_end.png" "$MAP_PART" "$EDITOR_WALL" 4%)" -gt 0 ] \
            || fail "no wall of the built-in scene on the map's part shown"
        click $(( BUTTON_CZYSC[0] + shift )) "$CZYSC_Y"
        if wait_until 10 no_wall_in "$MAP_PART"; then
            echo "\"Czyść\" reached at y $CZYSC_Y and the map emptied"
            show_page KONTROLA "$shift"
            return 0
        fi
        echo "\"Czyść\" missed at y $CZYSC_Y, attempt $attempt"
    done
    fail "\"Czyść\" at the end of \"Konfiguracja\" left the walls"
}

# The window's region PANEL looks as on the last call's screenshot
# (page_end.png, which this call renews).
page_settled() {
    [ ! -f "$E2E_TMP/page_end.png" ] || mv "$E2E_TMP/page_end.png" "$E2E_TMP/page_before.png"
    shot "$E2E_TMP/page_end.png"
    [ -f "$E2E_TMP/page_before.png" ] \
        && [ "$(differing "$E2E_TMP/page_before.png" "$E2E_TMP/page_end.png" "$1")" -eq 0 ]
}

# Finds "Czyść" and the part of the map shown on page_end.png: sets CZYSC_Y
# (where to click) and MAP_PART (the map's region).
aim_at_czysc() {
    local shift=$1 y mark_w mark_x mark_y floor_top="" floor_bottom="" edge="" args=() counts
    IFS='x+' read -r mark_w _ mark_x mark_y <<<"$KONFIGURACJA_MARK"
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
    MAP_PART="$EDITOR_SIZE"x$(( floor_bottom - floor_top + 1 ))+$(( EDITOR_X + shift ))+$floor_top
    CZYSC_Y=$(( edge + BUTTON_CZYSC[1] - mark_y ))
}

# Shows "Widok" and turns the wheel three clicks in the blank beside its dials
# (left of the scroll bar, half-way down; the dials stand at the page's left):
# the page must scroll there as it does over its labels. SHIFT as above.
wheel_beside_dials() {
    local shift=$1 x=$(( WIN_W - scrollbar_width - 20 )) y=$(( WIN_H / 2 ))
    local page="${panel_width}x$(( WIN_H / 2 ))+$(( WIN_W - scrollbar_width - panel_width ))+$(( WIN_H / 4 ))"
    show_page WIDOK "$shift"
    pointer_to "$x" "$y"
    shot "$E2E_TMP/beside_dials.png"
    xdotool click --repeat 3 --delay 10 5
    wait_until 10 page_moved "$page" || fail "the wheel beside the dials at ($x, $y) did not scroll \"Widok\""
    echo "\"Widok\" scrolled by the wheel beside the dials at ($x, $y)"
    show_page KONTROLA "$shift"
}

# Shows the page of tab NAME (KONTROLA, WIDOK or KONFIGURACJA) in this window,
# whose panel stands SHIFT pixels from the full-size window's, and waits until
# it is on screen: a click on the page before would be lost.
show_page() {
    local -n tab=TAB_$1
    local attempt
    for attempt in 1 2 3; do
        click $(( tab[0] + $2 )) "${tab[1]}"
        wait_until 10 page_top_shown "$1" "$2" && return 0
    done
    fail "the page of tab $1 did not show"
}

# The top of page NAME is on screen, SHIFT pixels across: something only that
# page has there (a page shows its top where the full-size window does).
page_top_shown() {
    local w h x y
    case $1 in
        KONFIGURACJA)  # the top rows of the editor map's floor
            [ "$(window_counts "$(( EDITOR_SIZE / 2 ))x4+$(( EDITOR_X + $2 + 4 ))+$(( EDITOR_Y + 2 ))" \
                 "$EDITOR_FLOOR" 4%)" -gt $(( EDITOR_SIZE )) ] ;;
        *)
            local -n mark=$1_MARK minimum=$1_MARK_MIN
            IFS='x+' read -r w h x y <<<"$mark"
            [ "$(window_counts "${w}x$h+$(( x + $2 ))+$y" white 3%)" -gt "$minimum" ] ;;
    esac
}

# The part PAGE of the panel no longer looks as on beside_dials.png.
page_moved() {
    shot "$E2E_TMP/wheeled.png"
    [ "$(differing "$E2E_TMP/beside_dials.png" "$E2E_TMP/wheeled.png" "$1")" -gt 0 ]
}

# screen, window manager, expected window (its own area: left top width height;
# "fit" where it is the screen less the frame, left and top just inside the
# frame). openbox/workarea=X,Y,W,H: openbox reporting that work area;
# liar=L,R,T,B: frame_liar telling that frame.
cases=(
    "320x240   none                           0 0 320 240"    # too small both ways: shrunk to the screen
    "800x300   none                           102 0 595 300"  # wide enough: centred across, shrunk down
    "400x600   none                           0 65 400 470"   # tall enough: shrunk across, centred down
    "640x480   openbox                        fit"            # the title bar used to stand above the screen
    "320x240   openbox                        fit"            # the title bar and the panel used to be off it
    "1024x768  openbox/workarea=1023,767,1,1  fit"            # used to be 220x215 at (1003, 764), 21x4 seen
    "1024x768  openbox/workarea=900,700,124,68  fit"          # used to be 220x215 at (901, 720)
    "1024x768  liar=10000,10000,10000,10000   214 149 595 470"  # used to be at (10000, 10000)
    "1024x768  liar=0,0,3000,0                214 149 595 470"  # used to be at (214, 3000)
)
for row in "${cases[@]}"; do
    read -r screen wm left top width height <<<"$row"
    step "a $screen screen, window manager: $wm"
    screen_width=${screen%x*} screen_height=${screen#*x}
    start_screen "$screen"
    case $wm in
        none) ;;
        openbox) start_wm ;;
        openbox/workarea=*) start_wm; set_work_area "${wm#*=}" ;;
        liar=*) start_liar "${wm#*=}" ;;
        *) fail "unknown window manager $wm" ;;
    esac
    plimo_start "$plimo"
    # A window manager may move the window once more as it frames it.
    sleep 0.5
    client_geometry "$PLIMO_WIN"
    frame_extents "$PLIMO_WIN"
    echo "window ${WIN_W}x$WIN_H at ($WIN_X, $WIN_Y), frame left $FRAME_L right $FRAME_R top $FRAME_T bottom $FRAME_B"
    case $wm in
        */workarea=*) [ "$(work_area)" = "${wm#*=}" ] || fail "$screen, $wm: the work area was replaced: $(work_area)" ;;
    esac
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
    # frame_liar's frame is not there to leave the screen.
    case $wm in liar=*) FRAME_L=0 FRAME_R=0 FRAME_T=0 FRAME_B=0 ;; esac
    [ $((WIN_X - FRAME_L)) -ge 0 ] && [ $((WIN_Y - FRAME_T)) -ge 0 ] \
        && [ $((WIN_X + WIN_W + FRAME_R)) -le "$screen_width" ] && [ $((WIN_Y + WIN_H + FRAME_B)) -le "$screen_height" ] \
        || fail "$screen, $wm: the frame leaves the screen"
    # The panel stands at the window's right edge at its full width, with its
    # pages' scroll bar beside it where the window is shorter than the full
    # size: its controls sit that much further from the edge.
    scrolls=$(( WIN_H < window_height ? 1 : 0 ))
    shift=$(( WIN_W - window_width - scrolls * scrollbar_width ))
    [ "$scrolls" -eq 0 ] || wheel_beside_dials "$shift"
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
