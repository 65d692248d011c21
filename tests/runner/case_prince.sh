# The prince step played as a player would, at 3:4 and 9:19.5: from the map into the prince selection, the
# second prince chosen and "next" into the step; a top tapped in its list, long boots dragged out of their
# list and dropped far from him (long trousers follow, trousers and short boots go), the boots button sliding
# the bars down with the list kept, the handle closing the bars. Shots before, dressed and closed; the items
# must lie on the prince at both shapes, and the list must stay clear of the bar's "next" button.
source "$(dirname "$0")/lib.sh"
[ -n "$PACK" ] || fail "no content pack given"
# Consent given, every card found and the step's trophy already won, so that no award comes over the list.
cards=""
for n in 1 2 3 4 5 6 7 8 9 10 11 12; do cards="$cards, ('collection$n', 'bool', 1)"; done
seed_store "('yinsi_agree', 'bool', 1), ('trophy', 'int', 5)$cards"
cp "$WORK/data/settings.sqlite" "$WORK/seeded.sqlite"

# The list's table centre is its third cell (item 2) once the list has run back to its start.
write_script() {
    awk -v W="$1" -v H="$2" 'BEGIN {
        bar = "@:PrinceToolView/tool/tool1/"
        big = W / 768 > H / 1024 ? W / 768 : H / 1024
        s = W / 768 < H / 1024 ? W / 768 : H / 1024
        print "wait 2.5"
        print "tap @:HomeView/start"; print "wait 2"
        print "tap @:SelectGirlView/select_girl#1"; print "wait 2"
        print "tap @:MapView/step5"; print "wait 2.5"
        print "tap @:PrinceSelectView/ren2"; print "wait 0.5"
        # The bar'"'"'s next button (top right) leads from the selection into the step.
        printf "tap %d %d\n", W - 70 * s, H - 160 * big
        print "wait 2"
        print "dump before"; print "shot before"
        print "tap " bar "shangyi"; print "wait 0.8"
        print "tap @:PrinceListView/quyu/:TableView"; print "wait 1.2"
        print "tap " bar "changxiezi"; print "wait 0.8"
        printf "drag @:PrinceListView/quyu/:TableView %d %d 0.5\n", W * 0.05, H * 0.9
        print "wait 1.2"
        print "dump dressed"; print "shot dressed"
        print "tap @:PrinceTool1View/open"; print "wait 0.8"
        print "tap @:PrinceTool1View/close"; print "wait 0.8"
        print "dump closed"; print "shot closed"
    }'
}

for size in 768x1024 1080x2340; do
    out=$WORK/$size
    mkdir -p "$out/data"
    cp "$WORK/seeded.sqlite" "$out/data/settings.sqlite"
    write_script "${size%x*}" "${size#*x}" >"$WORK/prince-$size.script"
    run_host 0 "prince-$size" --headless --size "$size" --seed 5 --data "$out/data" --out "$out" \
        --script "$WORK/prince-$size.script"
    for shot in before dressed closed; do
        check png "$out/$shot.png" "$size"
    done
    check dump "$out/before.json" scene 10
    for class in PrinceView PrinceToolView PrinceTool1View PrinceListView; do
        check dump "$out/before.json" has "$class"
    done
    check dump "$out/before.json" lacks PrinceSelectView
    # The second prince in the outfit he was chosen in.
    check dump "$out/before.json" node shenti texture '"5/3/shenti2_4.png"'
    check dump "$out/before.json" node shou texture '"5/3/shenti2_1.png"'
    check boxes "$out/before.json" on texture:5/2/xiku6.png texture:5/3/shenti2_4.png "$PACK"
    check boxes "$out/before.json" on texture:5/2/shangyi1.png texture:5/3/shenti2_4.png "$PACK"

    # Top 2 tapped; long boots 2 dropped at the far bottom left went on, with long trousers 1, and the
    # trousers and short boots went (the game tests look at the layers).
    check boxes "$out/dressed.json" on texture:5/2/shangyi2.png texture:5/3/shenti2_4.png "$PACK"
    check boxes "$out/dressed.json" on texture:5/2/changxue2.png texture:5/3/shenti2_4.png "$PACK"
    check boxes "$out/dressed.json" on texture:5/2/changku1.png texture:5/3/shenti2_4.png "$PACK"
    check dump "$out/dressed.json" node open visible true
    check dump "$out/dressed.json" node close visible false
    # The list, kept by the boots button, lies under the bar's next button.
    check boxes "$out/dressed.json" below texture:makeup/list_bg.png texture:mainbtn_next.png
    check log "$out/audio.jsonl" has op='"playEffect"' file='"lingling.mp3"'
    check dump "$out/closed.json" node open visible true
    check log "$out/host.jsonl" has method='"showInterstitial"'
done
