#!/usr/bin/env bash
# A window manager slow to come up, as on a machine busy with other tests, is
# waited for: the program that the shop's day starter runs finds its screen
# managed, never a display without one, where no window gets the keyboard back.
#   late-window-manager.sh [seconds late] [starter]
set -euo pipefail
late=${1:-8}
here=$(dirname "$(realpath "$0")")
starter=${2:-"$here/shopday/under-xvfb.sh"}
unset DISPLAY XAUTHORITY

slow=$(mktemp -d)
trap 'rm -rf "$slow"' EXIT
printf '#!/bin/sh\nsleep %s\nexec %s "$@"\n' "$late" "$(command -v openbox)" >"$slow/openbox"
chmod +x "$slow/openbox"

managed="xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
if ! PATH="$slow:$PATH" bash "$starter" bash -c "$managed"; then
  echo "the program started on a display that no window manager managed"
  exit 1
fi
echo "the window manager, ${late} s late, was waited for"
