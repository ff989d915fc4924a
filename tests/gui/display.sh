# Sourced by the scripts that run programs on a virtual display: an X server
# on a display of its own, and a window manager on it, each waited for until
# it is ready; a step that is not ready within the limit fails, loudly.
#   vitralo_start_display; vitralo_start_window_manager
#   ... ; vitralo_stop_window_manager; vitralo_stop_display

# How long a step may take on a loaded machine before it fails, in seconds.
vitralo_ready_limit=${VITRALO_READY_LIMIT:-120}

# Runs the check until it succeeds. Fails, naming `what` and showing the log,
# when the process that should make it succeed ended or the limit passed.
#   vitralo_wait_until <what> <process id> <log> <check...>
vitralo_wait_until() {
  local what=$1 process=$2 log=$3
  shift 3
  local deadline=$((SECONDS + vitralo_ready_limit))
  until "$@" >/dev/null 2>&1; do
    if ! kill -0 "$process" 2>/dev/null || ((SECONDS >= deadline)); then
      echo "not within ${vitralo_ready_limit} s: $what" >&2
      cat "$log" >&2
      return 1
    fi
    sleep 0.1
  done
}

# The server picks the display itself: it takes the first whose lock file it
# can create and tells which through -displayfd, so two started at the same
# moment never get one display. Exports DISPLAY and XAUTHORITY (a cookie of
# its own) and sets `display_server` to its process id.
vitralo_start_display() {
  command -v Xvfb >/dev/null || { echo "missing Xvfb (scripts/install-deps.sh)" >&2; return 1; }
  command -v xdpyinfo >/dev/null || { echo "missing xdpyinfo (scripts/install-deps.sh)" >&2; return 1; }
  display_folder=$(mktemp -d "${TMPDIR:-/tmp}/vitralo-display.XXXXXX")
  local cookie
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  # The server takes every cookie of its file, whatever display it names.
  touch "$display_folder/auth"
  xauth -q -f "$display_folder/auth" add :0 . "$cookie"
  mkfifo "$display_folder/number"
  # No reset when the last client leaves: the first to connect is the check
  # below, and a client coming during a reset would find no server.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -auth "$display_folder/auth" \
    3>"$display_folder/number" >"$display_folder/log" 2>&1 &
  display_server=$!
  # The number comes once the server listens; none if it ended first.
  local number=""
  read -r -t "$vitralo_ready_limit" number <"$display_folder/number" || true
  if [ -z "$number" ]; then
    echo "the X server took no display within ${vitralo_ready_limit} s:" >&2
    cat "$display_folder/log" >&2
    return 1
  fi
  export DISPLAY=":$number" XAUTHORITY="$display_folder/auth"
  xauth -q add "$DISPLAY" . "$cookie"
  vitralo_wait_until "the X server on $DISPLAY answers" "$display_server" "$display_folder/log" xdpyinfo
}

vitralo_stop_display() {
  if [ -n "${display_server:-}" ]; then
    kill "$display_server" 2>/dev/null || true
    wait "$display_server" 2>/dev/null || true
  fi
  if [ -n "${display_folder:-}" ]; then rm -rf "$display_folder"; fi
  display_server="" display_folder=""
}

vitralo_has_window_manager() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Starts openbox, so that windows get title bars and focus as on a desktop,
# and waits until it manages the screen. Sets `wm` to its process id.
vitralo_start_window_manager() {
  command -v openbox >/dev/null || { echo "missing openbox (scripts/install-deps.sh)" >&2; return 1; }
  local log=/dev/null
  if [ -n "${display_folder:-}" ]; then log="$display_folder/openbox.log"; fi
  openbox --sm-disable >"$log" 2>&1 &
  wm=$!
  vitralo_wait_until "openbox manages $DISPLAY" "$wm" "$log" vitralo_has_window_manager
}

vitralo_stop_window_manager() {
  if [ -n "${wm:-}" ]; then
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
  fi
  wm=""
}
