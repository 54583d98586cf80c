#!/usr/bin/env bash
# Sets up and starts the game: installs missing packages, builds the release preset, runs it.
# Every argument is passed to the game (see README.md for the flags).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/colorbook "$@"
