#!/usr/bin/env bash
# The game's window destroyed under it, as a window manager's kill or `xdotool windowclose` does,
# under a real X server (run through WithXvfb.sh): the game ends as a quit, with exit code 0 and its
# settings saved (the quit's save writes the upgrade steps' table, which a fresh install has nowhere
# else). Usage: RunWindowClose.sh TIDEBREAK WORK_DIR. Exit 77 (skipped) without xdotool.
set -u
exe=$1
work=$2
if ! command -v xdotool >/dev/null; then
  echo "skipped: needs xdotool (scripts/setup installs it)"
  exit 77
fi
rm -rf "$work/data"
game=
trap '[ -n "$game" ] && kill "$game" 2>/dev/null' EXIT

SDL_AUDIODRIVER=dummy "$exe" --data-dir "$work/data" >"$work/game.log" 2>&1 &
game=$!
window=
for _ in $(seq 600); do
  window=$(xdotool search --name '^Tidebreak$' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no game window"; cat "$work/game.log"; exit 1; }
sleep 3  # frames drawn into the window
xdotool windowclose "$window"

for _ in $(seq 300); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then
  echo "still running 30 s after its window was destroyed"
  exit 1
fi
wait "$game"
status=$?
game=
if [ "$status" -ne 0 ]; then
  echo "exit code $status after the window was destroyed:"
  tail -20 "$work/game.log"
  exit 1
fi
settings=$("$exe" --data-dir "$work/data" --print-settings 2>/dev/null | tail -1)
case "$settings" in
  *'"DB_System.Int32_List"'*) echo "quit and saved: $settings" ;;
  *) echo "not saved at the quit: $settings"; exit 1 ;;
esac
