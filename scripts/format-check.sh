#!/bin/sh
# Fails when a C or C++ file of src, tests, bench or tools differs from the repository's
# .clang-format, and names each one; `clang-format -i FILE` mends it.
# Usage: scripts/format-check.sh [CLANG_FORMAT]
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
CF="${1:-clang-format}"
command -v "$CF" >/dev/null || { echo "format check: $CF not found (apt-get install clang-format)"; exit 1; }
cd "$ROOT"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    FILES="$(git ls-files --cached --others --exclude-standard src tests bench tools | grep -E '\.(c|cc|cpp|h|hpp)$')"
else
    FILES="$(find src tests bench tools -type f | grep -E '\.(c|cc|cpp|h|hpp)$' | sort)"
fi
BAD=""
for f in $FILES; do
    "$CF" --dry-run -Werror "$f" >/dev/null 2>&1 || BAD="$BAD $f"
done
if [ -n "$BAD" ]; then
    echo "format check: these files differ from .clang-format:"
    for f in $BAD; do echo "  $f"; done
    exit 1
fi
echo "format check: $(echo "$FILES" | wc -l) files formatted."
