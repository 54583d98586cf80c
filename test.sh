#!/usr/bin/env bash
# Sets up and runs every test headless under the address and undefined-behaviour sanitizers.
# Arguments are passed to ctest (for example: ./test.sh -R SettingsStore, or ./test.sh -L fast
# for the unit-level tests alone, without the whole-game runs labelled slow).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$(nproc)" "$@"
