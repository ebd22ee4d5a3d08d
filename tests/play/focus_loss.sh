#!/usr/bin/env bash
# Losing the focus to another window pauses a level in play, under a window manager as a desktop
# player has it: the game in a real X window (Xvfb with openbox, on a display number of its own),
# another window activated with xdotool. Both ways: the focus goes while the level plays, and it
# goes during the get-ready banner, so that the level would start playing unseen.
# Usage: focus_loss.sh GAME_BINARY. Exit 77 (skipped) when Xvfb, openbox or xdotool is missing.
set -euo pipefail
game=$1
for tool in Xvfb openbox xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/setup installs xvfb, openbox and xdotool)"
    exit 77
  fi
done

work=$(mktemp -d)
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to the pipe when it takes connections.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
openbox >"$work/wm.log" 2>&1 &
pids+=($!)
sleep 1

# Waits up to $2 seconds for a line holding $1 in the log file $3.
wait_for_line() {
  local _
  for _ in $(seq $(($2 * 10))); do grep -qs "$1" "$3" && return 0; sleep 0.1; done
  return 1
}

# Starts the game with these arguments, logging to $1, and waits for its first scene; sets $window
# to its window. A window seen while the game starts may go again: only one that stays counts.
start_game() {
  local log=$1 pid _
  shift
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data-$(basename "$log")" "$@" >"$log" 2>&1 &
  pid=$!
  pids+=("$pid")
  window=
  wait_for_line "Scene loaded" 30 "$log" || return 1
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && xdotool getwindowname "$window" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Gives a window the focus, as a click on it in the task bar would.
activate() {
  local _
  for _ in $(seq 20); do
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}

# The other window: the game's home screen.
start_game "$work/other.log" --scene HOME || { echo "FAIL: the other window did not open"; cat "$work/other.log"; exit 1; }
other=$window

failures=0
check() {  # NAME SECONDS_IN_PLAY_BEFORE_THE_FOCUS_GOES
  local log="$work/$1.log"
  if ! start_game "$log" --scene GAME --level 1 || ! activate "$window"; then
    echo "FAIL $1: the level's window did not open"
    cat "$log"
    failures=$((failures + 1))
    return
  fi
  sleep "$2"
  activate "$other" || { echo "FAIL $1: the other window cannot take the focus"; failures=$((failures + 1)); return; }
  if wait_for_line "the level pauses" 15 "$log"; then
    echo "ok $1"
  else
    echo "FAIL $1: the level went on playing while another window had the focus"
    failures=$((failures + 1))
  fi
}
check focus-lost-in-play 5
check focus-lost-while-getting-ready 0
[ "$failures" -eq 0 ]
