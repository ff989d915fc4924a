# Sourced by the scripts that run programs on a virtual display: starts
# openbox, so that windows get title bars and focus as on a desktop, and
# waits until it manages the screen. Sets `wm` to its process id.
vitralo_start_window_manager() {
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
}
