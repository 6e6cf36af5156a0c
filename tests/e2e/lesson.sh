#!/usr/bin/env bash
# The teacher's guide, docs/lekcja.md, followed in the real program by a
# person: every demo set up on the map where the guide says, by a hand that
# lands up to one cell off; started; watched for the guide's cue; paused with
# Alt+P half a second after the cue first shows on the screen (never at once,
# never after a set time); and the picture the class then sees checked in the
# flat view ("Prosty 2D") against theory.
#
#   lesson.sh PLIMO [PICTURES]   PICTURES: where the guide's pictures go (default: ./lesson)
#   lesson.sh --sweep             no program: every demo on the field library alone, with
#                                 each of the hand's misses and every start phase
#
# Each demo is tried on a display that shows one frame per refresh, as a
# graphics card's does: the 60 Hz stand-in for the driver (PLIMO_SWAP_STANDIN,
# set by tests/CMakeLists.txt) holds each frame of the simulation view to the
# next 1/60-s tick. Once with a steady hand (its screenshots are the guide's
# pictures), then three times with the hand's misses; the picture must be
# there every time. Then once more at this machine's own pace, in a maximised window on a
# 1920 x 1080 screen: the pace, the steps between the cue and the end of the
# readable picture and whether the half-second reaction caught it are
# reported, a figure and not a check.
#
# The misses come from LESSON_SEED (drawn and printed when not given);
# LESSON_DEMOS (names, as in `demos` below) and LESSON_TRIES narrow a run
# down while one works on a demo. Map
# cells are (column, row), counted 1 ... 70 from the map's left and bottom
# edges, as in the guide; a click lands in the cell of the square it hits.
# Each try is replayed on the field library (lesson_probe replay): the step
# and start phase the paused screenshot shows, when the cue first showed,
# and in which steps the promised picture is there.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
plimo=$1
pictures=${2:-$PWD/lesson}
[ "$plimo" = --sweep ] || mkdir -p "$pictures"
LESSON_PROBE=${LESSON_PROBE:-$E2E_ROOT/build/release/tests/lesson_probe}
[ -x "$LESSON_PROBE" ] || fail "no lesson probe at $LESSON_PROBE (build the target lesson_probe, or set LESSON_PROBE)"

redraw=5          # seconds within which a click must show
travel=240        # seconds the waves may take to reach the cue (a sanitizer build under load)
reaction=0.5      # seconds between seeing the cue and pressing Alt+P
tries=${LESSON_TRIES:-3}  # tries with the misses, per demo, at 60 frames a second
replay_steps=1000 # steps the replay searches for the paused picture (the latest catch: about 650)
full_screen=1920x1080x24

# What the class must see (measured values in docs/lekcja.md). Ratios of mean
# activity (how far the water's red is from calm water's), and how many colour
# levels the bright water stands above the calm lines: a projector shows the
# difference. A double-slit demo with its source right under the wall, which
# nobody could read there, gave 12 to 14; two sources give 40 to 50.
calm_lines=1.6  # between the predicted calm lines against along them
alike=0.6       # the same for a mirror image that swung alike: its lines are the real bright ones
spread=0.25     # behind the narrow opening, at 45-70 degrees against straight on
rings=0.7       # behind the narrow opening, the water at 40 degrees to either side against
                # straight on, alike when the fronts are circles around it
cone=8.5        # behind the wide opening, the lit cone against the shadow beside it
levels=15       # colour levels between bright water and the calm lines

front=20        # activity that marks a wave's arrival at a cue cell

# --- The hand: in each try every click and drag on the map lands one cell
# off, in one direction drawn from the seed (one of the eight neighbours of
# the cell aimed at), as a teacher's does who reads the map a cell wrong: the
# map draws what it holds a cell down and left of where a click lands. A drag
# keeps its miss from press to release, as a hand moving along its row.

seed=${LESSON_SEED:-$(( (RANDOM << 15) | RANDOM ))}
RANDOM=$seed  # never read RANDOM in a subshell: each would draw the same numbers
echo "lesson: the hand's misses come from seed $seed (LESSON_SEED=$seed repeats them)"
shift=0       # how far right of the table's place the panel stands (a maximised window)
OFF_MAP=6     # pixels beyond the map's edge that a drag "beyond the edge" ends at
MISS_X=0 MISS_Y=0
DIRECTIONS=("-1,-1" "0,-1" "1,-1" "-1,0" "1,0" "-1,1" "0,1" "1,1")  # columns right, rows up

# Sets the miss of the next try (MISS_X, MISS_Y in map pixels; a cell is 2 x 2
# pixels) and MISS, its direction in columns and rows; "steady" for none.
draw_miss() {
    if [ "${1:-}" = steady ]; then
        MISS=0,0
    else
        MISS=${DIRECTIONS[RANDOM % ${#DIRECTIONS[@]}]}
    fi
    MISS_X=$(( 2 * ${MISS%,*} )) MISS_Y=$(( -2 * ${MISS#*,} ))
}

# Sets AIM_X, AIM_Y to the map pixel (from its top-left corner) the hand
# lands on when it aims at column C, row R: a pixel inside the cell, moved by
# the miss. Column 0 or 71 and row 0 or 71 mean beyond the map's edge there.
aim() {
    case $1 in
      0) AIM_X=$(( -OFF_MAP + MISS_X )) ;;
      71) AIM_X=$(( EDITOR_SIZE + OFF_MAP + MISS_X )) ;;
      *) AIM_X=$(( 2 * $1 - 1 + MISS_X )) ;;
    esac
    case $2 in
      0) AIM_Y=$(( EDITOR_SIZE + OFF_MAP + MISS_Y )) ;;
      71) AIM_Y=$(( -OFF_MAP + MISS_Y )) ;;
      *) AIM_Y=$(( EDITOR_SIZE + 1 - 2 * $2 + MISS_Y )) ;;
    esac
}

# A wall dragged with the left button from cell C1 R1 towards cell C2 R2 (0
# or 71: beyond that edge), added to the plan of the replay.
wall() {
    local x0 y0
    aim "$1" "$2"
    x0=$AIM_X y0=$AIM_Y
    aim "$3" "$4"
    drag $(( EDITOR_X + shift + x0 )) $(( EDITOR_Y + y0 )) $(( EDITOR_X + shift + AIM_X )) $(( EDITOR_Y + AIM_Y ))
    plan+=(wall "$x0" "$y0" "$AIM_X" "$AIM_Y")
}

# A source toggled with a right click on cell C R, added to the plan.
wave_source() {
    aim "$1" "$2"
    click $(( EDITOR_X + shift + AIM_X )) $(( EDITOR_Y + AIM_Y )) 3
    plan+=(source "$AIM_X" "$AIM_Y")
}

# Prints "I,J": the place the guide names as column C, row R, where the hand
# put it.
at() { awk -v c="$1" -v r="$2" -v dc="${MISS%,*}" -v dr="${MISS#*,}" 'BEGIN { print c + dc "," r + dr }'; }

# --- The demos, as the guide gives them. Each draws its set-up (after
# "Czyść") and sets CUE (the activity level, then the cells I,J/I,J...) and
# EXPECT (the measures with what each must reach, as lesson_probe reads
# them), theory's lines for the set-up as the hand drew it.

# Pokaz 1: a wall across the tank in row 52, a source 6 rows under it; paused
# when the first ring touches the side edges. The mirror image of the source
# lies as far behind the wall: row 58.
demo_odbicie() {
    wall 2 52 71 52
    wave_source 35 46
    local lines=(nodes "$(at 35 46)" "$(at 35 58)") part=(8 22 3-67 "3-$(( 49 + ${MISS#*,} ))" 1)
    CUE="$front $(at 5 46)/$(at 65 46)"
    EXPECT=(expect "${lines[@]}" opposite "${part[@]}" ratio '>=' "$calm_lines"
            expect "${lines[@]}" same "${part[@]}" ratio '<=' "$alike"
            expect "${lines[@]}" opposite "${part[@]}" levels '>=' "$levels")
}

# Pokaz 2: a wall across the tank in row 25 with an opening in the columns
# FIRST ... LAST, the source in row 4; paused when the waves behind the wall
# reach the top edge.
demo_opening() {
    wall $(( $1 - 1 )) 25 0 25
    wall $(( $2 + 1 )) 25 71 25
    wave_source 35 4
    CUE="$front 35,63"
}

demo_waska() {
    demo_opening 34 36
    EXPECT=(expect fan "$(at 35 25)" 8 20 ratio '>=' "$spread"
            expect rings "$(at 35 25)" 40 6 20 ratio '>=' "$rings")
}

demo_szeroka() {
    demo_opening 24 46
    EXPECT=(expect shadow "$(at 35 4)" "$(at 35 25)" 11.5 4 24 ratio '>=' "$cone"
            expect shadow "$(at 35 4)" "$(at 35 25)" 11.5 4 24 levels '>=' "$levels")
}

# Pokaz 3: a wall in row 20 with two openings of 3 cells, 22 apart, a second
# wall across the tank in row 7 behind the source, which stands in row 13 under
# their middle; paused when the waves behind the openings reach the top edge.
# The two walls close a chamber of the same height wherever the hand puts
# them, so the openings get the same share of the wave in every try (against
# the tank's bottom edge, a cell up or down made them half as bright).
demo_dwie_szczeliny() {
    wall 2 7 71 7
    wall 22 20 0 20
    wall 26 20 44 20
    wall 48 20 71 20
    wave_source 35 13
    local lines=(nodes "$(at 24 20)" "$(at 46 20)") part=(8 23 3-67 "$(( 21 + ${MISS#*,} ))-67" 0.866)
    CUE="$front 35,63"
    EXPECT=(expect "${lines[@]}" same "${part[@]}" ratio '>=' "$calm_lines"
            expect "${lines[@]}" same "${part[@]}" levels '>=' "$levels")
}

# Pokaz 4: two sources 16 cells apart in the middle; paused when the first
# ring touches the side edges.
demo_dwa_zrodla() {
    wave_source 27 35
    wave_source 43 35
    local lines=(nodes "$(at 27 35)" "$(at 43 35)") part=(7 18 3-67 3-67 0.866)
    CUE="$front 5,35/65,35"
    EXPECT=(expect "${lines[@]}" same "${part[@]}" ratio '>=' "$calm_lines"
            expect "${lines[@]}" same "${part[@]}" levels '>=' "$levels")
}

# --- One try of a demo: an empty tank, the set-up, "Start.", the cue, Alt+P.

# The start of every demo: an empty tank.
empty_tank() {
    show_tab KONFIGURACJA "$shift"
    click $(( BUTTON_CZYSC[0] + shift )) "${BUTTON_CZYSC[1]}"
}

# One try of demo NAME (its function demo_NAME) with a label for the report.
# Sets TRY_LINE (the report) and TRY_OK (1 if the picture was there).
try_demo() {
    local name=$1 label=$2 raw=$E2E_TMP/$1-$2.png cue_shot=$E2E_TMP/$1-$2-cue.png out react attempt
    # A teacher looks before starting: a click a busy machine lost means
    # "Czyść" and the set-up once more.
    for attempt in 1 2 3; do
        plan=(map "${EDITOR_SIZE}x$EDITOR_SIZE")
        empty_tank
        "demo_${name//-/_}"
        set_up_shown && break
        [ "$attempt" -lt 3 ] || fail "$name ($label): the set-up did not show as drawn: $SET_UP_WRONG"
        echo "   $name ($label): the set-up did not show as drawn ($SET_UP_WRONG); again"
    done
    show_tab KONTROLA "$shift"
    for attempt in 1 2 3; do
        click $(( BUTTON_START[0] + shift )) "${BUTTON_START[1]}"
        wait_until "$redraw" not paused_here && break
        [ "$attempt" -lt 3 ] || fail "$name ($label): \"Start.\" did not start the simulation"
    done
    local level=${CUE%% *} cells
    IFS=/ read -ra cells <<<"${CUE#* }"
    react=$("$LESSON_PROBE" react "$PLIMO_WIN" "$canvas" "$level" "$travel" "$reaction" "$cue_shot" "${cells[@]}") ||
        fail "$name ($label): the cue did not show within ${travel}s"
    wait_until "$redraw" paused_here || fail "$name ($label): Alt+P did not pause"
    shot "$raw"
    TRY_OK=1
    out=$("$LESSON_PROBE" check "$raw" "$canvas" "${EXPECT[@]}") || TRY_OK=0
    # The step the screen shows, and when the cue first showed, from the replay.
    local replay
    replay=$("$LESSON_PROBE" replay "$canvas_size+0+0" "${plan[@]}" cue "$level" "${CUE#* }" "${EXPECT[@]}" \
             steps "$replay_steps" shot "$raw" "$canvas" cueshot "$cue_shot" "${canvas_size}+0+0")
    local -A r=()
    local kv
    for kv in $replay $react; do r[${kv%%=*}]=${kv#*=}; done
    awk -v rms="${r[rms]}" 'BEGIN { exit !(rms <= 3) }' ||
        fail "$name ($label): the screen is no step of the set-up drawn (rms ${r[rms]} levels): $replay"
    local window=${r[readable]} end=-1 inside=no
    [ "$window" = none ] || end=${window#*-}
    if [ "$window" != none ] && [ "${r[caught]}" -ge "${window%-*}" ] && [ "${r[caught]}" -le "$end" ]; then inside=yes; fi
    local pace
    pace=$(awk -v a="${r[caught]}" -v b="${r[seen]}" -v t="${r[reaction]}" 'BEGIN { printf "%.0f", (a - b) / t }')
    TRY_LINE=$(printf '%-14s %-9s miss %-5s cue %4s seen %4s caught %4s readable %-9s cue to end %4s %4s steps/s reaction %s s in window: %-3s picture: %s' \
        "$name" "$label" "$MISS" "${r[cue]}" "${r[seen]}" "${r[caught]}" "$window" $(( end < 0 ? -1 : end - r[cue] )) \
        "$pace" "${r[reaction]}" "$inside" "$([ "$TRY_OK" = 1 ] && echo there || echo MISSED)")
    echo "   $TRY_LINE"
    printf '      %s\n' "${out//$'\n'/$'\n'      }"
    report+=("$TRY_LINE")
}

# The set-up drawn shows as the plan has it: the flat view's walls those of
# the replay at rest, a source on the map at each cell a right click toggled
# (its yellow square covers the clicked cell and the three below and left of
# it). Sets SET_UP_WRONG to what is not.
set_up_shown() {
    local file=$E2E_TMP/set-up.png still k x y
    show_tab KONFIGURACJA "$shift"
    shot "$file"
    still=$("$LESSON_PROBE" replay "$canvas_size+0+0" "${plan[@]}" still "$file" "$canvas")
    awk -v s="${still#still=}" 'BEGIN { exit !(s <= 1) }' || { SET_UP_WRONG="walls ($still levels)"; return 1; }
    for ((k = 0; k < ${#plan[@]}; k++)); do
        [ "${plan[k]}" = source ] || continue
        x=$(( plan[k + 1] / 2 * 2 - 1 )) y=$(( plan[k + 2] / 2 * 2 + 1 ))
        [ "$(count_colour "$file" "2x2+$(( EDITOR_X + shift + x ))+$(( EDITOR_Y + y ))" "$EDITOR_SOURCE" 4%)" -eq 4 ] ||
            { SET_UP_WRONG="no source at map pixel ${plan[k + 1]},${plan[k + 2]}"; return 1; }
    done
}

# The guide's pictures: the window with the set-up beside the paused view,
# and the map three times as large with a numbered line every 10 cells. The
# lines and numbers fall between the squares a click lands in: the number 10
# of the columns is the line between the 10th and the 11th.
picture() {
    local name=$1 raw=$E2E_TMP/$1-map.png k x y lines=() labels=() size=$(( 3 * EDITOR_SIZE )) margin=26
    show_tab KONFIGURACJA "$shift"
    shot "$raw"
    convert "$raw" -strip PNG8:"$pictures/$name.png"
    for k in 1 2 3 4 5 6; do
        x=$(( margin + 60 * k )) y=$(( size - 60 * k ))
        lines+=(-draw "line $x,0 $x,$(( size - 1 ))" -draw "line $margin,$y $(( margin + size - 1 )),$y")
    done
    # Numbers centred on their lines (text is placed by its top-left corner here).
    for k in 0 1 2 3 4 5 6 7; do
        labels+=(-draw "text $(( margin + 60 * k - (k ? (k == 7 ? 15 : 8) : 4) )),$(( size + 5 )) '$(( 10 * k ))'")
        [ "$k" = 0 ] || labels+=(-draw "text 3,$(( size - 60 * k - (k == 7 ? 0 : 8) )) '$(( 10 * k ))'")
    done
    convert "$raw" -crop "${EDITOR_SIZE}x$EDITOR_SIZE+$(( EDITOR_X + shift ))+$EDITOR_Y" +repage -filter point \
        -resize 300% -background white -gravity northeast -extent $(( size + margin ))x$(( size + margin )) \
        -gravity northwest -stroke 'rgba(255,255,255,0.5)' "${lines[@]}" \
        -stroke none -fill black -font DejaVu-Sans -pointsize 13 "${labels[@]}" -strip PNG8:"$pictures/$name-mapa.png"
    echo "   pictures: $pictures/$name.png, $pictures/$name-mapa.png"
}

# Starts the program and prepares the lesson: paused, "Prosty 2D", its canvas.
start_lesson() {
    plimo_start "$plimo"
    if [ -n "${1:-}" ]; then
        # Maximised: the whole screen, as a window manager's maximise does.
        xdotool windowmove --sync "$PLIMO_WIN" 0 0 windowsize --sync "$PLIMO_WIN" "${1%x*}" "${1#*x}"
        wait_until "$redraw" window_sized "${1%x*}" "${1#*x}" || fail "the window did not take the size $1"
        window_geometry "$PLIMO_WIN"
        shift=$(( WIN_W - MAIN_WIDTH ))
    else
        shift=0
    fi
    hot_key alt+p
    wait_until "$redraw" paused_here || fail "Alt+P did not pause the built-in scene"
    show_tab WIDOK "$shift"
    click $(( RADIO_PROSTY2D[0] + shift )) "${RADIO_PROSTY2D[1]}"
    wait_until "$redraw" radio_marked_here PROSTY2D || fail "\"Prosty 2D\" took no mark"
    canvas=$("$LESSON_PROBE" canvas "$PLIMO_WIN")
    canvas_size=${canvas%%+*}
}

MAIN_WIDTH=595  # the window's width in the table of positions
window_sized() { window_geometry "$PLIMO_WIN"; [ "$WIN_W" = "$1" ] && [ "$WIN_H" = "$2" ]; }
# lib.sh's paused and radio_marked, with the panel where it stands now.
paused_here() { [ "$(window_counts "$(shifted "$START_LABEL")" black 10%)" -gt 0 ]; }
radio_marked_here() {
    local -n button=RADIO_$1
    [ "$(window_counts "4x4+$(( RADIO_MARK_X + shift - 2 ))+$(( button[1] - 2 ))" black 20%)" -gt 8 ]
}
shifted() { local w h x y; IFS='x+' read -r w h x y <<<"$1"; echo "${w}x$h+$(( x + shift ))+$y"; }

end_lesson() {
    hot_key alt+w
    wait_exit 15 || fail "the program did not end with 0 after Alt+W"
}

read -ra demos <<<"${LESSON_DEMOS:-odbicie waska szeroka dwie-szczeliny dwa-zrodla}"

# --sweep: each demo as the hand draws it with each miss (and none), replayed
# over every start phase at the default window's canvas: where the cue falls,
# the readable window, the steps it lasts after the cue, and in how many
# phases a pause 25 to 45 steps after the cue (half a second at 60 steps per
# second) would miss it. The figures of the guide come from here.
sweep_canvas=407x396  # the simulation view of the 595 x 470 window
if [ "$plimo" = --sweep ]; then
    drag() { :; }
    click() { :; }
    sweep_one() {
        local demo=$1 out
        plan=(map "${EDITOR_SIZE}x$EDITOR_SIZE")
        "demo_${demo//-/_}"
        out=$("$LESSON_PROBE" replay "$sweep_canvas+0+0" "${plan[@]}" cue "${CUE%% *}" "${CUE#* }" "${EXPECT[@]}" steps 900)
        awk -v demo="$demo" -v miss="$MISS" -F'[ =-]' '
            /^phase=/ { cue = $4; first = $6; last = $7; after = $9
                        if (n++ == 0 || cue < c0) c0 = cue; if (cue > c1) c1 = cue
                        if (n == 1 || first < f0) f0 = first; if (first > f1) f1 = first
                        if (n == 1 || last < l0) l0 = last; if (last > l1) l1 = last
                        if (n == 1 || after < a0) a0 = after }
            /missed=/ { missed = $NF }
            END { printf "%-14s miss %-5s cue %d-%d  readable from %d-%d to %d-%d  after the cue at least %d  phases missed at 60: %d\n",
                         demo, miss, c0, c1, f0, f1, l0, l1, a0, missed }' <<<"$out"
    }
    for demo in "${demos[@]}"; do
        for miss in steady "${DIRECTIONS[@]}"; do
            if [ "$miss" = steady ]; then draw_miss steady; else MISS=$miss MISS_X=$(( 2 * ${miss%,*} )) MISS_Y=$(( -2 * ${miss#*,} )); fi
            sweep_one "$demo" >"$E2E_TMP/sweep-$demo-$miss" &
        done
        wait
        cat "$E2E_TMP"/sweep-"$demo"-*
    done
    exit 0
fi
declare -A guide_picture=([odbicie]=lekcja-odbicie [waska]=lekcja-waska [szeroka]=lekcja-szeroka
                          [dwie-szczeliny]=lekcja-dwie-szczeliny [dwa-zrodla]=lekcja-dwa-zrodla)
report=()
missed=()

# The stand-in is the program's alone: plimo_start preloads what PLIMO_SWAP_STANDIN names.
standin=${PLIMO_SWAP_STANDIN:-}
if [ -n "$standin" ]; then
    [ -f "$standin" ] || fail "no 60 Hz stand-in at $standin"
    step "60 frames a second (a display that waits, as a graphics card's): each demo with a steady hand, then $tries tries"
else
    step "no 60 Hz stand-in (PLIMO_SWAP_STANDIN unset): the tries run at this machine's own pace"
fi
start_lesson
for demo in "${demos[@]}"; do
    step "$demo"
    draw_miss steady
    try_demo "$demo" steady
    [ "$TRY_OK" = 1 ] || missed+=("$demo steady")
    picture "${guide_picture[$demo]}"
    for ((t = 1; t <= tries; t++)); do
        draw_miss
        try_demo "$demo" "try $t"
        [ "$TRY_OK" = 1 ] || missed+=("$demo try $t ($MISS)")
    done
done
end_lesson

step "this machine's own pace, the window maximised on a ${full_screen%x*} screen: a figure, not a check"
export PLIMO_SWAP_STANDIN=
x_server_start -screen 0 "$full_screen"
export DISPLAY=$X_SERVER
start_lesson "${full_screen%x*}"
for demo in "${demos[@]}"; do
    draw_miss
    try_demo "$demo" "full pace"
done
end_lesson

step "the report"
printf '   %s\n' "${report[@]}"
[ ${#missed[@]} -eq 0 ] || fail "the picture was not there in: ${missed[*]} (seed $seed)"
echo "lesson: ok"
