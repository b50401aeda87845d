#!/usr/bin/env bash
# Installs what is missing, builds the three programs and starts the main program. The build is
# configured as scripts/test.sh configures it: the tests reuse what is built here, and back.
# The program keeps its data in ~/.local/share/Torchivar, outside the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/configura.sh
cmake --build build -j"$(nproc)" --target Torchivar Torchivar_StampaDoc Torchivar_StampaReg
exec ./build/bin/Torchivar "$@"
