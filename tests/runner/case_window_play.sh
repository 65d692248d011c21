# The whole play of a first start (whole_play.sh) in the window under a virtual display, by real mouse clicks
# and drags at a tall phone shape: consent, home, a girl, the facial step and the spa to their trophies,
# make-up, dress-up, the prince selection and step, the show and its photo, the trophy room, the album and the
# exit pop-up on the back key; the host's splash and interstitials clicked away as they come. window_player.sh
# plays the script: every place comes from the window's control channel, every touch from the X pointer. A shot
# of each scene, checked for its scene number and a colour spot or two; every overlay met is shot too.
source "$(dirname "$0")/lib.sh"
[ -n "$PACK" ] || fail "no content pack given"
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool is missing: skipped"; exit 77; }
# The play is paced by the window's real frames: the sanitizer build's host runs it headless (runner_whole_play).
# g++ links the sanitizer's runtime as a library, clang into the executable: both leave its entry in the symbols.
if grep -q ' __asan_init$' <(nm -D "$HOST" 2>/dev/null); then
  echo "a sanitizer build: the window play is left to Release"
  exit 77
fi

size=540x1170
w=${size%x*}
h=${size#*x}
out=$WORK/out

source "$SCRIPTS/whole_play.sh"

# A player waits out a collection card's pop-up (it takes touches for about 5 s) before touching again.
play_script "$w" "$h" | awk '/^(down|tap|drag) / { print "wait 8 while @:CollectCardView" } { print }' >"$WORK/play.script"

start=$SECONDS
status=0
# SDL's X11 and D-Bus libraries keep allocations until exit; leaks of the game are covered by the headless cases.
ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 1024x1280x24" bash "$SCRIPTS/window_player.sh" "$HOST" "$WORK/play.script" "$size" \
    "$out" "$WORK/data" --seed 11 --catalogue http://127.0.0.1:9 --host-answer "getSDPictures=$out/photo.png" \
    >"$WORK/play.out" 2>"$WORK/play.err" || status=$?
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

# Spots at (135|270|405, 290|585|880) of the 540x1170 window, 5 pixels square; in the trophy room and the
# show stars drift over the whole window, so those shots have none.
scene consent 0 YinSiView -- 133,288,5,5=#000000 268,583,5,5=#f7f5f8~16
scene logo 1 LogoView -- 268,583,5,5=#f6ebfa~16 133,878,5,5=#e2cffa~16
scene home 2 HomeView -- 133,288,5,5=#bfe9ff~16 133,583,5,5=#d5f0ff~16
scene girls 3 SelectGirlView -- 133,288,5,5=#fae3f6~16 268,878,5,5=#7f4fe2~16
scene map 4 MapView -- 133,288,5,5=#aae5a4~16 403,878,5,5=#7ed684~16
check png "$out/mask-start.png" "$size"
check png "$out/mask-half.png" "$size"
scene mask-end 5 MaskView StepEndView -- 268,583,5,5=#e0508f~20 268,878,5,5=#ffdcc4~16
# The award pop-up's gold trophy over the dimmed step.
scene mask-award 5 TrophyOpenView -- 268,583,5,5=#ffd23f~20 133,288,5,5=#786d7a~16
scene mask-room 11 TrophyView
scene mask-map 4 MapView
scene spa-start 6 SpaView
scene spa-end 6 SpaView StepEndView -- 133,288,5,5=#f9e8d3~16
scene spa-award 6 TrophyOpenView
scene spa-room 11 TrophyView
scene spa-map 4 MapView PingFenView
scene makeup-before 7 MakeUpView -- 268,878,5,5=#ffdcc4~16 133,288,5,5=#dff3ff~16
scene makeup-after 7 MakeUpView
scene makeup-leave 7 TrophyOpenView
scene makeup-room 11 TrophyView
scene dressup-before 8 DressUpView -- 133,878,5,5=#eecba7~16 268,583,5,5=#f4dff9~16
scene dressup-dressed 8 DressUpView DressUpListView
scene dressup-closed 8 DressUpView
scene dressup-award 8 TrophyOpenView
scene dressup-room 11 TrophyView
scene prince-select 9 PrinceSelectView
scene prince-chosen 9 PrinceSelectView
check dump "$out/prince-chosen.json" node xuanze_2 visible true
scene prince-before 10 PrinceView PrinceToolView
scene prince-dressed 10 PrinceView
scene prince-award 10 TrophyOpenView
scene prince-room 11 TrophyView
scene show-guess 12 CaiNiXiHuanView
scene show 12 ShowView
scene show-posed 12 ShowView
scene printscreen 12 PrintScreenView
scene show-closed 12 ShowView
scene trophies 11 TrophyView
scene album 11 CollectionView
scene exit 11 TuiChuView
check dump "$out/exit-closed.json" lacks TuiChuView

# The splash after consent and the interstitials of the facial step and the spa were met and clicked away.
check log "$out/host.jsonl" has method='"showSplash"'
check log "$out/host.jsonl" has method='"showInterstitial"'
[ -f "$out/overlay-3.png" ] || fail "fewer than three overlays were clicked away"
check png "$out/overlay-1.png" "$size"
stored=$(sqlite3 "$WORK/data/settings.sqlite" "SELECT value FROM settings WHERE key = 'trophy'" 2>/dev/null)
[ "$stored" = 5 ] || fail "trophy stored as '$stored', expected 5"
# The photo: written where the phone's side said (not the user's pictures folder), then saved and mailed.
check png "$out/photo.png" "$size"
check log "$out/host.jsonl" has method='"savePrintScreen"'
check log "$out/host.jsonl" has method='"sendEmailPrintScreen"'
exit 0
