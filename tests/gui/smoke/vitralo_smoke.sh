#!/usr/bin/env bash
# Runs the real vitralo on a virtual X server, waits for its window, takes a
# screenshot of the screen and ends the program.
#   vitralo_smoke.sh main  <vitralo> <screenshot folder>   the main window on a new data root
#   vitralo_smoke.sh error <vitralo> <screenshot folder>   an unusable data root
set -euo pipefail

# The bare locale, whatever the machine's: the program shows dates in
# Romanian order and numbers with a point.
unset LANGUAGE $(compgen -e | grep '^LC_' || true)
export LC_ALL=C.UTF-8 LANG=C.UTF-8

mode=$1
program=$(realpath "$2")
shots=$(realpath -m "${VITRALO_SCREENS_DIR:-$3}")

for tool in Xvfb xwininfo import convert sqlite3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)"; exit 1; }
done
mkdir -p "$shots"
work=$(mktemp -d)
source "$(dirname "$(realpath "$0")")/../display.sh"
pid="" wm=""
stop() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  vitralo_stop_window_manager
  vitralo_stop_display
  rm -rf "$work"
}
trap stop EXIT

vitralo_start_display
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# A window manager draws the title bar, so the screenshot shows the caption.
vitralo_start_window_manager
# A killed program reports no leaks; a half-started one should not either.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

case "$mode" in
  main)
    export XDG_DATA_HOME="$work/data"
    # No update check from the test: it would start the update program.
    mkdir -p "$XDG_DATA_HOME/Korvant/Vitralo5"
    printf '[Updates]\nAuto=0\n' >"$XDG_DATA_HOME/Korvant/Vitralo5/Updates.ini"
    caption_pattern='"Vitralo [0-9]+\.[0-9]+\.[0-9]+ free": \("vitralo"'
    shot="$shots/vitralo-main-window.png"
    window_shot="$shots/main-window.png"
    ;;
  error)
    # Qt passes a relative XDG_DATA_HOME through; the program must refuse it.
    export XDG_DATA_HOME="relative/share"
    caption_pattern='"Vitralo": \("vitralo"'
    shot="$shots/vitralo-data-root-error.png"
    window_shot="${shot%.png}-window.png"
    ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac

cd "$work"
"$program" >"$work/stdout" 2>"$work/stderr" &
pid=$!

# Each wait below ends when what it waits for is there, or fails at the limit.
deadline() { echo $((SECONDS + vitralo_ready_limit)); }

window=""
until_time=$(deadline)
while [ -z "$window" ]; do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "vitralo ended before showing its window"; cat "$work/stderr"; exit 1
  fi
  if ((SECONDS >= until_time)); then
    echo "no window matching $caption_pattern within ${vitralo_ready_limit} s"; xwininfo -root -tree; cat "$work/stderr"; exit 1
  fi
  sleep 0.2
  window=$(xwininfo -root -tree | grep -E "$caption_pattern" | grep -v ' 1x1+' | head -n 1 || true)
done
echo "window: $window"

# Screenshot once the window is painted: its centre is no longer the black root.
# xwininfo gives the size and the offset in the parent, then the absolute place.
size=$(grep -oE '[0-9]+x[0-9]+[+-][0-9]+[+-][0-9]+' <<<"$window" | head -n 1)
place=$(grep -oE '[+-][0-9]+[+-][0-9]+$' <<<"$window")
read -r width height < <(grep -oE '^[0-9]+x[0-9]+' <<<"$size" | tr 'x' ' ')
read -r left top < <(tr '+' ' ' <<<"$place")
centre="+$((left + width / 2))+$((top + height / 2))"
until_time=$(deadline)
while :; do
  import -window root "$shot"
  pixel=$(convert "$shot" -crop "1x1$centre" -depth 8 txt:- | tail -n 1)
  grep -q '#000000' <<<"$pixel" || break
  ((SECONDS < until_time)) || { echo "the window was never painted: $pixel"; exit 1; }
  sleep 0.2
done
# The first showing still loads the lists: the screenshot is kept once two
# taken half a second apart show the same pixels.
pixels() { convert "$1" -depth 8 rgb:- | md5sum; }
before=$(pixels "$shot")
until_time=$(deadline)
while :; do
  sleep 0.5
  import -window root "$shot"
  now=$(pixels "$shot")
  [ "$now" = "$before" ] && break
  ((SECONDS < until_time)) || { echo "the screen still changed after ${vitralo_ready_limit} s"; exit 1; }
  before=$now
done
echo "screenshot: $shot"
# The window alone, with the title bar and borders the window manager draws
# around it (its frame extents: left, right, top, bottom).
window_id=$(grep -oE '^ *0x[0-9a-f]+' <<<"$window" | tr -d ' ')
client=$(xwininfo -id "$window_id")
client_left=$(awk '/Absolute upper-left X/ {print $4}' <<<"$client")
client_top=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$client")
read -r frame_l frame_r frame_t frame_b < <(xprop -id "$window_id" _NET_FRAME_EXTENTS |
  grep -oE '[0-9]+, [0-9]+, [0-9]+, [0-9]+' | tr -d ',' || echo "0 0 0 0")
convert "$shot" -crop "$((width + frame_l + frame_r))x$((height + frame_t + frame_b))+$((client_left - frame_l))+$((client_top - frame_t))" \
  +repage "$window_shot"

case "$mode" in
  main)
    [ "$width" = 902 ] && [ "$height" = 657 ] || { echo "main window is ${width}x${height}, not 902x657"; exit 1; }
    [ -d "$XDG_DATA_HOME/Korvant/Vitralo5/Date/Rapoarte" ] || { echo "report folder not created"; exit 1; }
    database="$XDG_DATA_HOME/Korvant/Vitralo5/Date/vitralo.sqlite"
    tables=$(sqlite3 "$database" "SELECT count(*) FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'")
    [ "$tables" -ge 13 ] || { echo "the embedded database holds $tables tables, not 13"; exit 1; }
    ;;
  error)
    grep -q "data folder cannot be determined" "$work/stderr" || { echo "no data root error on stderr"; cat "$work/stderr"; exit 1; }
    [ ! -e "$work/relative" ] && [ ! -e /Korvant ] || { echo "a data folder was created for an unusable root"; exit 1; }
    ;;
esac
echo "ok"
