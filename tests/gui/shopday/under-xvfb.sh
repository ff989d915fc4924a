#!/usr/bin/env bash
# Runs a program on a display with a window manager, so that its windows get
# title bars and focus as on a user's desktop: on the current display when
# DISPLAY is set, else on a new virtual X server.
#   under-xvfb.sh <program> [arguments...]
set -euo pipefail

if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "missing xvfb-run (scripts/install-deps.sh)"; exit 1; }
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

runtime=$(mktemp -d)
export XDG_RUNTIME_DIR="$runtime"
chmod 700 "$runtime"
wm=""
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  command -v openbox >/dev/null || { echo "missing openbox (scripts/install-deps.sh)"; exit 1; }
  source "$(dirname "$(realpath "$0")")/../window-manager.sh"
  vitralo_start_window_manager
fi
stop() {
  if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true; fi
  rm -rf "$runtime"
}
trap stop EXIT

export QT_QPA_PLATFORM=xcb VITRALO_ON_DISPLAY=1
status=0
"$@" || status=$?
exit $status
