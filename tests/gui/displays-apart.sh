#!/usr/bin/env bash
# Programs started at the same moment on displays of their own, each through
# the script that starts the shop's day and its second workstation, never get
# one display: while all of them run, each display answers its own program
# and no two are the same.
#   displays-apart.sh [how many] [starter]
set -euo pipefail
count=${1:-16}
starter=${2:-"$(dirname "$(realpath "$0")")/shopday/under-xvfb.sh"}
source "$(dirname "$(realpath "$0")")/display.sh"
unset DISPLAY XAUTHORITY

work=$(mktemp -d)
pids=()
stop() {
  touch "$work/go"
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap stop EXIT

# Each program says which display it got once that display answers it, then
# runs until all have said so.
program='xdpyinfo >/dev/null && echo "$DISPLAY" >"$1/$2.display"
         until [ -e "$1/go" ]; do sleep 0.1; done'
for i in $(seq 1 "$count"); do
  (
    status=0
    bash "$starter" bash -c "$program" _ "$work" "$i" >"$work/$i.log" 2>&1 || status=$?
    echo "$status" >"$work/$i.status"
  ) &
  pids+=($!)
done

deadline=$((SECONDS + vitralo_ready_limit))
for i in $(seq 1 "$count"); do
  until [ -e "$work/$i.display" ] || [ -e "$work/$i.status" ]; do
    ((SECONDS < deadline)) || break 2
    sleep 0.1
  done
done
displays=$(cat "$work"/*.display 2>/dev/null | sort || true)
touch "$work/go"
for pid in "${pids[@]}"; do wait "$pid" || true; done

failed=0
for i in $(seq 1 "$count"); do
  if [ ! -e "$work/$i.display" ] || [ "$(cat "$work/$i.status" 2>/dev/null)" != 0 ]; then
    echo "program $i had no display that answered it:"
    cat "$work/$i.log"
    failed=1
  fi
done
shared=$(uniq -d <<<"$displays")
if [ -n "$shared" ]; then
  echo "displays given to two programs at once: $(tr '\n' ' ' <<<"$shared")"
  failed=1
fi
echo "displays: $(tr '\n' ' ' <<<"$displays")"
exit $failed
