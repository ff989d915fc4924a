#!/usr/bin/env bash
# Takes the pictures of the guide and the help afresh. Every test runs with
# its screenshot folder pointed at a temporary folder (the tests themselves
# write only under the build tree); when all pass, each picture that docs/
# already shows is replaced by the one just taken. Extra arguments go to
# ctest, as with scripts/test.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT

VITRALO_SCREENS_DIR="$shots" bash "$root/scripts/test.sh" "$@"

missing=0
for picture in "$root"/docs/screens/*.png "$root"/docs/*.png; do
  name=$(basename "$picture")
  taken=$(find "$shots" -name "$name" -print -quit)
  if [ -n "$taken" ]; then
    cp "$taken" "$picture"
  else
    echo "not taken by any test: docs/${picture#"$root"/docs/}"
    missing=1
  fi
done
exit $missing
