#!/usr/bin/env bash
# Sets up the machine, builds, and starts the game: in a window where a display exists, otherwise headless.
# Extra arguments go to the game (see `build/ravelhorn --help`).
set -eu
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/ravelhorn "$@"
else
  echo "run: no display found, starting the headless run"
  exec ./build/ravelhorn --headless "$@"
fi
