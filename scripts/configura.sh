#!/usr/bin/env bash
# Configures the build folder "build" the one way both scripts/run.sh and scripts/test.sh use, so
# that whichever runs second reuses what the first built.
set -euo pipefail
cd "$(dirname "$0")/.."
# Ninja for a new build folder; an existing one keeps the generator it was made with.
generatore=()
[ -f build/CMakeCache.txt ] || generatore=(-G Ninja)
# Warnings are errors: the build the tests run on, and the program started from it, stay free of
# them.
cmake -S . -B build "${generatore[@]}" -DCMAKE_BUILD_TYPE=Release -DTORCHIVAR_WERROR=ON
