#!/usr/bin/env bash
# The folder tree is the module graph: a file includes only from its own subsystem or from one
# below it, and inside playback only from its own room or a lower one. Prints every include that
# runs the other way and fails if there is one.
set -uo pipefail
cd "$(dirname "$0")/../../src"
grep -rn --include='*.cpp' --include='*.h' -E '^\s*#\s*include\s+"[^"]+/' . | awk '
  # Subsystem folders by level; a level may include from any lower one, not from its own
  # neighbours (core and platform are one library, as app and embedding are; host is its program).
  function level(d) {
    if (d == "core" || d == "platform") return 1; if (d == "backend") return 2
    if (d == "appearance") return 3; if (d == "accounts" || d == "updates") return 4
    if (d == "courses") return 5; if (d == "password" || d == "playback") return 6
    if (d == "app" || d == "embedding" || d == "host") return 7; return 0
  }
  function room(p) {
    if (p ~ /^playback\/video\//) return 1; if (p ~ /^playback\/stream\//) return 2
    if (p ~ /^playback\/player\//) return 3; if (p ~ /^playback\/ui\//) return 4
    if (p ~ /^playback\//) return 5; return 0
  }
  {
    file = $0; sub(/^\.\//, "", file); sub(/:.*/, "", file)
    target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    from = file; sub(/\/.*/, "", from); to = target; sub(/\/.*/, "", to)
    lf = level(from); lt = level(to)
    if (lt == 0) next
    if (from != to && (lt > lf || (lt == lf && lf != 1 && lf != 7))) {
      print "upward: src/" file " includes " target; bad = 1
    } else if (from == "playback" && room(target) > room(file)) {
      print "upward in playback: src/" file " includes " target; bad = 1
    }
  }
  END { if (!bad) print "no include runs upward"; exit bad }'
