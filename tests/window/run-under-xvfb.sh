#!/usr/bin/env bash
# Runs a window test program on a virtual X server; 77 (skipped) when there is none.
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed; skipping the window tests"
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
