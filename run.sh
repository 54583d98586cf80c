#!/usr/bin/env bash
# Sets up and starts the game: installs missing packages, builds the game alone in the release
# preset (the tests and benchmarks build in ./test.sh), runs it.
# Every argument is passed to the game (see README.md for the flags).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
cmake --preset release >/dev/null
cmake --build --preset release --target colorbook
exec build/release/colorbook "$@"
