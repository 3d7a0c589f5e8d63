#!/bin/sh
# The desktop game in a real window under Xvfb, driven by xdotool as a player would:
#   1. Escape on the main menu, then a click on Yes: the program ends with exit code 0;
#   2. a run in play, then the focus moved to another window: the run stops under the pause
#      screen (the report's last screen is Pause and the run is unfinished);
#   3. --renderer accelerated (OpenGL, through Mesa on the CPU under Xvfb) and --renderer
#      software: each names its renderer on stderr, the bot plays into a run, and closing the
#      window ends the program with exit code 0;
#   4. on an X server without OpenGL: the default falls back to software with a warning, and
#      --renderer accelerated stops with exit code 1.
# Usage: tools/window-check.sh BINARY. Needs xvfb, xdotool and Mesa's OpenGL (the Makefile's
# package list).
set -eu
bin=$1
work=$(mktemp -d)
trap 'kill "$xvfb" "$bare" 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb :71 -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
Xvfb :72 -screen 0 1280x1024x24 -extension GLX >/dev/null 2>&1 &
bare=$!
export DISPLAY=:71
sleep 1
failures=0

# A save that has answered the date-of-birth form as an adult: later starts go to the menu.
form=UI/Privacy/Portrait/Card
mkdir "$work/base"
"$bin" --headless --save-dir "$work/base" --frames 330 --click "$form/Month@270" \
    --click "UI/Dropdown List/Item 5@280" --click "$form/Day@290" --type 15@295 \
    --click "$form/Year@300" --type 1990@305 --click "$form/Submit@320" >/dev/null
if ! grep -q '"AgeRangeType": 3' "$work/base/GameData.dat"; then
    echo "FAILED: the date-of-birth form was not answered" >&2
    exit 1
fi

# 1. Exit: the Yes button of the question sits at (369, 597) of a 540x960 window.
cp -r "$work/base" "$work/exit"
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
cp -r "$work/base" "$work/focus"
mkdir "$work/other"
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

# 3. Renderers: SIGTERM reaches the game as the window's close button does (SDL_QUIT).
for renderer in accelerated software; do
    case $renderer in
    accelerated) expected="display: opengl renderer (accelerated" ;;
    software) expected="display: software renderer (not accelerated" ;;
    esac
    cp -r "$work/base" "$work/$renderer"
    "$bin" --save-dir "$work/$renderer" --window 540x960 --renderer "$renderer" --bot --report \
        >"$work/$renderer.json" 2>"$work/$renderer.err" &
    game=$!
    sleep 10
    kill -TERM "$game"
    code=0
    wait "$game" || code=$?
    if [ "$code" -eq 0 ] && grep -qF "$expected" "$work/$renderer.err" && python3 -c "
import json, sys
r = json.load(open('$work/$renderer.json'))
print('$renderer:', r['renderer'], 'frames', r['frames'], 'screens', r['screens'], 'drawMs', r['drawMs'])
sys.exit(0 if r['renderer']['accelerated'] == ('$renderer' == 'accelerated')
         and 'Game' in r['screens'] and r['drawCalls']['sprites'] > 0 else 1)"; then
        grep "^display:" "$work/$renderer.err"
    else
        echo "FAILED $renderer: exit code $code; stderr:" >&2
        cat "$work/$renderer.err" >&2
        failures=$((failures + 1))
    fi
done

# 4. No OpenGL on the X server: accelerated if possible falls back, accelerated alone stops.
code=0
DISPLAY=:72 "$bin" --save-dir "$work/base" --window 540x960 --frames 60 2>"$work/bare.err" || code=$?
if [ "$code" -eq 0 ] && grep -q "^display: no accelerated renderer (.*); falling back to the software renderer$" \
    "$work/bare.err" && grep -qF "display: software renderer (not accelerated" "$work/bare.err"; then
    grep "^display:" "$work/bare.err"
else
    echo "FAILED fallback: exit code $code; stderr:" >&2
    cat "$work/bare.err" >&2
    failures=$((failures + 1))
fi
code=0
DISPLAY=:72 "$bin" --save-dir "$work/base" --window 540x960 --frames 60 --renderer accelerated \
    2>"$work/required.err" || code=$?
if [ "$code" -eq 1 ] && grep -q "^cannot open the display: no accelerated renderer: " "$work/required.err"; then
    grep "^cannot open" "$work/required.err"
else
    echo "FAILED required: exit code $code; stderr:" >&2
    cat "$work/required.err" >&2
    failures=$((failures + 1))
fi
exit "$failures"
