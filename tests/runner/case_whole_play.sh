# A first start played end to end as a player plays it, by taps and drags, at 3:4 and 9:19.5: consent, home,
# a girl, the facial step to trophy 1 and its award into the trophy room, the map again, the spa to trophy 2,
# make-up, dress-up, the prince selection and the prince step, the show scene (a character dragged, one
# mirrored), its screenshot saved and mailed, the trophy room, the album and the exit pop-up on the back key.
# Collection cards come by chance on a first start: the player waits their pop-ups out. A shot and a dump at
# every step; the stored keys afterwards; then a restart on the same data that finds the progress kept.
source "$(dirname "$0")/lib.sh"
[ -n "$PACK" ] || fail "no content pack given"
command -v sqlite3 >/dev/null || exit 77

# The play itself: play_script W H.
source "$SCRIPTS/whole_play.sh"

# A restart on the same data: the logo at once; then the map, the trophy room, the album and the show.
restart_script() {
    printf '%s\n' 'dump restart' 'wait 3.2' 'dump restart-home' 'tap @:HomeView/start' 'wait 2.5' \
        'tap @:SelectGirlView/select_girl#2' 'wait 2.5' 'dump restart-map' 'shot restart-map' 'tap @:MapView/step7' \
        'wait 2.5' 'dump restart-trophies' 'shot restart-trophies' 'tap @:ZelkButtonLayer/collect' 'wait 0.6' \
        'dump restart-album' 'shot restart-album' 'tap @:CollectionView/close' 'wait 0.3' \
        'tap @:ZelkButtonLayer/map' 'wait 2.5' 'tap @:MapView/step6' 'wait 3' 'dump restart-show' 'shot restart-show'
}

# stored KEY: the value the settings store holds under KEY.
stored() { sqlite3 "$data/settings.sqlite" "SELECT value FROM settings WHERE key = '$1'"; }

# scene NAME N CLASS...: the shot NAME is of the window's size, the dump NAME of scene N and holds the classes.
scene() {
    local name=$1 number=$2 class
    shift 2
    check dump "$out/$name.json" scene "$number"
    check png "$out/$name.png" "$size"
    for class in "$@"; do check dump "$out/$name.json" has "$class"; done
}

# won NAME N: the trophy room of the dump NAME shows trophies 1 to N in colour and the others grey.
won() {
    local n
    for n in 1 2 3 4 5; do
        if [ "$n" -le "$2" ]; then
            check dump "$out/$1.json" node "jiangbei_$n" visible true
            check dump "$out/$1.json" node "jiangbeihui_$n" visible false
        else
            check dump "$out/$1.json" node "jiangbei_$n" visible false
        fi
    done
}

# album NAME: the album of the dump NAME shows the stored cards face up and the others as the card back.
album() {
    local n
    for n in $(seq 1 12); do
        if [ "$(stored "collection$n")" = 1 ]; then
            check dump "$out/$1.json" node "card#$n" texture "\"collect/card_$n.png\""
        else
            check dump "$out/$1.json" node "card#$n" texture '"collect/card_0.png"'
        fi
    done
}

check_play() {
    scene consent 0 YinSiView
    check dump "$out/consent.json" lacks LogoView
    scene logo 1 LogoView
    scene home 2 HomeView
    scene girls 3 SelectGirlView
    scene map 4 MapView
    check dump "$out/map.json" node step2hui visible false

    # The facial step: the cheek cleaned, the balloons; "next" refused for trophy 1's award, which leads into
    # the trophy room.
    scene mask-end 5 MaskView StepEndView
    check dump "$out/mask-end.json" node lian texture '"1/1/lian2.png"'
    check png "$out/mask-end.png" "$size" "$(design_spot "$w" "$h" 342 470 '#ffe0cc~12')"
    scene mask-award 5 TrophyOpenView
    scene mask-room 11 TrophyView
    won mask-room 1
    scene mask-map 4 MapView
    # The spa: the back under petals at the end; trophy 2; the rating prompt on the third visit of the map.
    scene spa-end 6 SpaView StepEndView
    check png "$out/spa-end.png" "$size" "$(design_spot "$w" "$h" 274 513 '#ff5f8f~40')"
    scene spa-award 6 TrophyOpenView
    won spa-room 2
    scene spa-map 4 MapView PingFenView

    # Make-up: green eyes, lipstick 3 and blush 2 painted, brown hair; leaving captures the face and shows
    # trophy 3's award.
    scene makeup-before 7 MakeUpView MakeUpToolView
    check dump "$out/makeup-before.json" lacks MapView
    for layer in kouhong saihong; do check dump "$out/makeup-after.json" node "$layer" texture '""'; done
    check dump "$out/makeup-after.json" node toujin visible false
    check png "$out/makeup-after.png" "$size" "$(design_spot "$w" "$h" 330 455 '#ff7a5a~20')" \
        "$(design_spot "$w" "$h" 232 563 '#68ad80~20')" "$(design_spot "$w" "$h" 100 300 '#7a4a2a~20')"
    scene makeup-leave 7 TrophyOpenView RenderTexture
    won makeup-room 3

    # Dress-up with girl 2's body: dress 2 tapped, necklace 2 dropped far off, shoes 2; trophy 4.
    scene dressup-before 8 DressUpView DressUpToolView DressUpListView
    check dump "$out/dressup-before.json" node shenti texture '"4/1/shenti2.png"'
    check boxes "$out/dressup-dressed.json" on texture:4/3/yifu2.png texture:4/1/shenti2.png "$PACK"
    check boxes "$out/dressup-dressed.json" on texture:4/3/xianglian2.png texture:4/1/shenti2.png "$PACK"
    check boxes "$out/dressup-closed.json" on texture:4/3/xie2.png texture:4/1/shenti2.png "$PACK"
    scene dressup-award 8 TrophyOpenView
    won dressup-room 4

    # The prince selection: prince 1, then prince 2 marked; the prince step with prince 2's pictures.
    scene prince-select 9 PrinceSelectView
    check dump "$out/prince-chosen.json" node xuanze_2 visible true
    check dump "$out/prince-chosen.json" node xuanze_1 visible false
    scene prince-before 10 PrinceView PrinceToolView PrinceListView
    check dump "$out/prince-before.json" node shou texture '"5/3/shenti2_1.png"'
    scene prince-dressed 10 PrinceView
    scene prince-award 10 TrophyOpenView
    won prince-room 5

    check_show

    # The trophy room with the five trophies, the album with the cards found, the exit pop-up on the back key.
    scene trophies 11 TrophyView
    won trophies 5
    scene album 11 CollectionView
    album album
    scene exit 11 TuiChuView
    check dump "$out/exit-closed.json" lacks TuiChuView
    check dump "$out/exit-closed.json" has TrophyView

    # What the store keeps: consent, five trophies and their places, the cards found (this play finds some),
    # no rating (it was declined).
    [ "$(stored yinsi_agree)" = 1 ] || fail "$size: consent not stored"
    [ "$(stored trophy)" = 5 ] || fail "$size: trophy stored as '$(stored trophy)', expected 5"
    [ "$(stored trophy1x)" -ne 0 ] || fail "$size: trophy 1's place not stored"
    [ -z "$(stored has_pingfen)" ] || fail "$size: a declined rating was stored"
    [ "$(sqlite3 "$data/settings.sqlite" \
        "SELECT count(*) FROM settings WHERE key LIKE 'collection%' AND value = 1")" -ge 1 ] ||
        fail "$size: no card stored as found"
}

# The show: girl 2 in dress 2 and necklace 2 with the made-up face, prince 2 in his top; the girl moved by the
# drag, the prince mirrored by the tap; the screenshot in the photos, mailed without a second path.
check_show() {
    scene show-guess 12 ShowView CaiNiXiHuanView
    scene show 12 ShowView
    check dump "$out/show.json" lacks CaiNiXiHuanView
    check dump "$out/show.json" has RenderTexture
    check dump "$out/show.json" node shenti texture '"4/1/shenti2.png"'
    check boxes "$out/show.json" on texture:4/3/yifu2.png texture:4/1/shenti2.png "$PACK"
    check boxes "$out/show.json" on texture:4/3/xianglian2.png texture:4/1/shenti2.png "$PACK"
    check boxes "$out/show.json" on texture:5/2/shangyi2.png texture:5/3/shenti2_4.png "$PACK"
    check dump "$out/show.json" node shou texture '"5/3/shenti2_1.png"'
    check dump "$out/show.json" node girl position '[230, 100]'
    check dump "$out/show-posed.json" node girl position '[130, 150]'
    check dump "$out/show-posed.json" node girl scale '[0.95, 0.95]'
    check dump "$out/show-posed.json" node man scale '[-0.95, 0.95]'
    # Photo, then e-mail on the same capture: one path asked, the host told once the PNG at that path is
    # complete and of the window's size, nothing else left in the folder.
    scene printscreen 12 PrintScreenView
    check log "$out/host.jsonl" has method='"getSDPictures"' result="\"$out/photos/shot-1.png\""
    check log "$out/host.jsonl" before getSDPictures savePrintScreen
    check log "$out/host.jsonl" before savePrintScreen sendEmailPrintScreen
    [ "$(grep -c '"getSDPictures"' "$out/host.jsonl")" = 1 ] || fail "$size: the e-mail asked for a second path"
    check png "$out/photos/shot-1.png" "$size"
    [ "$(ls "$out/photos")" = shot-1.png ] || fail "$size: the photos folder holds $(ls "$out/photos")"
    check dump "$out/show-closed.json" lacks PrintScreenView
}

check_restart() {
    check dump "$out/restart.json" has LogoView
    check dump "$out/restart.json" lacks YinSiView
    scene restart-map 4 MapView
    local n
    for n in 1 2 3 4 5 6 7; do check dump "$out/restart-map.json" node "step$n" visible true; done
    for n in 2 3 4 5 6; do check dump "$out/restart-map.json" node "step${n}hui" visible false; done
    scene restart-trophies 11 TrophyView
    won restart-trophies 5
    # The places stored on the first visit stay, and the drag hint does not come back.
    check dump "$out/restart-trophies.json" node jiangbei_1 position "[$(stored trophy1x), $(stored trophy1y)]"
    grep -q 'head2.png' "$out/restart-trophies.json" && fail "$size: the drag hint shows again after a restart"
    scene restart-album 11 CollectionView
    album restart-album
    # What was worn lasts for the run only: the restart shows girl 2 in dress 1 without the made-up face, and
    # prince 1.
    scene restart-show 12 ShowView
    check dump "$out/restart-show.json" node shenti texture '"4/1/shenti2.png"'
    check boxes "$out/restart-show.json" on texture:4/3/yifu1.png texture:4/1/shenti2.png "$PACK"
    check dump "$out/restart-show.json" lacks RenderTexture
    check text "$out/restart-show.json" contains 5/3/shenti1_4.png
}

play_size() {
    local size=$1 w=${1%x*} h=${1#*x}
    local out=$WORK/$size data=$WORK/$size/data
    mkdir -p "$out/restart"
    play_script "$w" "$h" >"$WORK/play-$size.script"
    restart_script >"$WORK/restart-$size.script"
    run_host 0 "play-$size" --headless --size "$size" --seed 11 --data "$data" --out "$out" \
        --script "$WORK/play-$size.script" --audio "$out/play.wav"
    check_play
    # The play's sound, mixed by the library's own player, against the calls the game made.
    check wav "$out/play.wav" "$out/audio.jsonl" "$PACK"
    out=$out/restart
    run_host 0 "restart-$size" --headless --size "$size" --seed 12 --data "$data" --out "$out" \
        --script "$WORK/restart-$size.script"
    check_restart
}

# The shapes play side by side (WHOLE_PLAY_SIZES: the sanitizer build plays one).
pids=()
for size in ${WHOLE_PLAY_SIZES:-768x1024 1080x2340}; do
    play_size "$size" &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
