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
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    "$1" examples/demo.qndr -connect &
    APP=$!
    sleep 5
    import -window root "$2"
    kill -TERM $APP
    wait $APP || true
  ' _ "$QUENDAR" "$SHOT"
  echo "No display: ran the demo on a virtual X server for 5 seconds."
  echo "Screenshot: $SHOT"
fi
