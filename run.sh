#!/usr/bin/env bash
# The main job: builds Quendar, starts the bundled device simulator and opens the demo panel
# connected in run mode, so values move at once. Without a display it runs on a virtual X
# server for a few seconds and prints the path of a screenshot of the window.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENDAR_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target quendar quendar-sim

QUENDAR=build/release/quendar
SIM=build/release/tools/sim/quendar-sim
# The demo's UDP interface listens on 127.0.0.1:15005 and answers to 127.0.0.1:15006.
"$SIM" --listen 127.0.0.1:15006 --send-to 127.0.0.1:15005 --rate 20 --quiet &
SIM_PID=$!
trap 'kill $SIM_PID 2>/dev/null || true' EXIT

if [ -n "${DISPLAY:-}" ]; then
  "$QUENDAR" examples/demo.qndr -connect
else
  SHOT="$(pwd)/build/demo-screenshot.png"
  # The server picks a free display itself and names it on -displayfd (guessing a free
  # number races with other servers); it is used once it answers a real client request.
  for attempt in 1 2 3; do
    exec {XFD}< <(exec Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp -noreset 2>/dev/null)
    XVFB_PID=$!
    NUM=""
    read -r -t 120 NUM <&"$XFD" || true
    if [ -n "$NUM" ]; then
      export DISPLAY=":$NUM"
      for _ in $(seq 1200); do
        if xdotool getdisplaygeometry >/dev/null 2>&1 || ! kill -0 "$XVFB_PID" 2>/dev/null; then break; fi
        sleep 0.1
      done
      if kill -0 "$XVFB_PID" 2>/dev/null && xdotool getdisplaygeometry >/dev/null 2>&1; then break; fi
    fi
    kill "$XVFB_PID" 2>/dev/null || true
    NUM=""
  done
  [ -n "$NUM" ] || { echo "No virtual X server could be started." >&2; exit 1; }
  "$QUENDAR" examples/demo.qndr -connect &
  APP=$!
  trap 'kill $SIM_PID $APP $XVFB_PID 2>/dev/null || true' EXIT
  # Shown once the window is up and has had a few seconds of values.
  timeout 120 xdotool search --sync --onlyvisible --name '^demo - Quendar$' >/dev/null
  sleep 5
  import -window root "$SHOT"
  kill -TERM $APP
  wait $APP || true
  echo "No display: ran the demo on a virtual X server for 5 seconds."
  echo "Screenshot: $SHOT"
fi
