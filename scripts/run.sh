#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts the main program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# Ninja for a new build folder; an existing one keeps the generator it was made with.
generatore=()
[ -f build/CMakeCache.txt ] || generatore=(-G Ninja)
cmake -S . -B build "${generatore[@]}" -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target Torchivar Torchivar_StampaDoc Torchivar_StampaReg
exec ./build/bin/Torchivar "$@"
