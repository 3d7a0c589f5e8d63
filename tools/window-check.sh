#!/bin/sh
# The desktop game in a real window under Xvfb, driven by xdotool as a player would:
#   1. Escape on the main menu, then a click on Yes: the program ends with exit code 0;
#   2. a run in play, then the focus moved to another window: the run stops under the pause
#      screen (the report's last screen is Pause and the run is unfinished).
# Usage: tools/window-check.sh BINARY. Needs xvfb and xdotool (the Makefile's package list).
set -eu
bin=$1
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb :71 -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=:71
sleep 1
failures=0

# 1. Exit: the Yes button of the question sits at (369, 597) of a 540x960 window.
mkdir "$work/exit"
"$bin" --save-dir "$work/exit" --window 540x960 --frames 3000 --report >"$work/exit.json" 2>/dev/null &
game=$!
sleep 8
win=$(xdotool search --sync --name Deepshot | head -1)
xdotool windowfocus --sync "$win" key --window "$win" Escape
sleep 1.5
xdotool mousemove --window "$win" 369 597 click 1
code=0
wait "$game" || code=$?
frames=$(python3 -c "import json; print(json.load(open('$work/exit.json'))['frames'])")
if [ "$code" -eq 0 ] && [ "$frames" -lt 3000 ]; then
    echo "exit: Yes quit after $frames frames with exit code 0"
else
    echo "FAILED exit: code $code after $frames frames" >&2
    failures=$((failures + 1))
fi

# 2. Focus: a save with the tutorial off, so the first run goes straight to play.
mkdir "$work/focus" "$work/other"
"$bin" --headless --save-dir "$work/focus" --frames 460 \
    --click UI/MainMenu/Panel/Buttons/Options@300 \
    --click UI/Options/Panel/Card/Tutorial/Toggle@370 \
    --click UI/Options/Panel/Card/Header/Back@400 >/dev/null
"$bin" --save-dir "$work/focus" --window 540x960 --frames 1500 --report \
    --click UI/MainMenu/Panel/Play@360 --click Player@560 >"$work/focus.json" 2>/dev/null &
game=$!
sleep 2
first=$(xdotool search --sync --name Deepshot | head -1)
xdotool windowfocus --sync "$first"
sleep 11
"$bin" --save-dir "$work/other" --window 300x400 --frames 400 >/dev/null 2>&1 &
sleep 2
other=$(xdotool search --name Deepshot | grep -v "^$first\$" | head -1)
xdotool windowfocus --sync "$other"
wait "$game"
if python3 -c "
import json, sys
r = json.load(open('$work/focus.json'))
print('focus: screens', r['screens'], 'runs', r['runs'])
sys.exit(0 if r['screens'][-1] == 'Pause' and r['runs'][-1]['end'] == 'unfinished' else 1)"; then
    :
else
    echo "FAILED focus: the run was not paused" >&2
    failures=$((failures + 1))
fi
exit "$failures"
