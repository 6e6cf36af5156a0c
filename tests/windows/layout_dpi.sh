# shellcheck shell=bash
# Sourced by tests/windows/wine.sh: the Windows build's layout at the dpi of
# Windows' display scaling 100, 125 and 150 %. Wine treats every program as
# dpi-aware, so the toolkit's fonts grow there while the panel keeps its 160
# pixels: layout_check.exe chooses the normal font as plimo.exe does, shows the
# main window, measures every text, looks for each on the screen as drawn, and
# fails if one is cut.

LAYOUT_DPIS=(96 120 144)
# Where Windows keeps the user's dpi. Wine 8 honours it, and also
# HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts
# LogPixels (measured: each alone gave 120 and 144 in a fresh prefix).
DPI_KEY='HKCU\Control Panel\Desktop'

# Sets the dpi Wine's next programs see (wine_run is wine.sh's).
set_wine_dpi() {
    wine_run reg add "$DPI_KEY" /v LogPixels /t REG_DWORD /d "$1" /f
}

# Runs CHECK (layout_check.exe) with WINE at each dpi, each run bounded by
# TIMEOUT seconds; reports the font chosen and the widths; leaves the prefix
# at 96 dpi.
#   layout_at_each_dpi WINE TIMEOUT CHECK
layout_at_each_dpi() {
    local wine=$1 timeout=$2 check=$3 dpi out code
    for dpi in "${LAYOUT_DPIS[@]}"; do
        set_wine_dpi "$dpi"
        code=0
        out=$(timeout "$timeout" "$wine" "$check" 2>&1) || code=$?
        [ "$code" -eq 0 ] || fail "the layout at $dpi dpi (exit code $code): $out"
        grep -q "^dpi $dpi:" <<<"$out" || fail "Wine did not take $dpi dpi: $out"
        step "the layout at $(grep '^dpi' <<<"$out")"
    done
    set_wine_dpi 96
}
