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

# The script for a W x H window. The face layout is fitted to the window (small scale s, centred at the
# bottom), the bar is fitted to the width (b). A tool's stroke point sits off the finger by its tip offset:
# the finger is placed so that the tip runs over the named spot of the face.
write_script() {
    awk -v W="$1" -v H="$2" '
    function min(a, c) { return a < c ? a : c }
    function max(a, c) { return a > c ? a : c }
    # A point of the 768x1024 face layout, moved by (dx, dy) bar points.
    function p(x, y, dx, dy) { return sprintf("%d %d", ox + x * s + dx * b, y * s + dy * b) }
    # A stroke from the tool at PATH along face points, the finger off the tip by (dx, dy).
    function stroke(path, n, xs, ys, dx, dy,   i, k, x0, y0, x1, y1) {
        print "down @" path
        print "wait 0.1"
        split(xs, X, " "); split(ys, Y, " ")
        for (i = 1; i < n; i++)
            for (k = 0; k < 8; k++) {
                x0 = X[i] + (X[i + 1] - X[i]) * k / 8; y0 = Y[i] + (Y[i + 1] - Y[i]) * k / 8
                print "move " p(x0, y0, dx, dy)
            }
        print "up " p(X[n], Y[n], dx, dy)
        print "wait 0.6"
    }
    function swipe(pages,   i) {
        for (i = 0; i < pages; i++) {
            print "drag " sprintf("%d %d %d %d", W * 0.85, 100 * b, W * 0.15, 100 * b) " 0.2"
            print "wait 0.3"
        }
    }
    function pick() { print "wait 0.7"; print "tap @:MakeUpListView/quyu/:TableView"; print "wait 0.7" }
    BEGIN {
        s = min(W / 768, H / 1024); b = W / 768; ox = (W - 768 * s) / 2
        bar = ":MakeUpToolView/tool/"
        print "wait 2.5"
        print "tap @:HomeView/start"; print "wait 2"
        print "tap @:SelectGirlView/select_girl#1"; print "wait 2"
        print "tap @:MapView/step3"; print "wait 2.5"
        print "dump before"; print "shot before"
        # Foundation: particles only.
        stroke(bar "tool1/fendi", 3, "200 340 480", "560 640 560", 0, -60)
        # Brows: the list of pencil 2, its third tip; the pencil lies turned: its tip is left of the finger.
        swipe(1)
        print "tap @" bar "tool2/meimao2"; pick()
        stroke(bar "tool2/meimao2", 4, "180 300 380 500", "660 660 660 660", 75, -17)
        # Lashes: brush 1.
        swipe(1)
        print "tap @" bar "tool3/jiemao1"; pick()
        stroke(bar "tool3/jiemao1", 4, "190 310 370 490", "600 600 600 600", 36, -61)
        # Eyes, then eye shadow.
        swipe(1)
        print "tap @" bar "tool4/yanjing_guan"; pick()
        print "dump halfway"; print "shot halfway"
        print "tap @" bar "tool4/yanying"; pick()
        stroke(bar "tool4/yanying", 6, "190 310 310 370 490 490", "610 610 590 590 610 590", 36, -61)
        # Eyeliner, then hair.
        swipe(1)
        print "tap @" bar "tool5/yanxian"; pick()
        stroke(bar "tool5/yanxian", 4, "190 310 370 490", "585 585 585 585", 36, -61)
        print "tap @" bar "tool5/toufa"; pick()
        # Lipstick 3, then (three pages on) blush 2.
        swipe(1)
        stroke(bar "tool6/kouhong#3", 5, "290 390 390 290 340", "460 460 445 445 455", 36, -61)
        swipe(3)
        stroke(bar "tool9/saihong#2", 6, "170 250 250 170 430 510", "500 500 480 480 500 480", 55, -55)
        print "dump after"; print "shot after"
        # The bar'"'"'s next button (top right): the face is saved and the step'"'"'s trophy waits first.
        printf "tap %d %d\n", W - 70 * s, H - 160 * max(W / 768, H / 1024)
        print "wait 0.2"
        print "dump leave"; print "shot leave"
    }'
}

for size in 768x1024 1080x1920 1080x2340; do
    w=${size%x*}
    h=${size#*x}
    out=$WORK/$size
    mkdir -p "$out/data"
    cp "$WORK/seeded.sqlite" "$out/data/settings.sqlite"
    write_script "$w" "$h" >"$WORK/makeup-$size.script"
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
    lips=$(spot "$w" "$h" 330 455 '#f59ca1~16')
    blush_left=$(spot "$w" "$h" 205 500 '#ffcfbb~16')
    blush_right=$(spot "$w" "$h" 475 500 '#ffcfbb~16')
    iris=$(spot "$w" "$h" 232 563 '#74b6ed~20')
    check png "$out/before.png" "$size" "$lips" "$blush_left" "$blush_right" "$iris"

    # The eyes list's third cell (eyes 2): green eyes on the face.
    check dump "$out/halfway.json" scene 7
    check boxes "$out/halfway.json" on texture:3/3/tongkong2.png texture:3/3/tou1.png "$PACK"
    check png "$out/halfway.png" "$size" "$(spot "$w" "$h" 232 563 '#68ad80~20')"

    # Every layer was painted (a painted layer shows a picture of its own, not its file), the hair is on
    # and the towel off; lipstick 3 on the lips, blush 2 on both cheeks, brown hair beside the face.
    for layer in meimao jiemao yanying yanxian kouhong saihong; do
        check dump "$out/after.json" node "$layer" texture '""'
    done
    check dump "$out/after.json" node toujin visible false
    check boxes "$out/after.json" on texture:3/3/toufa_qiqn2.png texture:3/3/tou1.png "$PACK"
    check png "$out/after.png" "$size" "$(spot "$w" "$h" 330 455 '#ff7a5a~20')" \
        "$(spot "$w" "$h" 205 500 '#ffb08e~16')" "$(spot "$w" "$h" 475 500 '#ffb08e~16')" \
        "$(spot "$w" "$h" 232 563 '#68ad80~20')" "$(spot "$w" "$h" 100 300 '#7a4a2a~20')"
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
