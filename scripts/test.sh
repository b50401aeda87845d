#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc)
# Ninja for a new build folder; an existing one keeps the generator it was made with.
generatore=()
[ -f build/CMakeCache.txt ] || generatore=(-G Ninja)
# Warnings are errors here: the build the tests run on stays free of them.
cmake -S . -B build "${generatore[@]}" -DCMAKE_BUILD_TYPE=Release -DTORCHIVAR_WERROR=ON
cmake --build build -j"$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build -j"$jobs" --output-on-failure
