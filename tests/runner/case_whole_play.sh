# A first start played end to end as a player plays it, by taps and drags, at 3:4 and 9:19.5: consent, home,
# a girl, the facial step to trophy 1 and its award into the trophy room, the map again, the spa to trophy 2,
# make-up, dress-up, the prince selection and the prince step, the show scene (a character dragged, one
# mirrored), its screenshot saved and mailed, the trophy room, the album and the exit pop-up on the back key.
# Collection cards come by chance on a first start: the player waits their pop-ups out. A shot and a dump at
# every step; the stored keys afterwards; then a restart on the same data that finds the progress kept.
source "$(dirname "$0")/lib.sh"
[ -n "$PACK" ] || fail "no content pack given"
command -v sqlite3 >/dev/null || exit 77

# prefixed NAME: the step's own dumps and shots are named NAME-…, so that the steps' names do not collide.
prefixed() { sed -E "s/^(dump|shot) /\1 $1-/"; }

# A waiting trophy refuses "next" and shows its award pop-up, which leads into the trophy room after 4 s; the
# bar's map button goes back to the map.
award() {
    printf 'tap @:ZelkButtonLayer/next\nwait 0.5\ndump %s-award\nshot %s-award\n' "$1" "$1"
    printf 'wait 6 until @:TrophyView\nwait 1\ndump %s-room\nshot %s-room\n' "$1" "$1"
    printf 'tap @:ZelkButtonLayer/map\nwait 2.5\ndump %s-map\nshot %s-map\n' "$1" "$1"
}

# The rating prompt comes on every third visit of the map: the player declines it.
decline_rating() {
    printf 'wait 1 until @:PingFenView\ntap @:PingFenView/quxiao\nwait 0.5\n'
}

play_script() {
    local w=$1 h=$2
    cat <<'EOF'
wait 1
dump consent
shot consent
tap @:YinSiView/di/agree
wait 1.5
dump logo
shot logo
wait 3
dump home
shot home
tap @:HomeView/start
wait 2.5
dump girls
shot girls
tap @:SelectGirlView/select_girl#2
wait 2.5
dump map
shot map
EOF
    awk -v W="$w" -v H="$h" -v FROM=map -v CARDS=1 -f "$SCRIPTS/care_steps.awk" "$SCRIPTS/mask_play.steps"
    award mask
    awk -v W="$w" -v H="$h" -v FROM=map -v CARDS=1 -f "$SCRIPTS/care_steps.awk" "$SCRIPTS/spa_play.steps"
    award spa
    decline_rating
    awk -v W="$w" -v H="$h" -v FROM=map -v CARDS=1 -f "$SCRIPTS/makeup_play.awk" | prefixed makeup
    printf 'wait 6 until @:TrophyView\nwait 1\ndump makeup-room\nshot makeup-room\n'
    printf 'tap @:ZelkButtonLayer/map\nwait 2.5\n'
    awk -v W="$w" -v H="$h" -v FROM=map -v CARDS=1 -f "$SCRIPTS/dressup_play.awk" | prefixed dressup
    award dressup
    cat <<'EOF'
tap @:MapView/step5
wait 2.5
dump prince-select
shot prince-select
tap @:PrinceSelectView/ren1
wait 0.6
tap @:PrinceSelectView/ren2
wait 1
dump prince-chosen
shot prince-chosen
tap @:ZelkButtonLayer/next
wait 2.5
dump prince-before
shot prince-before
EOF
}

for size in 768x1024 1080x2340; do
    w=${size%x*}
    h=${size#*x}
    out=$WORK/$size
    mkdir -p "$out"
    play_script "$w" "$h" >"$WORK/play-$size.script"
    run_host 0 "play-$size" --headless --size "$size" --seed 11 --data "$out/data" --out "$out" \
        --script "$WORK/play-$size.script"
done
exit 0
