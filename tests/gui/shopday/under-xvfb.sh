#!/usr/bin/env bash
# Runs a program on a display with a window manager, so that its windows get
# title bars and focus as on a user's desktop: on the current display when
# DISPLAY is set, else on a new virtual X server of its own.
#   under-xvfb.sh <program> [arguments...]
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../display.sh"

runtime=$(mktemp -d)
wm=""
stop() {
  vitralo_stop_window_manager
  vitralo_stop_display
  rm -rf "$runtime"
}
trap stop EXIT

if [ -z "${DISPLAY:-}" ]; then
  vitralo_start_display
fi
export XDG_RUNTIME_DIR="$runtime"
chmod 700 "$runtime"
if ! vitralo_has_window_manager; then
  vitralo_start_window_manager
fi

export QT_QPA_PLATFORM=xcb VITRALO_ON_DISPLAY=1
status=0
"$@" || status=$?
exit $status
