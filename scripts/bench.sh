#!/usr/bin/env bash
# Builds every benchmark and runs each on the synthetic season (50,000 lots unless a number is
# given), keeping the seasons it makes in one folder so that later runs reuse them. Prints one
# line per checked step (target, ratio, median, OK or FALLITO) and exits non-zero when any step
# misses its target or a benchmark stops on an error.
#
# Usage: scripts/bench.sh [lots] [folder of the kept seasons]
set -uo pipefail
cd "$(dirname "$0")/.."
lotti=${1:-50000}
cartella=${2:-${TMPDIR:-/tmp}/torchivar_bench}
mkdir -p "$cartella"

./scripts/configura.sh >/dev/null || exit 2
mapfile -t programmi < <(grep -ho 'add_executable(bench_[a-z_]*' bench/*/CMakeLists.txt |
                         sed 's/add_executable(//' | sort)
cmake --build build -j"$(nproc)" --target "${programmi[@]}" || exit 2

# Every benchmark takes the lots first and the seasons' folder second; the two that make
# seasons of their own shape take only what they need.
argomenti() {
    case "$1" in
    bench_upgrade) echo "$cartella/upgrade" ;;
    bench_stagione) echo "$lotti $cartella/generatore" ;;
    bench_stampe) echo "$((lotti * 2)) $cartella" ;;
    *) echo "$lotti $cartella" ;;
    esac
}

risultati=$(mktemp)
falliti=()
for p in "${programmi[@]}"; do
    echo "== $p"
    # shellcheck disable=SC2046
    ./build/bin/"$p" $(argomenti "$p") | tee -a "$risultati"
    codice=${PIPESTATUS[0]}
    [ "$codice" -eq 0 ] || falliti+=("$p (uscita $codice)")
done

echo
echo "Riepilogo ($lotti lotti):"
grep '^RISULTATO' "$risultati" | sed 's/^RISULTATO | //'
rm -f "$risultati"
if [ "${#falliti[@]}" -gt 0 ]; then
    echo
    echo "Benchmark con obiettivi mancati o errori:"
    printf '  %s\n' "${falliti[@]}"
    exit 1
fi
echo "Ogni obiettivo raggiunto."
