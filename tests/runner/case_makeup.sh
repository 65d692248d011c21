# The make-up step played as a player would, at 3:4, 9:16 and 9:19.5: from the map into the step, paging the
# tools, choosing from the lists of eyes, brows, lashes, eye shadow, eyeliner and hair, painting each of those
# and lipstick and blush onto the face, then leaving by the bar (the face is captured and the step's trophy is
# awarded). Shots before, halfway (after the eyes) and after; the painted layers and the eyes must lie on the
# face at every shape.
source "$(dirname "$0")/lib.sh"
[ -n "$PACK" ] || fail "no content pack given"
# Consent given and every card found, so that no card award comes over the face while it is made up.
cards=""
for n in 1 2 3 4 5 6 7 8 9 10 11 12; do cards="$cards, ('collection$n', 'bool', 1)"; done
seed_store "('yinsi_agree', 'bool', 1)$cards"
cp "$WORK/data/settings.sqlite" "$WORK/seeded.sqlite"

for size in 768x1024 1080x1920 1080x2340; do
    w=${size%x*}
    h=${size#*x}
    out=$WORK/$size
    mkdir -p "$out/data"
    cp "$WORK/seeded.sqlite" "$out/data/settings.sqlite"
    awk -v W="$w" -v H="$h" -f "$SCRIPTS/makeup_play.awk" >"$WORK/makeup-$size.script"
    run_host 0 "makeup-$size" --headless --size "$size" --seed 5 --data "$out/data" --out "$out" \
        --script "$WORK/makeup-$size.script"
    for shot in before halfway after leave; do
        check png "$out/$shot.png" "$size"
    done
    check dump "$out/before.json" scene 7
    check dump "$out/before.json" has MakeUpView
    check dump "$out/before.json" has MakeUpToolView
    check dump "$out/before.json" lacks MapView
    check dump "$out/before.json" node toujin visible true
    check dump "$out/before.json" node meimao texture '"3/3/meimao1_1.png"'
    # Bare lips and cheeks, blue eyes (eyes 12) under the towel.
    lips=$(design_spot "$w" "$h" 330 455 '#f59ca1~16')
    blush_left=$(design_spot "$w" "$h" 205 500 '#ffcfbb~16')
    blush_right=$(design_spot "$w" "$h" 475 500 '#ffcfbb~16')
    iris=$(design_spot "$w" "$h" 232 563 '#74b6ed~20')
    check png "$out/before.png" "$size" "$lips" "$blush_left" "$blush_right" "$iris"

    # The eyes list's third cell (eyes 2): green eyes on the face.
    check dump "$out/halfway.json" scene 7
    check boxes "$out/halfway.json" on texture:3/3/tongkong2.png texture:3/3/tou1.png "$PACK"
    check png "$out/halfway.png" "$size" "$(design_spot "$w" "$h" 232 563 '#68ad80~20')"

    # Every layer was painted (a painted layer shows a picture of its own, not its file), the hair is on
    # and the towel off; lipstick 3 on the lips, blush 2 on both cheeks, brown hair beside the face.
    for layer in meimao jiemao yanying yanxian kouhong saihong; do
        check dump "$out/after.json" node "$layer" texture '""'
    done
    check dump "$out/after.json" node toujin visible false
    check boxes "$out/after.json" on texture:3/3/toufa_qiqn2.png texture:3/3/tou1.png "$PACK"
    check png "$out/after.png" "$size" "$(design_spot "$w" "$h" 330 455 '#ff7a5a~20')" \
        "$(design_spot "$w" "$h" 205 500 '#ffb08e~16')" "$(design_spot "$w" "$h" 475 500 '#ffb08e~16')" \
        "$(design_spot "$w" "$h" 232 563 '#68ad80~20')" "$(design_spot "$w" "$h" 100 300 '#7a4a2a~20')"
    check log "$out/audio.jsonl" has op='"playEffect"' file='"shua.mp3"'
    check log "$out/audio.jsonl" has op='"playEffect"' file='"lizilingling.mp3"' loop=true
    check log "$out/audio.jsonl" has op='"stopEffect"' file='"lizilingling.mp3"'

    # Leaving by the bar captures the face (a window-sized render texture kept in the scene) and shows the
    # step's trophy first: the scene stays.
    check dump "$out/leave.json" scene 7
    check dump "$out/after.json" lacks RenderTexture
    check dump "$out/leave.json" has RenderTexture
    check dump "$out/leave.json" has TrophyOpenView
    check log "$out/host.jsonl" has method='"showInterstitial"'
done
