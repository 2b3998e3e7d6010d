#!/bin/sh
# Installs what is missing, builds, and starts the game in a window.
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/setup.sh" "$ROOT/build" -DKELVARA_BENCH=OFF
exec "$ROOT/build/kelvara" "$@"
