#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite, in the build folder
# scripts/run.sh uses, configured the same way.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc)
./scripts/configura.sh
cmake --build build -j"$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build -j"$jobs" --output-on-failure
