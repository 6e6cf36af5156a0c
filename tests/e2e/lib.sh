# shellcheck shell=bash disable=SC2034  # a library: its variables are for the scripts that source it
# Drives the real Plimo program on an X display, as a user would: start it, find
# its window, click and drag at points given relative to the window, type hot
# keys, take screenshots and read their pixels, wait for the program to end.
#
# Source it from bash; needs DISPLAY, xdotool and the screen probe
# tests/support/plimo_probe (PLIMO_PROBE names it; CTest sets it, and without
# it the one of build/release is used), which also finds the windows: the one
# window search of the shell tests, the C++ drivers, the Wine trial and the
# package check (tests/support/WindowSearch.h). Screenshots are PNG files of
# the window's area of the screen. Every wait is bounded: conditions are
# polled, never slept on blindly. Control positions come from
# tests/support/positions.txt; X servers of a test's own come from
# tests/support/xvfb.sh (x_server_start, x_server_stop), with -noreset.
#
#   plimo_start COMMAND [ARG...]  start it; sets PLIMO_PID, PLIMO_WIN and WIN_X/Y/W/H
#                             (with PLIMO_SWAP_STANDIN set, on a display that waits for
#                             each refresh: tests/support/SwapStandIn.cpp, preloaded)
#   plimo_launch COMMAND [ARG...] start it without waiting for a window; sets PLIMO_PID
#   windows_titled PATTERN    the ids of the windows shown now whose title matches
#   wait_window PATTERN [SECONDS [IGNORED]]  prints the id of a window that shows up
#   window_shown WIN          true while WIN exists and is mapped
#   window_geometry WIN       sets WIN_X/Y/W/H to where WIN's inside is on the screen
#   click X Y [BUTTON]        press and release at a window-relative point
#   press X Y [BUTTON], glide X0 Y0 X1 Y1, release [BUTTON]
#   drag X0 Y0 X1 Y1 [BUTTON] press, glide, release
#   map_click X Y [BUTTON], map_press X Y, map_glide X0 Y0 X1 Y1, map_drag X0 Y0 X1 Y1 [BUTTON]
#                             the same at points of the editor map, counted from its
#                             top-left corner (EDITOR_X, EDITOR_Y)
#   hot_key KEYS              focus the window, then type e.g. alt+p
#   shot FILE [WIN]           screenshot of the window (default the main one)
#   crop FILE GEOM OUT        region GEOM of FILE as the picture OUT
#   pixel FILE X Y            colour of one pixel, as srgb(r,g,b)
#   count_colour FILE GEOM COLOUR FUZZ    pixels of GEOM (WxH+X+Y) near COLOUR
#   count_solid FILE GEOM COLOUR FUZZ     the same, inside areas of that colour only
#   count_colours FILE GEOM COLOUR FUZZ [GEOM COLOUR FUZZ]...  several counts at once, one line
#   differing FILE1 FILE2 GEOM [FUZZ]     pixels of GEOM that differ (by more than FUZZ)
#   box_of FILE GEOM COLOUR FUZZ          the box (WxH+X+Y) of GEOM's pixels near COLOUR
#   window_counts GEOM COLOUR FUZZ [...]  count_colours of the main window as it is now
#   show_tab NAME [SHIFT]     shows a tab's page: KONTROLA, WIDOK or KONFIGURACJA (the
#                             panel SHIFT pixels right of where the table has it)
#   radio_marked NAME         true while the radio button of view NAME has the mark
#   paused                    true while "Start." is enabled (the "Kontrola" tab shown)
#   wait_exit SECONDS         wait for the program; returns its exit code (124 on timeout)

E2E_WINDOW_TIMEOUT=${E2E_WINDOW_TIMEOUT:-30}  # seconds; a cold Mesa start can be slow
E2E_POLL=0.1                                  # seconds between two looks at a condition
E2E_DRAG_STEPS=12                             # pointer moves per drag, so every cell on the way is seen

E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PLIMO_PROBE=${PLIMO_PROBE:-$E2E_ROOT/build/release/tests/plimo_probe}
PLIMO_PID=
PLIMO_WIN=
E2E_TMP=$(mktemp -d)  # scratch files; the library's own begin with lib-

source "$E2E_ROOT/tests/support/xvfb.sh"

# Ends the program if the test left it running, then the test's own X
# servers, and removes the scratch files.
e2e_cleanup() {
    if [ -n "$PLIMO_PID" ] && kill -0 "$PLIMO_PID" 2>/dev/null; then
        kill "$PLIMO_PID" 2>/dev/null || true
        wait "$PLIMO_PID" 2>/dev/null || true
    fi
    x_server_stop_all
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

# Reports a failed check with the test's name and ends the test.
fail() {
    echo "$(basename "$0"): FAIL: $*" >&2
    exit 1
}

# Prints a step of the story, so a failure shows how far it got.
step() { echo "-- $*"; }

# Polls COMMAND... until it succeeds, for at most SECONDS; returns 1 on timeout.
wait_until() {
    local seconds=$1; shift
    local i tries
    tries=$(awk -v s="$seconds" -v p="$E2E_POLL" 'BEGIN { print int(s / p) + 1 }')
    for ((i = 0; i < tries; i++)); do
        "$@" && return 0
        sleep "$E2E_POLL"
    done
    return 1
}

# Runs the screen probe (tests/support/plimo_probe.cpp); its errors end the test.
screen_probe() {
    [ -x "$PLIMO_PROBE" ] || fail "no screen probe at $PLIMO_PROBE (build the target plimo_probe, or set PLIMO_PROBE)"
    "$PLIMO_PROBE" "$@" || fail "plimo_probe $*: failed"
}

# The main window's whole title, as a pattern: the program's own (app/WindowTitle.h).
MAIN_TITLE=$(screen_probe main-title)
ABOUT_TITLE='^O Programie$'

# Prints the ids of the windows shown now whose title matches PATTERN.
windows_titled() { screen_probe windows "$1"; }

# Prints the id of a window whose title matches PATTERN and that is not among
# the ids in IGNORED (windows that were there before), waiting at most
# SECONDS for it; gives up early once the program has ended.
wait_window() {
    local pattern=$1 seconds=${2:-$E2E_WINDOW_TIMEOUT} ignored
    read -ra ignored <<<"${3:-}"
    "$PLIMO_PROBE" wait-window "$pattern" "${PLIMO_PID:-0}" "$seconds" "${ignored[@]}"
}

# Window WIN exists and is mapped.
window_shown() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Sets WIN_X, WIN_Y, WIN_W and WIN_H to where the inside of window WIN is on
# the screen (under a window manager too: without its frame).
window_geometry() {
    read -r WIN_X WIN_Y WIN_W WIN_H <<<"$(screen_probe geometry "$1")"
}

# Starts COMMAND... in the background with its output in $E2E_TMP/plimo.out;
# sets PLIMO_PID.
plimo_launch() {
    # The sanitizer build keeps the GL driver loaded until its leak check (the
    # preload list comes from CMake; empty otherwise); PLIMO_SWAP_STANDIN, when
    # set, names the 60 Hz display stand-in, which comes after the sanitizer
    # runtime. Only the program gets them.
    local preload=${PLIMO_PRELOAD:-}
    if [ -n "${PLIMO_SWAP_STANDIN:-}" ]; then
        preload="${preload:+$preload }$PLIMO_SWAP_STANDIN"
    fi
    if [ -n "$preload" ]; then
        LD_PRELOAD="$preload" "$@" >"$E2E_TMP/plimo.out" 2>&1 &
    else
        "$@" >"$E2E_TMP/plimo.out" 2>&1 &
    fi
    PLIMO_PID=$!
}

# Starts the program in the background and waits for its main window (a new
# one: the display may hold other programs' windows of the same name). A start
# that ends or shows no window in time fails the test, with the program's
# output and what it was doing.
plimo_start() {
    local before code=0
    before=$(windows_titled "$MAIN_TITLE")
    plimo_launch "$@"
    PLIMO_WIN=$(wait_window "$MAIN_TITLE" "$E2E_WINDOW_TIMEOUT" "$before") || code=$?
    if [ "$code" -ne 0 ]; then
        report_windowless_start
        [ "$code" -eq 3 ] && fail "the program ended before its main window showed"
        fail "no main window within ${E2E_WINDOW_TIMEOUT}s"
    fi
    kill -0 "$PLIMO_PID" 2>/dev/null || fail "the program ended on its own"
    window_geometry "$PLIMO_WIN"
}

# Prints what a program that showed no window was doing (its output, its
# threads' stacks where gdb is at hand), then ends it and its children.
report_windowless_start() {
    local pids pid
    pids="$PLIMO_PID $( (pgrep -P "$PLIMO_PID" 2>/dev/null || true) | tr '\n' ' ')"
    echo "The start showed no main window; its output:" >&2
    sed 's/^/    /' "$E2E_TMP/plimo.out" >&2 || true
    for pid in $pids; do
        kill -0 "$pid" 2>/dev/null || { echo "    process $pid: gone" >&2; continue; }
        echo "    process $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null), state $(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" >&2
        if command -v gdb >/dev/null; then
            timeout 60 gdb -batch -p "$pid" -ex "thread apply all bt 12" 2>/dev/null | grep -E '^(Thread|#)' | sed 's/^/    /' >&2 || true
        fi
    done
    for pid in $pids; do kill -KILL "$pid" 2>/dev/null || true; done
    wait "$PLIMO_PID" 2>/dev/null || true
    PLIMO_PID=
}

# Moves the pointer to window-relative X, Y and waits until it is there. A
# synced move onto the point where the pointer already is would wait in vain.
pointer_to() {
    local x=$((WIN_X + $1)) y=$((WIN_Y + $2)) X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell)"
    [ "$X" -eq "$x" ] && [ "$Y" -eq "$y" ] && return 0
    xdotool mousemove --sync "$x" "$y"
}

# A click at window-relative X, Y with BUTTON (1 left, 3 right).
click() {
    local button=${3:-1}
    pointer_to "$1" "$2"
    xdotool mousedown "$button"
    xdotool mouseup "$button"
}

# Presses BUTTON at window-relative X, Y and keeps it down.
press() {
    pointer_to "$1" "$2"
    xdotool mousedown "${3:-1}"
}

# Lets BUTTON go where the pointer is.
release() { xdotool mouseup "${1:-1}"; }

# Moves the pointer from X0, Y0 to X1, Y1 (window-relative) in small steps.
glide() {
    local x0=$1 y0=$2 x1=$3 y1=$4 k
    for ((k = 1; k <= E2E_DRAG_STEPS; k++)); do
        pointer_to $((x0 + (x1 - x0) * k / E2E_DRAG_STEPS)) $((y0 + (y1 - y0) * k / E2E_DRAG_STEPS))
    done
}

# A drag with BUTTON from X0, Y0 to X1, Y1 (window-relative).
drag() {
    press "$1" "$2" "${5:-1}"
    glide "$@"
    release "${5:-1}"
}

# The same at points of the editor map: X and Y from its top-left corner,
# EDITOR_X and EDITOR_Y (the table's, or a caller's own where the map lies
# elsewhere).
map_click() { click "$(( EDITOR_X + $1 ))" "$(( EDITOR_Y + $2 ))" "${3:-1}"; }
map_press() { press "$(( EDITOR_X + $1 ))" "$(( EDITOR_Y + $2 ))"; }
map_glide() { glide "$(( EDITOR_X + $1 ))" "$(( EDITOR_Y + $2 ))" "$(( EDITOR_X + $3 ))" "$(( EDITOR_Y + $4 ))"; }
map_drag() {
    drag "$(( EDITOR_X + $1 ))" "$(( EDITOR_Y + $2 ))" "$(( EDITOR_X + $3 ))" "$(( EDITOR_Y + $4 ))" "${5:-1}"
}

# Gives the main window the keyboard focus and types KEYS (synthetic events
# sent with --window are ignored by the toolkit, so real ones are needed).
hot_key() {
    xdotool windowfocus --sync "$PLIMO_WIN"
    xdotool key "$1"
}

# Writes a screenshot of window WIN (the main window by default) to FILE.
shot() {
    local file=$1 win=${2:-$PLIMO_WIN}
    xdotool windowraise "$win"  # nothing else on the display may cover it
    screen_probe shot "$win" "$file"
}

# Prints the colour of pixel X, Y of FILE, e.g. srgb(204,128,51).
pixel() { screen_probe pixel "$1" "$2" "$3"; }

# Prints how many pixels of region GEOM (WxH+X+Y) of FILE lie within FUZZ (a
# percentage, e.g. 10%) of COLOUR (rgb(R,G,B), #RRGGBB or a name).
count_colour() { screen_probe count "$1" "$2" "$3" "$4"; }

# Prints, on one line, a count as count_colour's for each GEOM COLOUR FUZZ of FILE.
count_colours() { screen_probe count "$@"; }

# Prints how many pixels of region GEOM of FILE lie, with all eight neighbours,
# within FUZZ of COLOUR: filled areas count, one-pixel lines hardly at all.
count_solid() { screen_probe solid "$1" "$2" "$3" "$4"; }

# Prints how many pixels of region GEOM differ between FILE1 and FILE2: in
# any channel, or with FUZZ (a percentage) by more than that.
differing() { screen_probe differ "$@"; }

# Writes region GEOM of FILE as the picture OUT.
crop() { screen_probe crop "$1" "$2" "$3"; }

# Prints the smallest box (WxH+X+Y) around the pixels of region GEOM of FILE
# within FUZZ of COLOUR; fails (status 1, nothing printed) when there are none.
box_of() {
    local code=0
    "$PLIMO_PROBE" bbox "$1" "$2" "$3" "$4" || code=$?
    [ "$code" -le 1 ] || fail "plimo_probe bbox $*: failed"
    return "$code"
}

# count_colours of the main window as the screen shows it now (no file).
window_counts() {
    xdotool windowraise "$PLIMO_WIN"
    screen_probe count "window:$PLIMO_WIN" "$@"
}

# Shows tab NAME (KONTROLA, WIDOK or KONFIGURACJA) and waits until its page is
# on screen: the X server sends a click to the window it shows at that moment,
# so a click sent before the program has shown the page goes to the page before
# it. SHIFT (default 0) is how far right of the table's place the panel stands
# in a window narrower than the full size.
show_tab() {
    local -n tab=TAB_$1
    local shift=${2:-0}
    # A click that lands while a loaded machine is still busy with the last
    # frame can be lost: click again rather than wait in vain.
    for _ in 1 2 3; do
        click $(( tab[0] + shift )) "${tab[1]}"
        wait_until 10 page_shown "$1" "$shift" && return 0
    done
    fail "the page of tab $1 did not show"
}

# The page of tab NAME is on screen, told by something only it has there;
# SHIFT as for show_tab.
page_shown() {
    local -n mark=$1_MARK minimum=$1_MARK_MIN
    local width height x y
    IFS='x+' read -r width height x y <<<"$mark"
    [ "$(window_counts "${width}x$height+$(( x + ${2:-0} ))+$y" white 3%)" -gt "$minimum" ]
}

# The radio button of view NAME (MODEL3D ... PROSTY2D) carries the mark: its
# centre is black.
radio_marked() {
    local -n button=RADIO_$1
    [ "$(window_counts "4x4+$((RADIO_MARK_X - 2))+$((button[1] - 2))" black 20%)" -gt 8 ]
}

# The simulation is paused: "Start." is enabled, which it is only then.
paused() {
    [ "$(window_counts "$START_LABEL" black 10%)" -gt 0 ]
}

# Waits at most SECONDS for the program to end; returns its exit code, or 124
# if it is still running.
wait_exit() {
    local seconds=$1 code=0
    wait_until "$seconds" plimo_gone || return 124
    wait "$PLIMO_PID" || code=$?
    PLIMO_PID=
    return "$code"
}

# Inverts a condition, for wait_until.
not() { ! "$@"; }

plimo_gone() { ! kill -0 "$PLIMO_PID" 2>/dev/null; }

# Where the controls are: the table shared with the C++ drivers.
source "$E2E_ROOT/tests/support/positions.txt"

# Colours the program draws with.
EDITOR_FLOOR='rgb(76,51,26)'      # dark brown cell on the map
EDITOR_WALL='rgb(204,128,51)'     # orange wall cell on the map
EDITOR_SOURCE='rgb(255,255,0)'    # yellow source on the map
EDITOR_PREVIEW='rgb(230,153,102)' # the wall line being dragged
WALL_TOP_3D='rgb(153,128,102)'    # top of a wall box in the 3-D view
SURFACE_3D='rgb(153,153,204)'     # the solid 3-D surface at rest
SOURCE_3D='rgb(255,255,26)'       # a source patch in the 3-D view
LINES_2D='rgb(122,196,255)'       # a profile line at rest
FLAT_2D='rgb(51,38,26)'           # the flat view at rest
