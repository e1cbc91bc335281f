#!/usr/bin/env bash
# scripts/test-windows without a working Wine: by hand it skips, under scripts/test (--required)
# it fails. Staged with a Wine program that is missing, and one that never finishes starting.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '#!/bin/sh\nexec sleep 30\n' >"$work/slow-wine"
chmod +x "$work/slow-wine"

failures=0
# expect <name> <exit code> <first word of the last line> -- <environment...> -- <arguments...>
expect() {
  local name="$1" code="$2" word="$3"
  shift 4
  local env=()
  while [ "$1" != "--" ]; do env+=("$1"); shift; done
  shift
  local out got
  out="$(env "${env[@]}" "$root/scripts/test-windows" "$@" 2>&1)"
  got=$?
  if [ "$got" -eq "$code" ] && [ "$(printf '%s\n' "$out" | tail -1 | cut -d: -f1)" = "$word" ]; then
    echo "ok   $name"
  else
    echo "FAIL $name (exit $got)"
    printf '%s\n' "$out" | sed 's/^/     | /'
    failures=$((failures + 1))
  fi
}

expect "no Wine, by hand: skipped" 0 SKIPPED -- ZXR_WINE="$work/no-wine" --
expect "no Wine, required: failed" 1 FAILED -- ZXR_WINE="$work/no-wine" -- --required
expect "Wine too slow, by hand: skipped" 0 SKIPPED -- ZXR_WINE="$work/slow-wine" ZXR_WINE_START_LIMIT=1 --
expect "Wine too slow, required: failed" 1 FAILED -- ZXR_WINE="$work/slow-wine" ZXR_WINE_START_LIMIT=1 -- --required
[ "$failures" -eq 0 ]
