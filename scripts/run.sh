#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts the main program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target Torchivar Torchivar_StampaDoc Torchivar_StampaReg
exec ./build/bin/Torchivar "$@"
