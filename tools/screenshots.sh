#!/usr/bin/env bash
# Takes a screenshot of every screen at the phone and tablet sizes the layouts are made for:
# menus and dialogs by tapping through them, run screens with the autoplay bot, special states
# from prepared save files. Each shot is checked against the screen the report says is active.
#
#   tools/screenshots.sh BINARY OUTDIR
#
# Writes OUTDIR/<screen>-<W>x<H>.png; exits non-zero when any shot fails.
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 BINARY OUTDIR" >&2
    exit 2
fi
binary=$(realpath "$1")
out=$(realpath -m "$2")
data=$(realpath "$(dirname "$0")/../data")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# Phones from 9:16 to 9:19.5 and a 3:4 tablet; MENU_SIZES and RUN_SIZES override the lists.
menuSizes=${MENU_SIZES-540x960 1080x2340 768x1024}
runSizes=${RUN_SIZES-540x960 1080x2340 768x1024}
adSizes=${AD_SIZES-540x960 1080x2340}
seed=1
failures=0

# The frame at which the first main menu has settled after the splash.
menu=300

# run SAVEDIR SIZE FRAMES ARGS... : runs the game headless and prints its report. Offline
# unless ONLINE=1 (the continue offer needs a network interface; no address is set up, so
# nothing is sent). DATA names another data folder.
run() {
    local save=$1 size=$2 frames=$3
    shift 3
    local net=(--offline)
    [ "${ONLINE:-0}" = 1 ] && net=()
    (cd "$work" && "$binary" --headless "${net[@]}" --seed "$seed" --data "${DATA:-$data}" \
        --save-dir "$save" --window "$size" --frames "$frames" --report "$@" 2>>"$work/stderr")
}

# report KEY : reads one value out of the report on stdin ("screen": the active screen, or
# AgeGate while the date-of-birth form is up; "title": the last game over's title).
report() {
    python3 -c '
import json, sys
r = json.load(sys.stdin)
key = sys.argv[1]
if key == "screen":
    print("AgeGate" if r.get("ageGate", {}).get("form") else (r["screens"] or [""])[-1])
elif key == "title":
    print(r.get("gameOver", {}).get("title", "").replace("\n", " "))
else:
    print(r[key])' "$1"
}

# save NAME [KEY=JSON ...] [hack] : a save folder with a record made by the game and then
# changed; the digest is written again, or broken on purpose with "hack".
save() {
    local name=$1
    shift
    local dir="$work/save-$name-$RANDOM$RANDOM"
    mkdir -p "$dir"
    cp "$work/base/GameData.dat" "$dir/" || return 1
    python3 - "$dir/GameData.dat" "$@" <<'EOF' || return 1
import hashlib, json, sys
path = sys.argv[1]
record = json.load(open(path))
hack = False
for change in sys.argv[2:]:
    if change == "hack":
        hack = True
        continue
    key, value = change.split("=", 1)
    record[key] = json.loads(value)
record["HashOfContents"] = ""
text = json.dumps(record, indent=4)
covered = text[: text.rfind("HashOfContents") + len("HashOfContents")]
record["HashOfContents"] = "0" * 64 if hack else hashlib.sha256(covered.encode()).hexdigest()
open(path, "w").write(json.dumps(record, indent=4) + "\n")
EOF
    echo "$dir"
}

# shot NAME SIZE FRAME SCREEN SAVEDIR ARGS... : a screenshot after FRAME frames, which must
# show SCREEN as the active one.
shot() {
    local name=$1 size=$2 frame=$3 screen=$4 save=$5
    shift 5
    local file="$out/$name-$size.png" log="$work/report-$name-$size" active
    rm -f "$file"
    if ! run "$save" "$size" "$frame" --screenshot "$file" --at-frame "$frame" "$@" >"$log"; then
        echo "FAILED $name-$size: the game exited with an error" >&2
        failures=$((failures + 1))
        return 1
    fi
    active=$(report screen <"$log")
    if [ ! -s "$file" ] || [ "$active" != "$screen" ]; then
        echo "FAILED $name-$size: expected $screen, the game showed '${active:-nothing}'" >&2
        failures=$((failures + 1))
        return 1
    fi
    # TITLE: a word the game-over title must hold (which end the run came to).
    if [ -n "${TITLE:-}" ] && [[ "$(report title <"$log")" != *"$TITLE"* ]]; then
        echo "FAILED $name-$size: the game-over title is not the '$TITLE' one" >&2
        failures=$((failures + 1))
        return 1
    fi
    echo "$name-$size.png"
}

# copy SAVEDIR : a fresh copy of a save folder, so that every run starts from the same record.
copy() {
    local dir="$work/copy-$RANDOM$RANDOM$RANDOM"
    cp -r "$1" "$dir" && echo "$dir"
}

# runEnd SAVEDIR SIZE ARGS... : the frame at which the first run ended.
runEnd() {
    local save=$1 size=$2
    shift 2
    run "$(copy "$save")" "$size" 20000 --runs 1 "$@" | report frames
}

# seen SCREEN SAVEDIR SIZE FRAMES ARGS... : "yes" when SCREEN has been shown after FRAMES.
seen() {
    local screen=$1 save=$2 size=$3 frames=$4
    shift 4
    run "$(copy "$save")" "$size" "$frames" "$@" | python3 -c '
import json, sys
print("yes" if sys.argv[1] in json.load(sys.stdin)["screens"] else "no")' "$screen"
}

# firstFrame SCREEN LO HI SAVEDIR SIZE ARGS... : the first frame count in (LO, HI] after which
# SCREEN has been shown, to within 3 frames, or nothing when it has not by HI. Runs are
# deterministic, so a search by rounds of parallel probes finds it.
firstFrame() {
    local screen=$1 lo=$2 hi=$3 save=$4 size=$5
    shift 5
    local step f found
    [ "$(seen "$screen" "$save" "$size" "$hi" "$@")" = yes ] || return 0
    while [ $((hi - lo)) -gt 3 ]; do
        step=$(((hi - lo + 7) / 8))
        for f in $(seq $((lo + step)) "$step" $((hi - 1))); do
            seen "$screen" "$save" "$size" "$f" "$@" >"$work/probe-$f" &
        done
        wait
        found=$hi
        for f in $(seq $((lo + step)) "$step" $((hi - 1))); do
            if [ "$(cat "$work/probe-$f")" = yes ]; then
                found=$f
                break
            fi
            lo=$f
        done
        hi=$found
        rm -f "$work"/probe-*
    done
    echo "$hi"
}

# endShot NAME SIZE SCREEN SAVEDIR ARGS... : a screenshot of SCREEN shortly after the bot's
# run brought it up, before the bot taps on.
endShot() {
    local name=$1 size=$2 screen=$3 save=$4
    shift 4
    local end first
    end=$(runEnd "$save" "$size" "$@")
    first=$(firstFrame "$screen" "$menu" $((end + 240)) "$save" "$size" "$@")
    if [ -z "$first" ]; then
        echo "FAILED $name-$size: $screen never showed" >&2
        failures=$((failures + 1))
        return 1
    fi
    # The panel settles in 0.16 s; the bot waits 24 frames before it taps.
    shot "$name" "$size" $((first + 14)) "$screen" "$(copy "$save")" "$@"
}

# answer : sets answerArgs to the taps and typing of an adult player answering the
# date-of-birth form a first start shows (frame 252 at the latest); FILLED=1 stops before
# submitting, ERROR=1 enters a date still to come (31 December of this year) instead.
answer() {
    local form=UI/Privacy/Portrait/Card month=5 day=15 year=1990
    [ "${ERROR:-0}" = 1 ] && month=11 day=31 year=2999
    answerArgs=(--click "$form/Month@270" --click "UI/Dropdown List/Item $month@280"
        --click "$form/Day@290" --type "$day@295" --click "$form/Year@300" --type "$year@305"
        --click "$form/Prompt@310")
    [ "${FILLED:-0}" = 1 ] || [ "${ERROR:-0}" = 1 ] || answerArgs+=(--click "$form/Submit@320")
}

# The base record has answered the form as an adult: later starts go straight to the menu.
mkdir -p "$work/base"
answer
run "$work/base" 540x960 $((menu + 100)) "${answerArgs[@]}" >/dev/null
if ! grep -q '"AgeRangeType": 3' "$work/base/GameData.dat" 2>/dev/null; then
    echo "FAILED: the date-of-birth form was not answered" >&2
    exit 1
fi
if [ ! -s "$work/base/GameData.dat" ]; then
    echo "FAILED: the game wrote no save file" >&2
    cat "$work/stderr" >&2
    exit 1
fi

options=UI/MainMenu/Panel/Buttons/Options
missions=UI/MainMenu/Panel/Buttons/Missions
missionRow2=UI/Mission/Panel/Card/List/Content/Mission2
zeros=$(printf ',0%.0s' $(seq 46))
board=(CurrentMissionType=2 "MissionCounterArray=[50,75,40,0$zeros]"
    "MissionClaimedCounterArray=[1,0,0,0$zeros]" Coin=120)
optionsBack=UI/Options/Panel/Card/Header/Back
play=UI/MainMenu/Panel/Play
for size in $menuSizes; do
    fresh=$(save fresh)
    shot mainmenu "$size" $menu MainMenu "$fresh"
    shot options "$size" $((menu + 60)) Options "$(save o)" --click $options@$menu
    shot credits "$size" $((menu + 120)) Credits "$(save c)" --click $options@$menu \
        --click UI/Options/Panel/Card/Credits@$((menu + 60))
    shot confirm-reset "$size" $((menu + 120)) Confirm "$(save r)" --click $options@$menu \
        --click UI/Options/Panel/Card/Reset@$((menu + 60))
    # Back from the main menu asks whether to leave: the options' back button, tapped again
    # while its panel is still sliding out, is the back action of the main menu.
    shot confirm-exit "$size" $((menu + 120)) Confirm "$(save e)" --click $options@$menu \
        --click $optionsBack@$((menu + 60)) --click $optionsBack@$((menu + 62))
    # A save whose digest does not match opens the info dialog at start.
    shot info "$size" $menu Info "$(save i hack)"
    # Mission 1 claimed, 2 waiting, 3 under way, 4 next and the rest locked behind a padlock;
    # then a claim of mission 2 a fifth of a second in, its coins flying to the board's counter.
    shot missionboard "$size" $((menu + 60)) Mission "$(save m "${board[@]}")" \
        --click $missions@$menu
    shot missionclaim "$size" $((menu + 73)) Mission "$(save mc "${board[@]}")" \
        --click $missions@$menu --click $missionRow2@$((menu + 60))
    # The shop with guns 1 to 3 owned, gun 3 equipped and 120 coins: an equipped, an owned and
    # an unaffordable gun's page, each turned to by its jump button.
    owned=$(python3 -c 'import json; print(json.dumps([i < 3 for i in range(50)]))')
    for page in equipped:3 owned:2 unaffordable:20; do
        shot "shop-${page%%:*}" "$size" $((menu + 100)) Shop \
            "$(save s Coin=120 CurrentEquippedShopItem=2 "OwnShopItemArray=$owned")" \
            --click UI/MainMenu/Panel/Buttons/Shop@$menu \
            --click "UI/Shop/Panel/Card/Jumps/Jump${page##*:}@$((menu + 60))"
    done
    # The date-of-birth form of a record that has no answer: empty, with a date still to come
    # (submit stays disabled) and filled in.
    shot age-empty "$size" $menu AgeGate "$(save a AgeRangeType=0)"
    ERROR=1 answer
    shot age-error "$size" 330 AgeGate "$(save ae AgeRangeType=0)" "${answerArgs[@]}"
    FILLED=1 answer
    shot age-filled "$size" 330 AgeGate "$(save af AgeRangeType=0)" "${answerArgs[@]}"
done

pause=HUD/Panel/PauseButton
start=HUD/Panel/Mission
for size in $runSizes; do
    shot hud "$size" $((menu + 600)) Game "$(save h TutorialEnabled=false)" --bot
    shot pause "$size" $((menu + 300)) Pause "$(save p TutorialEnabled=false)" \
        --click $play@$menu --click $start@$((menu + 60)) --click $pause@$((menu + 240))
    shot tutorial "$size" $((menu + 100)) Tutorial "$(save t)" --click $play@$menu
    # Five runs since launch let the rate prompt open from the main menu.
    clicks=()
    at=$menu
    for _ in 1 2 3 4 5; do
        clicks+=(--click "$play@$at" --click "$pause@$((at + 40))" \
            --click "UI/Pause/Panel/Card/Home@$((at + 80))")
        at=$((at + 120))
    done
    shot rategame "$size" $((at + 60)) RateGame "$(save g TutorialEnabled=false)" "${clicks[@]}" \
        --click UI/MainMenu/Panel/Footer/Rate@$at
done

# Runs the bot plays to their end, each from a save that sets the level up: rooms full of
# spikes, a deep goal for a lost run, and the last mission so no reward dialog covers the end.
for size in $runSizes; do
    lost=$(save lost TutorialEnabled=false CurrentLevel=80 LevelTypeAsInt=4 \
        "LevelAttributes=[12,12,12,12,12]" CurrentMissionType=49)
    cleared=$(save cleared TutorialEnabled=false CurrentLevel=3 LevelTypeAsInt=4 \
        "LevelAttributes=[12,12,12,12,12]" CurrentMissionType=49)
    ONLINE=1 endShot gamecontinue "$size" GameContinue "$lost" --bot
    # Offline there is no continue offer, so the first death ends the run lost (with the offer,
    # the bot continues and may still clear the level).
    TITLE=died endShot gameover-lost "$size" GameOver "$lost" --bot
    TITLE=Cleared endShot gameover-cleared "$size" GameOver "$cleared" --bot
done

# The custom banner over the HUD, from a page that a server started here (python3's
# http.server) serves on 127.0.0.1, so the shot needs no network; a copy of the data points the
# feed at it. The page arrives in real time while headless frames run far faster, so the run
# waits on the main menu for 1200 frames, well over the probe and the page load, before Play.
site="$work/feed-site"
mkdir -p "$site"
cat >"$site/ad" <<'HTML'
<html><body style="margin:0;background-color:#2E7D32">
<a href="https://play.google.com/store/apps/details?id=com.kestrun.rockfall"
   style="display:block;height:50px;line-height:50px;text-align:center;text-decoration:none;
          color:#FFD700;font-size:20px;font-weight:bold">Play Rockfall - free</a>
</body></html>
HTML
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
(cd "$site" && exec python3 -m http.server "$port" --bind 127.0.0.1 >/dev/null 2>&1) &
feedServer=$!
trap 'kill "$feedServer" 2>/dev/null; rm -rf "$work"' EXIT
feedData="$work/feed-data"
cp -r "$data" "$feedData"
python3 -c '
import json, sys
path, port = sys.argv[1], sys.argv[2]
settings = json.load(open(path))
settings["adServer"]["feedUrl"] = (
    "http://127.0.0.1:" + port + "/ad?d={dataobject}&p=u&size=320x50&type=0")
json.dump(settings, open(path, "w"), indent=2)' "$feedData/settings.json" "$port"
for _ in $(seq 50); do
    python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=1)' \
        "http://127.0.0.1:$port/ad" 2>/dev/null && break
    sleep 0.1
done
for size in $runSizes; do
    ONLINE=1 DATA="$feedData" shot banner "$size" 1700 Game \
        "$(save banner TutorialEnabled=false AgeRangeType=3)" --click $play@1500 \
        --click $start@1560
done

# The simulated ads provider of a phone run: the banner under the HUD, the rewarded video the
# main menu's offer asks for (a second into its countdown), and the interstitial of the first
# game over (before it may be closed). Ads need the network.
for size in $adSizes; do
    ONLINE=1 shot ad-banner "$size" $((menu + 120)) Game "$(save ab TutorialEnabled=false)" \
        --platform android --click $play@$menu --click $start@$((menu + 60))
    ONLINE=1 shot ad-rewardedvideo "$size" $((menu + 150)) MainMenu "$(save av)" \
        --platform android --click HUD/RewardVideoCoins@$menu \
        --click UI/Confirm/Panel/Card/Yes@$((menu + 60))
    lost=$(save adlost TutorialEnabled=false CurrentLevel=80 LevelTypeAsInt=4 \
        "LevelAttributes=[12,12,12,12,12]" CurrentMissionType=49)
    ONLINE=1 endShot ad-interstitial "$size" GameOver "$lost" --platform android --bot
done

# The main menu of a debug build: the debug overlay, and the cross-promotion button with the
# icon it downloads from the same local server (a games list and an icon added to its folder),
# from a copy of the feed's data whose settings also name that server as the ad server's host.
# The icon arrives in real time too: the shot waits 6000 frames.
python3 - "$site" "$port" <<'EOF'
import json, struct, sys, zlib
site, port = sys.argv[1], sys.argv[2]
# A 64x64 icon: a red disc with a yellow cross on a blue ground.
rows = b""
for y in range(64):
    rows += b"\0"
    for x in range(64):
        dx, dy = x - 31.5, y - 31.5
        if dx * dx + dy * dy < 400:
            rows += bytes((255, 200, 40, 255) if abs(dx) < 6 or abs(dy) < 6 else (230, 70, 60, 255))
        else:
            rows += bytes((40 + y, 120 + y, 220, 255))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 64, 64, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
open(site + "/icon.png", "wb").write(png)
games = [{"Pid": 41, "ImageURL": "http://127.0.0.1:" + port + "/icon.png",
          "RedirectURL": "https://play.google.com/store/apps/details?id=com.kestrun.other"}]
json.dump({"CrossPromotionGameDataList": games}, open(site + "/crosspromotion", "w"))
EOF
promoData="$work/promo-data"
cp -r "$feedData" "$promoData"
python3 -c '
import json, sys
path, port = sys.argv[1], sys.argv[2]
settings = json.load(open(path))
settings["adServer"]["host"] = "http://127.0.0.1:" + port
json.dump(settings, open(path, "w"), indent=2)' "$promoData/settings.json" "$port"
for size in $menuSizes; do
    ONLINE=1 DATA="$promoData" shot crosspromotion "$size" 6000 MainMenu "$(save x)" --build debug
done

[ "$failures" -eq 0 ] || {
    echo "$failures screenshot(s) failed" >&2
    exit 1
}
