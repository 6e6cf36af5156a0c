#!/usr/bin/env bash
# Every environment the program cannot use ends it with one line in Polish that
# says what is missing and what to do, the libraries' own detail after it, and
# a documented exit code: never an abort and never a core dump; so do the
# toolkit's options given wrongly. --help and --version answer on standard
# output without a display. Odd settings and desktops it can use still bring
# its window promptly, with nothing in English on standard error and the
# settings file left as it was; a stop signal at any moment of the start-up
# ends it with its documented code. The X servers are the test's own
# (x_server_start): one as a classroom has it, one without GLX, one of 8 bits,
# one that offers indirect GLX (whose contexts draw nothing there), one with a
# window manager.
#
#   environments.sh PLIMO EXIT_STATUS GLX_SHIM VERSION
# shellcheck disable=SC1111  # „ ” in the patterns are the program's own Polish quotation marks
set -euo pipefail
source "$(dirname "$0")/lib.sh"
plimo=$1
exit_status=$2
glx_shim=$3
version=$4

run_timeout=60        # seconds; every case ends long before, a hang fails it
wm_timeout=20         # seconds for the window manager to take the screen on a loaded machine

# Starts an X server of the test's own with ARGS... and sets SERVER to its name (":N").
start_server() {
    x_server_start "$@" || fail "Xvfb $* did not start"
    SERVER=$X_SERVER
}

# A display number nobody serves: no socket and no lock file.
free_display() {
    local n
    for ((n = 4242; ; n++)); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo ":$n"; return; }
    done
}

start_server -screen 0 1024x768x24
good=$SERVER
start_server -screen 0 1024x768x24 -extension GLX
no_glx=$SERVER
start_server -screen 0 1024x768x8
eight_bit=$SERVER
start_server -screen 0 1024x768x24 +iglx
indirect=$SERVER
nowhere=$(free_display)

# The sanitizer build's preload list comes first, the shim after it.
preload=${PLIMO_PRELOAD:-}
shim="${preload:+$preload }$glx_shim"
PRELOAD_ENV=()
[ -z "$preload" ] || PRELOAD_ENV=(LD_PRELOAD="$preload")

cd "$E2E_TMP"
ulimit -c unlimited 2>/dev/null || true   # a crash would leave a core file here
SUMMARY=()

# Runs the program with environment ENV... (DISPLAY unset unless given) and
# ARGS... (after --), and checks how it ended.
#   expect NAME CODE PATTERN [ENV...] [-- ARGS...]
# A failure (CODE > 0): that exit code, standard error's first line matches
# PATTERN and more lines follow it (only that line, under expect_alone), nothing
# on standard output. CODE 0: standard output matches PATTERN, standard error
# stays empty.
expect() {
    local name=$1 code=$2 pattern=$3; shift 3
    local environment=() args=() word server="" started ended status first runner box
    while [ $# -gt 0 ] && [ "$1" != -- ]; do environment+=("$1"); shift; done
    [ $# -eq 0 ] || { shift; args=("$@"); }
    for word in "${environment[@]}"; do [[ $word != DISPLAY=* ]] || server=${word#DISPLAY=}; done
    rm -f record out err core core.* failure*.png
    started=$(date +%s%N)
    timeout "$run_timeout" env -u DISPLAY "${PRELOAD_ENV[@]}" "${environment[@]}" \
        "$exit_status" record "$plimo" "${args[@]}" >out 2>err </dev/null &
    runner=$!
    if [ -n "${in_window:-}" ]; then
        wait_until "$run_timeout" failure_shown_or_ended "$server" || true
        box=$(DISPLAY=$server windows_titled "$FAILURE_TITLE" | head -n1)
        [ -n "$box" ] || { wait "$runner" || true; fail "$name: no window told why; stderr: $(cat err)"; }
        read_failure_window "$name" "$server" "$box"
        DISPLAY=$server xdotool windowfocus --sync "$box" key Return
    fi
    wait "$runner" || true
    status=$(sed -n 2p record)
    ended=$(sed -n 's/^ended //p' record)
    first=$(head -n1 err)
    if [ -z "$status" ]; then
        kill -KILL "$(sed -n 's/^pid //p' record)" 2>/dev/null || true
        fail "$name: did not end within ${run_timeout}s"
    fi
    [ "$status" = "exit $code" ] || fail "$name: ended with '$status', expected 'exit $code'; stderr: $(cat err)"
    ! ls core core.* >/dev/null 2>&1 || fail "$name: left a core file"
    if [ "$code" -eq 0 ]; then
        [ ! -s err ] || fail "$name: wrote to standard error: $(cat err)"
        grep -qE "$pattern" out || fail "$name: standard output does not match '$pattern': $(cat out)"
        first=$(head -n1 out)
    else
        [ ! -s out ] || fail "$name: wrote to standard output: $(cat out)"
        [[ $first =~ ^plimo:\  ]] || fail "$name: the first line is not the program's: $first"
        [[ $first =~ $pattern ]] || fail "$name: the first line does not match '$pattern': $first"
        if [ -n "${alone:-}" ]; then
            [ "$(wc -l <err)" -eq 1 ] || fail "$name: more than the one line on standard error: $(cat err)"
        else
            [ "$(wc -l <err)" -ge 2 ] || fail "$name: no detail after the first line"
        fi
    fi
    if [ -n "${in_window:-}" ]; then
        SUMMARY+=("$(printf '%-28s exit %d  window, closed with Enter  %s' "$name" "$code" "$first")")
    else
        SUMMARY+=("$(printf '%-28s exit %d  %5d ms  %s' "$name" "$code" $(((ended - started) / 1000000)) "$first")")
    fi
    step "$name: ok"
}

# As expect, for a failure told in the one Polish line alone: a command line
# the program refuses before it connects, where the toolkit would add an
# English line of its own.
expect_alone() { alone=1 expect "$@"; }

# As expect, for a failure after the display was opened: the same message
# shows in a window of its own, as a start from the desktop's menu has no
# terminal. Its text is read (read_failure_window), then it is closed with
# Enter, as a user would, and the program must end with CODE.
expect_in_window() { in_window=1 expect "$@"; }

# The title of that window (FAILURE_TITLE in platform/Platform.h).
FAILURE_TITLE='^Plimo: nie można uruchomić programu$'

# The failure's window is shown on SERVER, or the program has ended.
failure_shown_or_ended() { [ -n "$(DISPLAY=$1 windows_titled "$FAILURE_TITLE")" ] || ended; }

# Takes the picture of window WIN on SERVER (failure-NAME.png) and, where
# tesseract reads Polish, reads its text: every word of the message that
# standard error begins with (the window shows it without "plimo: ") is
# there (nine in ten, for OCR's sake), and the heading of the technical detail.
read_failure_window() {
    local name=$1 server=$2 win=$3 picture read word words=0 missing=()
    picture="failure-${name//[^a-zA-Z0-9]/_}.png"
    wait_until 10 test -s err || true
    # ImageMagick's import, as the screen probe reads only true-colour screens (not the 8-bit one).
    DISPLAY=$server import -window "$win" "$picture"
    command -v tesseract >/dev/null && tesseract --list-langs 2>/dev/null | grep -qx pol || return 0
    # Three times larger, the toolkit's 9-point text reads reliably.
    convert "$picture" -resize 300% -colorspace Gray "big-$picture"
    read=$(tesseract "big-$picture" - -l pol 2>/dev/null | tr -s ' \n' '  ')
    # Words of letters only: OCR misreads digits and signs (libgl1, LIBGL_*),
    # and now and then a letter of a small font ("odrzucił" as "odrzuci"):
    # nine words in ten must be read.
    for word in $(head -n1 err | sed 's/^plimo: //; s/[.,;:()„”]//g'); do
        [[ $word =~ ^[A-Za-ząćęłńóśźżĄĆĘŁŃÓŚŹŻ]{4,}$ ]] || continue
        words=$((words + 1))
        [[ ${read,,} == *"${word,,}"* ]] || missing+=("$word")  # the window begins its sentence with a capital
    done
    [ "${#missing[@]}" -le $((words / 10)) ] && [[ $read == *"techniczne"* ]] \
        || fail "$name: the window does not read as the message: missing ${missing[*]:-the heading of the detail}; read: $read"
    [ ${#missing[@]} -eq 0 ] || echo "$name: the window's text read, but for: ${missing[*]}"
}

expect "no DISPLAY" 1 "brak ekranu X \(zmienna DISPLAY"
expect "empty DISPLAY" 1 "brak ekranu X \(zmienna DISPLAY" DISPLAY=
expect "unreachable DISPLAY" 1 "nie można połączyć się z ekranem X „$nowhere”" DISPLAY="$nowhere"
expect "unreachable -display" 1 "nie można połączyć się z ekranem X „$nowhere”" DISPLAY="$good" -- -display "$nowhere"
expect_in_window "no GLX" 2 "„$no_glx” nie obsługuje OpenGL \(brak rozszerzenia GLX\)" DISPLAY="$no_glx"
expect_in_window "8-bit screen" 2 "„$eight_bit” ma za mało kolorów dla OpenGL" DISPLAY="$eight_bit"
expect_in_window "only single-buffered visuals" 2 "nie ma trybu OpenGL z podwójnym buforem" \
    DISPLAY="$good" LD_PRELOAD="$shim" PLIMO_GLX_SHIM=single-buffer
expect_in_window "GL driver not found" 2 "nie można utworzyć kontekstu OpenGL na ekranie X „$good”" \
    DISPLAY="$good" LIBGL_DRIVERS_PATH=/nonexistent
expect_in_window "indirect GL refused" 2 "nie można utworzyć kontekstu OpenGL na ekranie X „$good”" \
    DISPLAY="$good" LIBGL_ALWAYS_INDIRECT=1
expect_in_window "GL window refused later" 2 "nie można utworzyć kontekstu OpenGL na ekranie X „$good”" \
    DISPLAY="$good" LD_PRELOAD="$shim" PLIMO_GLX_SHIM=refuse-second
grep -q "FXWindowException: unable to create GL window" err || fail "the toolkit's exception is not shown: $(cat err)"
# Mesa's indirect GLX reads one byte past a 1-byte string of its own in
# glXMakeCurrent (libGLX_mesa): the sanitizer build lets its string functions be.
mesa_overread=replace_str=0:intercept_strlen=0:intercept_strchr=0:intercept_strndup=0
expect_in_window "indirect GL draws nothing" 2 "nie można rysować kontekstem OpenGL na ekranie X „$indirect”" \
    DISPLAY="$indirect" LIBGL_ALWAYS_INDIRECT=1 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}$mesa_overread"
grep -q "check picture did not come back" err || fail "the check picture is not named: $(cat err)"
expect_alone "-display without a value" 1 "po opcji -display brakuje wartości" DISPLAY="$good" -- -display
expect_alone "-tracelevel without a value" 1 "po opcji -tracelevel brakuje wartości" DISPLAY="$good" -- -sync -tracelevel
expect_alone "-is without a value" 1 "po opcji -is brakuje wartości" DISPLAY="$good" -- -is
expect_alone "-maxcolors out of range" 1 "opcja -maxcolors przyjmuje liczbę od 2 do 256, a podano „1000”" \
    DISPLAY="$good" -- -maxcolors 1000
expect_alone "-maxcolors 1" 1 "opcja -maxcolors przyjmuje liczbę od 2 do 256, a podano „1”" \
    DISPLAY="$good" -- -maxcolors 1
expect_alone "empty -display" 1 "opcja -display podaje pustą nazwę ekranu X" DISPLAY="$good" -- -display ""
# Screen numbers Xlib would read as negative (its screen -1 lies outside its
# table of screens); a screen past the server's it refuses itself.
expect_alone "screen -1 in DISPLAY" 1 "nazwa ekranu X „$good\.-1” podaje po kropce numer ekranu „-1”" \
    DISPLAY="$good.-1"
expect_alone "screen 2^64 - 1 in -display" 1 "numer ekranu „18446744073709551615”" \
    DISPLAY="$good" -- -display "$good.18446744073709551615"
expect "screen 1 of one" 1 "nie można połączyć się z ekranem X „$good\.1”" DISPLAY="$good.1"
expect "--help" 0 "^Użycie: plimo .*" -- --help
grep -q -- "-display EKRAN" out || fail "--help does not list -display: $(cat out)"
grep -q "^  2 " out || fail "--help does not list the exit codes: $(cat out)"
grep -q "^  129  .*SIGHUP" out || fail "--help does not list SIGHUP's exit code: $(cat out)"
expect "--version" 0 "^Plimo $version\$" -- --version
[ "$(wc -l <out)" -eq 1 ] || fail "--version printed more than one line: $(cat out)"

# Every file under DIR with its checksum, one per line.
files_state() { (cd "$1" && find . -type f -exec sha256sum {} + | sort); }

# The program under exit_status has ended: the record says how.
ended() { [ -n "$(sed -n 2p record)" ]; }

# The program's main window is shown on SERVER.
main_window_on() { [ -n "$(DISPLAY=$1 windows_titled "$MAIN_TITLE")" ]; }

# The program's window is on SERVER, or the program has ended.
shown_or_ended() { main_window_on "$1" || ended; }

# Runs the program on SERVER with environment ENV... (HOME among them, if its
# settings matter) and ARGS... (after --) until its main window shows, then
# ends it with SIGTERM, and checks how it went: the window came, exit 143,
# nothing on standard output, every line of standard error the program's own
# and the first matching PATTERN ("" for no line at all), and nothing under
# HOME written or changed.
#   expect_window NAME SERVER PATTERN [ENV...] [-- ARGS...]
expect_window() {
    local name=$1 server=$2 pattern=$3; shift 3
    local environment=() args=() word home="" before="" started shown status first runner
    while [ $# -gt 0 ] && [ "$1" != -- ]; do environment+=("$1"); shift; done
    [ $# -eq 0 ] || { shift; args=("$@"); }
    for word in "${environment[@]}"; do [[ $word != HOME=* ]] || home=${word#HOME=}; done
    [ -z "$home" ] || before=$(files_state "$home")
    rm -f record out err core core.*
    started=$(date +%s%N)
    env -u DISPLAY "${PRELOAD_ENV[@]}" DISPLAY="$server" "${environment[@]}" \
        "$exit_status" record "$plimo" "${args[@]}" >out 2>err </dev/null &
    runner=$!
    wait_until "$run_timeout" shown_or_ended "$server" || true
    shown=$(date +%s%N)
    status=$(sed -n 2p record)
    [ -z "$status" ] || fail "$name: ended with '$status' before its window showed; stderr: $(cat err)"
    if ! main_window_on "$server"; then
        kill -KILL "$(sed -n 's/^pid //p' record)" 2>/dev/null || true
        fail "$name: no window within ${run_timeout}s; stderr: $(cat err)"
    fi
    kill -TERM "$(sed -n 's/^pid //p' record)"
    wait_until "$run_timeout" ended || kill -KILL "$(sed -n 's/^pid //p' record)" 2>/dev/null || true
    wait "$runner" || true
    status=$(sed -n 2p record)
    [ "$status" = "exit 143" ] || fail "$name: ended with '${status:-nothing}' on SIGTERM, expected 'exit 143'; stderr: $(cat err)"
    ! ls core core.* >/dev/null 2>&1 || fail "$name: left a core file"
    [ ! -s out ] || fail "$name: wrote to standard output: $(cat out)"
    first=$(head -n1 err)
    if [ -z "$pattern" ]; then
        [ ! -s err ] || fail "$name: wrote to standard error: $(cat err)"
    else
        [[ $first =~ $pattern ]] || fail "$name: the first line does not match '$pattern': $first"
        ! grep -qv '^plimo: ' err || fail "$name: a line on standard error is not the program's own: $(grep -v '^plimo: ' err | head -n3)"
    fi
    [ -z "$home" ] || [ "$(files_state "$home")" = "$before" ] || fail "$name: the files under HOME changed"
    SUMMARY+=("$(printf '%-28s window %5d ms  exit 143  %s' "$name" $(((shown - started) / 1000000)) "${first:0:90}")")
    step "$name: ok"
}

# Runs the program on the classroom server with the shim holding its start-up
# at STAGE (see glx_shim.cpp), sends SIGNAL once it is held there, and checks
# that it ended with CODE at once, printing nothing.
#   expect_stopped NAME STAGE SIGNAL CODE
expect_stopped() {
    local name=$1 stage=$2 signal=$3 code=$4
    local status runner
    rm -f record out err stalled
    env -u DISPLAY LD_PRELOAD="$shim" DISPLAY="$good" PLIMO_GLX_SHIM="stall-$stage" PLIMO_SHIM_STALLED="$PWD/stalled" \
        "$exit_status" record "$plimo" >out 2>err </dev/null &
    runner=$!
    if ! wait_until "$run_timeout" test -e stalled; then
        kill -KILL "$(sed -n 's/^pid //p' record)" 2>/dev/null || true
        fail "$name: the start-up never reached the $stage; stderr: $(cat err)"
    fi
    kill "-$signal" "$(sed -n 's/^pid //p' record)"
    wait_until "$run_timeout" ended || true
    status=$(sed -n 2p record)
    if [ -z "$status" ]; then
        kill -KILL "$(sed -n 's/^pid //p' record)" 2>/dev/null || true
        wait "$runner" || true
        fail "$name: still running ${run_timeout}s after SIG$signal"
    fi
    wait "$runner" || true
    [ "$status" = "exit $code" ] || fail "$name: ended with '$status', expected 'exit $code'"
    [ ! -s out ] && [ ! -s err ] || fail "$name: printed: $(cat out err)"
    SUMMARY+=("$(printf '%-28s exit %d' "$name" "$code")")
    step "$name: ok"
}

# A settings folder (a HOME) whose toolkit settings give NORMALFONT.
settings_home() {
    local home
    home=$(mktemp -d -p "$E2E_TMP" home.XXXX)
    mkdir "$home/.foxrc"
    printf '[SETTINGS]\nnormalfont = %s\n' "$1" >"$home/.foxrc/Desktop"
    echo "$home"
}

long_im=$(printf 'a%.0s' {1..96})
expect_alone "-im of 96 bytes" 1 "opcja -im przyjmuje wartość o długości najwyżej 95 bajtów, a podano 96" \
    DISPLAY="$good" -- -im "$long_im"
expect_window "-im of 95 bytes" "$good" "" -- -im "${long_im:1}"
for font in "Sans,-5" "Sans,0" "Sans,99999" "Sans,2000"; do
    expect_window "normalfont = $font" "$good" "^plimo: rozmiar czcionki „Sans” [^ ]+ pkt w ustawieniach nie nadaje się do panelu" \
        HOME="$(settings_home "$font")"
done
expect_window "10,000-character normalfont" "$good" "^plimo: pominięto nieczytelne wiersze pliku ustawień „.*/\.foxrc/Desktop” \(nr 3, 4, 5, 6, 7\)" \
    HOME="$(settings_home "$(printf 'a%.0s' {1..10000})")"
# A HOME whose settings file FILE (under .foxrc) is made by COMMAND... run on
# its path ("{}"); the others absent.
odd_settings_home() {
    local file=$1 home word command=(); shift
    home=$(mktemp -d -p "$E2E_TMP" home.XXXX)
    mkdir -p "$home/.foxrc/Plimo Fox"
    for word in "$@"; do command+=("${word//\{\}/$home/.foxrc/$file}"); done
    "${command[@]}"
    echo "$home"
}

# Settings files that never end or are no files: skipped with one line that
# names them, never opened as the toolkit would open them (a FIFO would wait
# for a writer for ever, /dev/zero would never end), never changed; the
# files beside them still read (the font note comes from Desktop).
skipped="^plimo: pominięto plik ustawień „.*/\.foxrc/"
expect_window "Desktop a FIFO" "$good" "$skipped"'Desktop”: to kolejka FIFO, nie zwykły plik\.$' \
    HOME="$(odd_settings_home Desktop mkfifo {})"
expect_window "own settings a FIFO" "$good" "$skipped"'Plimo Fox/Plimo”: to kolejka FIFO, nie zwykły plik\.$' \
    HOME="$(odd_settings_home "Plimo Fox/Plimo" mkfifo {})"
home=$(odd_settings_home "Plimo Fox/Plimo" mkfifo {})
printf '[SETTINGS]\nnormalfont = Sans,-5\nno value\n' >"$home/.foxrc/Desktop"
expect_window "FIFO beside a Desktop" "$good" "$skipped"'Plimo Fox/Plimo”: to kolejka FIFO' HOME="$home"
grep -q "^plimo: rozmiar czcionki „Sans” -0,5 pkt" err || fail "FIFO beside a Desktop: the Desktop was not read: $(cat err)"
# The toolkit read a copy of it: its complaint still names the file itself.
grep -qF "plimo: pominięto nieczytelny wiersz pliku ustawień „$home/.foxrc/Desktop” (nr 3)." err \
    || fail "FIFO beside a Desktop: the Desktop's bad line is not named with its own path: $(cat err)"
expect_window "Desktop a link to /dev/zero" "$good" "$skipped"'Desktop”: to urządzenie, nie zwykły plik\.$' \
    HOME="$(odd_settings_home Desktop ln -s /dev/zero {})"
expect_window "own settings /dev/urandom" "$good" "$skipped"'Plimo Fox/Plimo”: to urządzenie' \
    HOME="$(odd_settings_home "Plimo Fox/Plimo" ln -s /dev/urandom {})"
expect_window "Desktop a folder" "$good" "$skipped"'Desktop”: to katalog, nie plik\.$' \
    HOME="$(odd_settings_home Desktop mkdir {})"
expect_window "Desktop of 3 MB" "$good" "$skipped"'Desktop”: ma 3,0 MB, a plik ustawień może mieć najwyżej 1 MB\.$' \
    HOME="$(odd_settings_home Desktop truncate -s 3M {})"
# The system-wide folder the toolkit reads (FOXDIR names it in place of /etc/foxrc).
system=$(mktemp -d -p "$E2E_TMP" foxdir.XXXX)
mkfifo "$system/Desktop"
expect_window "system-wide Desktop a FIFO" "$good" "^plimo: pominięto plik ustawień „$system/Desktop”: to kolejka FIFO" \
    FOXDIR="$system" HOME="$(odd_settings_home Desktop true)"
[ -p "$system/Desktop" ] || fail "the system-wide FIFO was changed"
# A fontconfig set-up (its file, for FONTCONFIG_FILE) that finds only the
# font files FILE...: none, or a face without Polish letters. The system's
# rules (the aliases such as Sans) are kept.
fonts_only() {
    local folder file
    folder=$(mktemp -d -p "$E2E_TMP" fonts.XXXX)
    mkdir "$folder/fonts"
    for file in "$@"; do ln -s "$file" "$folder/fonts/"; done
    printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir><include ignore_missing="yes">/etc/fonts/conf.d</include></fontconfig>\n' \
        "$folder/fonts" "$folder/cache" >"$folder/fonts.conf"
    echo "$folder/fonts.conf"
}

# No font at all: said as that, with the package to install, in Polish alone
# (the toolkit's "unable to create font" used to follow a refused window's
# line); no window, as nothing could be written in it.
expect_alone "no font at all" 1 "nie można wczytać żadnej czcionki.*fonts-liberation2" \
    DISPLAY="$good" FONTCONFIG_FILE="$(fonts_only)"
# Faces without Polish letters: the panel in the one there is, and a line that says so.
expect_window "only a face without Polish letters" "$good" \
    "^plimo: żadna czcionka w systemie nie ma wszystkich liter panelu.*fonts-liberation2\.$" \
    FONTCONFIG_FILE="$(fonts_only /usr/share/fonts/opentype/urw-base35/StandardSymbolsPS.otf)"
# A screenres no screen has: left out with a line, the start going on.
for resolution in -1 4294967295 0 100000; do
    home=$(mktemp -d -p "$E2E_TMP" home.XXXX)
    mkdir "$home/.foxrc"
    printf '[SETTINGS]\nscreenres = %s\n' "$resolution" >"$home/.foxrc/Desktop"
    expect_window "screenres = $resolution" "$good" \
        "^plimo: rozdzielczość ekranu „$resolution” w ustawieniach \(screenres\) nie nadaje się.*użyto 100 dpi\.$" \
        HOME="$home"
done
expect_stopped "SIGTERM in the OpenGL check" check TERM 143
expect_stopped "SIGINT in the font choice" font INT 130
expect_stopped "SIGHUP in window creation" window HUP 129

# A window manager that names more desktops than it lists work areas for.
start_server -screen 0 1024x768x24
managed=$SERVER
DISPLAY=$managed openbox --sm-disable >"$E2E_TMP/wm.out" 2>&1 &
wm_pid=$!
wm_ready() { DISPLAY=$managed xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until "$wm_timeout" wm_ready || fail "openbox did not start: $(cat "$E2E_TMP/wm.out")"
DISPLAY=$managed xprop -root -f _NET_CURRENT_DESKTOP 32c -set _NET_CURRENT_DESKTOP 7
expect_window "desktop without a work area" "$managed" ""
kill "$wm_pid" 2>/dev/null || true
wait "$wm_pid" 2>/dev/null || true

printf '%s\n' "${SUMMARY[@]}"
echo "environments: ok"
