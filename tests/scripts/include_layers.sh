#!/usr/bin/env bash
# The folder tree is the module graph: a file includes only from its own subsystem or from one
# below it, and inside playback only from its own room or a lower one. Prints every include that
# runs the other way and fails if there is one.
set -uo pipefail
cd "$(dirname "$0")/../../src"
# Subsystem folders by level; one level may include from any lower level, not from its own
# neighbours (core and platform are one library, as app and embedding are; host is its program).
level() {
  case $1 in
    core|platform) echo 1 ;; backend) echo 2 ;; appearance) echo 3 ;;
    accounts|updates) echo 4 ;; courses) echo 5 ;; password|playback) echo 6 ;;
    app|embedding|host) echo 7 ;; *) echo 0 ;;
  esac
}
room() {
  case $1 in
    playback/video/*) echo 1 ;; playback/stream/*) echo 2 ;; playback/player/*) echo 3 ;;
    playback/ui/*) echo 4 ;; playback/*) echo 5 ;; *) echo 0 ;;
  esac
}
bad=0
while IFS=: read -r file _ include; do
  target=$(sed -E 's/.*#\s*include\s+"([^"]+)".*/\1/' <<<"$include")
  [[ $target == */* ]] || continue
  from=${file%%/*} to=${target%%/*}
  lf=$(level "$from") lt=$(level "$to")
  [ "$lt" = 0 ] && continue
  if [ "$from" != "$to" ] && { [ "$lt" -gt "$lf" ] || { [ "$lt" = "$lf" ] && [ "$lf" != 1 ] && [ "$lf" != 7 ]; }; }; then
    echo "upward: src/$file includes $target"; bad=1
  elif [ "$from" = playback ] && [ "$(room "$target")" -gt "$(room "$file")" ]; then
    echo "upward in playback: src/$file includes $target"; bad=1
  fi
done < <(grep -rn --include='*.cpp' --include='*.h' -E '^\s*#\s*include\s+"' .  | sed 's#^\./##')
[ "$bad" = 0 ] && echo "no include runs upward"
exit "$bad"
