#!/usr/bin/env bash
# Runs a command with DISPLAY set to a real X server of its own (Xvfb, 720x1280), stopped after it.
# Usage: WithXvfb.sh WORK_DIR COMMAND [ARGS...]. Exit 77 (skipped) without Xvfb.
set -u
work=$1
shift
if ! command -v Xvfb >/dev/null; then
  echo "skipped: needs Xvfb (scripts/setup installs it)"
  exit 77
fi
mkdir -p "$work"
rm -f "$work/display"
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
unset SDL_VIDEODRIVER
"$@"
