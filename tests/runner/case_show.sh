# The show scene reached as a player would, at 3:4 and 9:19.5: girl 2 chosen, prince 2 chosen in the prince
# selection, the bar's map button, the map's show step. The guess-you-like pop-up comes over the scene and
# closes; both characters stand on the stage dressed; the prince is dragged up off the stage and the girl
# tapped, which mirrors her.
source "$(dirname "$0")/lib.sh"
[ -n "$PACK" ] || fail "no content pack given"
seed_store "('yinsi_agree', 'bool', 1)"
cp "$WORK/data/settings.sqlite" "$WORK/seeded.sqlite"

# The bar's map button sits two steps under the top of its column while the bar is closed.
write_script() {
    awk -v W="$1" -v H="$2" 'BEGIN {
        small = W / 768 < H / 1024 ? W / 768 : H / 1024
        big = W / 768 > H / 1024 ? W / 768 : H / 1024
        print "wait 2.5"
        print "tap @:HomeView/start"; print "wait 2"
        print "tap @:SelectGirlView/select_girl#2"; print "wait 2"
        print "tap @:MapView/step5"; print "wait 2.2"
        print "tap @:PrinceSelectView/ren2"; print "wait 0.6"
        printf "tap %d %d\n", 60 * small, H - 160 * big - 2 * 110 * small
        print "wait 2"
        print "tap @:MapView/step6"; print "wait 2.5"
        print "dump popup"; print "shot popup"
        print "tap @:CaiNiXiHuanView/bg/btn_close"; print "wait 1"
        print "dump show"; print "shot show"
        printf "drag @:ShowView/man %d %d 0.5\n", W * 0.7, H * 0.75
        print "wait 0.2"
        print "tap @:ShowView/girl"; print "wait 0.2"
        print "dump moved"; print "shot moved"
    }'
}

for size in 768x1024 1080x2340; do
    w=${size%x*}
    h=${size#*x}
    out=$WORK/$size
    mkdir -p "$out/data"
    cp "$WORK/seeded.sqlite" "$out/data/settings.sqlite"
    write_script "$w" "$h" >"$WORK/show-$size.script"
    run_host 0 "show-$size" --headless --size "$size" --seed 5 --data "$out/data" --out "$out" \
        --script "$WORK/show-$size.script"

    check dump "$out/popup.json" scene 12
    check dump "$out/popup.json" has ShowView
    check dump "$out/popup.json" has CaiNiXiHuanView
    # The pop-up's panel at the window's centre.
    check png "$out/popup.png" "$size" "$((w / 2 - 2)),$((h / 2 - 2)),5,5=#FFE1EF"
    check dump "$out/show.json" lacks CaiNiXiHuanView
    check log "$out/audio.jsonl" has op='"playEffect"' file='"hecai.mp3"'

    # Girl 2 and prince 2 with their own pictures, in their clothes, on the stage.
    check dump "$out/show.json" node shenti texture '"4/1/shenti2.png"'
    check dump "$out/show.json" node face texture '"4/1/tou2.png"'
    check dump "$out/show.json" node shou texture '"5/3/shenti2_1.png"'
    check dump "$out/show.json" node yanjing texture '"5/3/shenti2_3.png"'
    check dump "$out/show.json" node yanpi texture '"5/3/shenti2_2.png"'
    check boxes "$out/show.json" on texture:4/3/yifu1.png texture:4/1/shenti2.png "$PACK"
    check boxes "$out/show.json" on texture:5/2/shangyi1.png texture:5/3/shenti2_4.png "$PACK"
    check boxes "$out/show.json" on texture:5/2/xiku6.png texture:5/3/shenti2_4.png "$PACK"
    check boxes "$out/show.json" rests girl wutai
    check boxes "$out/show.json" rests man wutai
    # The dress on the girl and the purple top on the prince's chest.
    check png "$out/show.png" "$size" "$(design_spot "$w" "$h" 230 385 '#FF7EB6')" \
        "$(design_spot "$w" "$h" 497 508 '#9B6BFF')"

    # The prince dragged up: off the stage, not mirrored, his top where the finger took him; the girl tapped.
    check boxes "$out/moved.json" below wutai man
    check dump "$out/moved.json" node man scale '[0.95, 0.95]'
    check dump "$out/moved.json" node girl scale '[-0.95, 0.95]'
    lift=$(awk -v W="$w" -v H="$h" 'BEGIN {
        s = W / 768 < H / 1024 ? W / 768 : H / 1024
        printf "%d %d", W * 0.7 - ((W - 768 * s) / 2 + 540 * s), H * 0.75 - s * (90 + 0.95 * 380) }')
    check png "$out/moved.png" "$size" "$(design_spot "$w" "$h" 497 508 '#9B6BFF' $lift)"
done
exit 0
