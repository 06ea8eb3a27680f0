#!/usr/bin/env bash
# Frame time of the desktop window under Xvfb with software rendering while 500 balls
# move over the 143 bricks and their labels: first plain sprites, then the game's own board
# (its brick and ball templates with their views) under the heads-up panel in its volley
# look, then the main menu with its stage list scrolling. Prints the median and 95th
# percentile of each.
#   bench/window/frame_time.sh [build-dir] [frames]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build/default}"
frames="${2:-700}"
cmake --build "$build" --target window_frame_time board_frame_time menu_frame_time content -j 8 >/dev/null
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed" >&2
  exit 77
fi
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp")
"${xvfb[@]}" "$build/bench/window/window_frame_time" "$frames" "$root/content/sprites/styles.json"
"${xvfb[@]}" "$build/bench/window/board_frame_time" "$frames" "$root/content/sprites/styles.json" "$build/assets"
"${xvfb[@]}" "$build/bench/window/menu_frame_time" "$frames" "$build/assets"
