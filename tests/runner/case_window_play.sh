# A first start played in the window under a virtual display by real mouse clicks and drags, at a tall phone
# shape: consent (the splash after it clicked away), home, a girl, the facial step and the spa played to their
# trophies (their interstitials clicked away), make-up, dress-up, the prince selection, the trophy room, the
# album and the exit pop-up on the back key. The play is a runner script played by window_player.sh: every
# place comes from the window's control channel, every touch from the X pointer. A shot of each scene, checked
# for its scene number and a colour spot or two; every overlay met is shot too.
source "$(dirname "$0")/lib.sh"
[ -n "$PACK" ] || fail "no content pack given"
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool is missing: skipped"; exit 77; }

size=540x1170
w=${size%x*}
h=${size#*x}
out=$WORK/out

# The facial and spa steps' moves, entered from the map rather than from home.
care() {
    awk -v W="$w" -v H="$h" -f "$SCRIPTS/care_steps.awk" "$SCRIPTS/$1_play.steps" |
        awk '/^#/ { next } !entered && /^(wait|tap)/ && !/MapView\/step/ { next } { entered = 1; print }'
}

# A waiting trophy refuses "next" for its award pop-up, which opens the trophy room; the map button goes back.
award() {
    printf 'tap @:ZelkButtonLayer/next\nwait 0.5\ndump %s-award\nshot %s-award\n' "$1" "$1"
    printf 'wait 6 until @:TrophyView\nwait 1\ndump %s-room\nshot %s-room\n' "$1" "$1"
    printf 'tap @:ZelkButtonLayer/map\nwait 2.5\ndump %s-map\nshot %s-map\n' "$1" "$1"
}

play_script() {
    printf '%s\n' 'wait 1' 'dump consent' 'shot consent' 'tap @:YinSiView/di/agree' 'wait 1.5' 'dump logo' \
        'shot logo' 'wait 3' 'dump home' 'shot home' 'tap @:HomeView/start' 'wait 2.5' 'dump girls' 'shot girls' \
        'tap @:SelectGirlView/select_girl#2' 'wait 2.5' 'dump map' 'shot map'
    care mask
    award mask
    care spa
    award spa
    # The rating prompt comes on every third visit of the map: declined.
    printf '%s\n' 'wait 1 until @:PingFenView' 'dump rating' 'shot rating' 'tap @:PingFenView/quxiao' 'wait 0.5'
    # Make-up: foundation brushed over the face; its trophy waits from the entry on.
    printf '%s\n' 'tap @:MapView/step3' 'wait 2.5' 'dump makeup' 'shot makeup' \
        'down @:MakeUpToolView/tool/tool1/fendi' 'wait 0.1'
    for x in 180 220 260 300 340 380; do printf 'move %d %d\n' "$x" $((h * 55 / 100)); done
    printf '%s\n' "up 380 $((h * 55 / 100))" 'wait 0.6' 'dump makeup-brushed' 'shot makeup-brushed'
    award makeup
    # Dress-up: a dress from its list.
    printf '%s\n' 'tap @:MapView/step4' 'wait 2.5' 'dump dressup' 'shot dressup' \
        'tap @:DressUpToolView/tool/tool1/lianyiqun' 'wait 0.8' 'tap @:DressUpListView/quyu/:TableView' \
        'wait 1.2' 'dump dressup-dressed' 'shot dressup-dressed'
    award dressup
    # The prince selection: prince 2 marked.
    printf '%s\n' 'tap @:MapView/step5' 'wait 2.5' 'tap @:PrinceSelectView/ren2' 'wait 1' 'dump prince-select' \
        'shot prince-select' 'tap @:ZelkButtonLayer/map' 'wait 2.5' 'wait 1 until @:PingFenView' \
        'tap @:PingFenView/quxiao' 'wait 0.5'
    # The trophy room, the album, the exit pop-up on the back key, kept playing.
    printf '%s\n' 'tap @:MapView/step7' 'wait 2.5' 'dump trophies' 'shot trophies' 'tap @:ZelkButtonLayer/collect' \
        'wait 0.6' 'dump album' 'shot album' 'tap @:CollectionView/close' 'wait 0.3' 'key back' 'wait 0.5' \
        'dump exit' 'shot exit' 'tap @:TuiChuView/close' 'wait 0.5' 'dump exit-closed'
}

# A player waits out a collection card's pop-up (it takes touches for about 5 s) before touching again.
play_script | awk '/^(down|tap|drag) / { print "wait 8 while @:CollectCardView" } { print }' >"$WORK/play.script"

start=$SECONDS
status=0
# SDL's X11 and D-Bus libraries keep allocations until exit; leaks of the game are covered by the headless cases.
ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 1024x1280x24" bash "$SCRIPTS/window_player.sh" "$HOST" "$WORK/play.script" "$size" \
    "$out" "$WORK/data" --seed 11 --catalogue http://127.0.0.1:9 >"$WORK/play.out" 2>"$WORK/play.err" || status=$?
echo "window play: $((SECONDS - start)) s"
[ "$status" -eq 0 ] || { cat "$WORK/play.err" >&2; fail "the window play: exit $status"; }

# scene NAME N CLASS... [-- SPOT...]: the dump NAME is of scene N and holds the classes; the shot NAME is of the
# window's size, with the colours at the spots (window pixels from the top left).
scene() {
    local name=$1 number=$2 classes=() spots=()
    shift 2
    while [ $# -gt 0 ] && [ "$1" != -- ]; do classes+=("$1"); shift; done
    [ $# -gt 0 ] && shift && spots=("$@")
    check dump "$out/$name.json" scene "$number"
    local class
    for class in "${classes[@]}"; do check dump "$out/$name.json" has "$class"; done
    check png "$out/$name.png" "$size" "${spots[@]}"
}

# Spots at (135|270|405, 290|585|880) of the 540x1170 window, 5 pixels square.
scene consent 0 YinSiView -- 133,288,5,5=#000000 268,583,5,5=#f7f5f8~16
scene logo 1 LogoView -- 268,583,5,5=#f6ebfa~16 133,878,5,5=#e2cffa~16
scene home 2 HomeView -- 133,288,5,5=#bfe9ff~16 133,583,5,5=#d5f0ff~16
scene girls 3 SelectGirlView -- 268,583,5,5=#ffdcc4~16 268,878,5,5=#8a5bc9~16
scene map 4 MapView -- 133,288,5,5=#aae5a4~16 403,878,5,5=#7ed684~16
check png "$out/mask-start.png" "$size"
check png "$out/mask-half.png" "$size"
scene mask-end 5 MaskView StepEndView -- 268,583,5,5=#e0508f~20 268,878,5,5=#ffdcc4~16
# The award pop-up's gold trophy over the dimmed step.
scene mask-award 5 TrophyOpenView -- 268,583,5,5=#ffd23f~20 133,288,5,5=#786d7a~16
scene mask-room 11 TrophyView -- 133,288,5,5=#fce8fb~16
scene mask-map 4 MapView
scene spa-start 6 SpaView
scene spa-end 6 SpaView StepEndView -- 268,583,5,5=#e8b467~24 133,288,5,5=#f9e8d3~16
scene spa-award 6 TrophyOpenView
scene spa-room 11 TrophyView
scene rating 4 PingFenView -- 268,583,5,5=#ffe1ef~16 133,288,5,5=#566b5a~16
scene makeup 7 MakeUpView -- 268,878,5,5=#ffdcc4~16 133,288,5,5=#dff3ff~16
scene makeup-brushed 7 MakeUpView
scene makeup-award 7 TrophyOpenView
scene makeup-room 11 TrophyView
scene dressup 8 DressUpView -- 133,878,5,5=#eecba7~16 268,583,5,5=#f4dff9~16
scene dressup-dressed 8 DressUpView DressUpListView
scene dressup-award 8 TrophyOpenView
scene dressup-room 11 TrophyView
scene prince-select 9 PrinceSelectView -- 133,583,5,5=#ffdcc4~16 268,288,5,5=#ecf7fc~16
check dump "$out/prince-select.json" node xuanze_2 visible true
# Trophy 1 in gold on the shelf.
scene trophies 11 TrophyView -- 133,583,5,5=#efba49~24
scene album 11 CollectionView -- 268,583,5,5=#e6daff~16 133,288,5,5=#776c7c~16
scene exit 11 TuiChuView -- 268,583,5,5=#ebe0ff~16 133,288,5,5=#776c7c~16
check dump "$out/exit-closed.json" lacks TuiChuView

# The splash after consent and the interstitials of the facial step and the spa were met and clicked away.
check log "$out/host.jsonl" has method='"showSplash"'
check log "$out/host.jsonl" has method='"showInterstitial"'
[ -f "$out/overlay-3.png" ] || fail "fewer than three overlays were clicked away"
check png "$out/overlay-1.png" "$size"
stored=$(sqlite3 "$WORK/data/settings.sqlite" "SELECT value FROM settings WHERE key = 'trophy'" 2>/dev/null)
[ "$stored" = 4 ] || fail "trophy stored as '$stored', expected 4"
exit 0
