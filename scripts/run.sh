#!/usr/bin/env bash
# Installs what is missing, builds Vitralo and starts it on its embedded SQLite database.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVITRALO_TESTS=OFF -DVITRALO_BENCH=OFF >/dev/null
cmake --build "$build" --target vitralo ambrelo lentrix
exec "$build/bin/vitralo"
