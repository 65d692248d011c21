# The whole play of a first start as a runner script, shared by the headless whole-play case and the window
# play: play_script W H writes it for a W x H window. Sourced after lib.sh (it reads SCRIPTS).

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
decline_rating() { printf 'wait 1 until @:PingFenView\ntap @:PingFenView/quxiao\nwait 0.5\n'; }

play_script() {
    local w=$1 h=$2 item
    printf '%s\n' 'wait 1' 'dump consent' 'shot consent' 'tap @:YinSiView/di/agree' 'wait 1.5' 'dump logo' \
        'shot logo' 'wait 3' 'dump home' 'shot home' 'tap @:HomeView/start' 'wait 2.5' 'dump girls' 'shot girls' \
        'tap @:SelectGirlView/select_girl#2' 'wait 2.5' 'dump map' 'shot map'
    awk -v W="$w" -v H="$h" -v FROM=map -v CARDS=1 -f "$SCRIPTS/care_steps.awk" "$SCRIPTS/mask_play.steps"
    award mask
    awk -v W="$w" -v H="$h" -v FROM=map -v CARDS=1 -f "$SCRIPTS/care_steps.awk" "$SCRIPTS/spa_play.steps"
    award spa
    decline_rating
    # Make-up awards its trophy on entry: its "next" shows the award at once.
    awk -v W="$w" -v H="$h" -v FROM=map -v CARDS=1 -f "$SCRIPTS/makeup_play.awk" | prefixed makeup
    printf '%s\n' 'wait 6 until @:TrophyView' 'wait 1' 'dump makeup-room' 'shot makeup-room' \
        'tap @:ZelkButtonLayer/map' 'wait 2.5'
    awk -v W="$w" -v H="$h" -v FROM=map -v CARDS=1 -f "$SCRIPTS/dressup_play.awk" | prefixed dressup
    award dressup
    # Prince 1, then prince 2 chosen; "next" leads into the prince step.
    printf '%s\n' 'tap @:MapView/step5' 'wait 2.5' 'dump prince-select' 'shot prince-select' \
        'tap @:PrinceSelectView/ren1' 'wait 0.6' 'tap @:PrinceSelectView/ren2' 'wait 1' 'dump prince-chosen' \
        'shot prince-chosen' 'tap @:ZelkButtonLayer/next' 'wait 2.5' 'dump prince-before' 'shot prince-before'
    # A top and a hairstyle from their lists, then long boots, whose button slides the bars down with the list
    # kept; the handle brings the bars back.
    for item in shangyi toufa changxiezi; do
        printf '%s\n' "tap @:PrinceToolView/$item" 'wait 0.8' 'tap @:PrinceListView/quyu/:TableView' 'wait 1.2' \
            'wait 6 while @:CollectCardView'
    done
    printf '%s\n' 'tap @:PrinceTool1View/open' 'wait 0.8' 'dump prince-dressed' 'shot prince-dressed'
    award prince
    decline_rating
    # The show: the girl dragged to the left, the prince tapped (mirrored); the screenshot saved to the photos,
    # then mailed, and closed.
    # The guess-you-like pop-up comes over the show first: the player closes it. The girl is dragged from her
    # middle by (-100, 50) points of the show's layout.
    printf '%s\n' 'tap @:MapView/step6' 'wait 3 until @:CaiNiXiHuanView' 'wait 0.5' 'dump show-guess' \
        'shot show-guess' 'tap @:CaiNiXiHuanView/btn_close' 'wait 0.5' 'dump show' 'shot show'
    awk -v W="$w" -v H="$h" 'BEGIN { s = W / 768 < H / 1024 ? W / 768 : H / 1024
        printf "drag %.4f %.4f %.4f %.4f 0.6\n", W / 2 - 154 * s, 442 * s, W / 2 - 254 * s, 492 * s }'
    printf '%s\n' 'wait 0.3' 'tap @:ShowView/man' 'wait 0.3' 'dump show-posed' 'shot show-posed' 'tap @:ZelkButtonLayer/set_on' 'wait 0.5' 'tap @:ZelkButtonLayer/save' \
        'wait 0.5' 'dump printscreen' 'shot printscreen' 'tap @:PrintScreenView/photo' 'wait 0.6' 'dump photo' \
        'tap @:PrintScreenView/email' 'wait 0.6' 'tap @:PrintScreenView/close' 'wait 0.3' 'dump show-closed' \
        'shot show-closed'
    printf '%s\n' 'tap @:ZelkButtonLayer/map' 'wait 2.5' 'tap @:MapView/step7' 'wait 2.5' 'dump trophies' \
        'shot trophies' 'tap @:ZelkButtonLayer/collect' 'wait 0.6' 'dump album' 'shot album' \
        'tap @:CollectionView/close' 'wait 0.3' 'key back' 'wait 0.5' 'dump exit' 'shot exit' \
        'tap @:TuiChuView/close' 'wait 0.5' 'dump exit-closed'
}
