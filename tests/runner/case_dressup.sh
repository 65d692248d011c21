# The dress-up step played as a player would, at 3:4 and 9:19.5: from the map into the step, a dress tapped
# in its list, a necklace dragged out of its list and dropped far from the girl, the shoes button sliding the
# bars down with the list kept, the handle opening and closing the bars. Shots before, dressed, shoes and
# closed; the items must lie on the girl at both shapes (dressup_play.awk).
source "$(dirname "$0")/lib.sh"
[ -n "$PACK" ] || fail "no content pack given"
# Consent given, every card found and the step's trophy already won, so that no award comes over the list.
cards=""
for n in 1 2 3 4 5 6 7 8 9 10 11 12; do cards="$cards, ('collection$n', 'bool', 1)"; done
seed_store "('yinsi_agree', 'bool', 1), ('trophy', 'int', 4)$cards"
cp "$WORK/data/settings.sqlite" "$WORK/seeded.sqlite"

for size in 768x1024 1080x2340; do
    out=$WORK/$size
    mkdir -p "$out/data"
    cp "$WORK/seeded.sqlite" "$out/data/settings.sqlite"
    awk -v W="${size%x*}" -v H="${size#*x}" -f "$SCRIPTS/dressup_play.awk" >"$WORK/dressup-$size.script"
    run_host 0 "dressup-$size" --headless --size "$size" --seed 5 --data "$out/data" --out "$out" \
        --script "$WORK/dressup-$size.script"
    for shot in before dressed shoes closed; do
        check png "$out/$shot.png" "$size"
    done
    check dump "$out/before.json" scene 8
    for class in DressUpView DressUpToolView DressUpTool1View DressUpListView; do
        check dump "$out/before.json" has "$class"
    done
    check dump "$out/before.json" lacks MapView
    check dump "$out/before.json" node shenti texture '"4/1/shenti1.png"'
    check boxes "$out/before.json" on texture:4/3/yifu1.png texture:4/1/shenti1.png "$PACK"

    # Dress 2 tapped; necklace 2 dropped at the far top left still went on.
    check boxes "$out/dressed.json" on texture:4/3/yifu2.png texture:4/1/shenti1.png "$PACK"
    check boxes "$out/dressed.json" on texture:4/3/xianglian2.png texture:4/1/shenti1.png "$PACK"
    check log "$out/audio.jsonl" has op='"playEffect"' file='"lingling.mp3"'

    # Shoes: the bars are down, the list stays with the shoes; "open" brings the bars back; "close" sends the
    # bars down and the list out.
    check dump "$out/shoes.json" node open visible true
    check dump "$out/shoes.json" node close visible false
    check dump "$out/opened.json" node close visible true
    check dump "$out/opened.json" node open visible false
    check dump "$out/closed.json" node open visible true
    # Shoes 2 tapped while the bars were down.
    check boxes "$out/closed.json" on texture:4/3/xie2.png texture:4/1/shenti1.png "$PACK"
    check log "$out/host.jsonl" has method='"showInterstitial"'
done
