# Writes a runner script that plays the make-up step as a player would for a W x H window: paging the tools,
# choosing from the lists of eyes, brows, lashes, eye shadow, eyeliner and hair, painting each of those and
# lipstick and blush onto the face, then leaving by the bar's "next". Shots and dumps: before, halfway (after
# the eyes), after, leave. From the home scene, or with FROM=map from the step map; with CARDS=1 every stroke
# and pick waits out a collection card's pop-up.
# The face layout is fitted to the window (small scale s, centred at the bottom), the bar is fitted to the
# width (b). A tool's stroke point sits off the finger by its tip offset: the finger is placed so that the tip
# runs over the named spot of the face.
function min(a, c) { return a < c ? a : c }
function cards() { if (CARDS) print "wait 6 while @:CollectCardView" }
# A point of the 768x1024 face layout, moved by (dx, dy) bar points.
function p(x, y, dx, dy) { return sprintf("%d %d", ox + x * s + dx * b, y * s + dy * b) }
# A stroke from the tool at PATH along face points, the finger off the tip by (dx, dy).
function stroke(path, n, xs, ys, dx, dy,   i, k, x0, y0) {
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
    cards()
}
function swipe(pages,   i) {
    for (i = 0; i < pages; i++) {
        print "drag " sprintf("%d %d %d %d", W * 0.85, 100 * b, W * 0.15, 100 * b) " 0.2"
        print "wait 0.3"
    }
}
function pick() { print "wait 0.7"; print "tap @:MakeUpListView/quyu/:TableView"; print "wait 0.7"; cards() }
BEGIN {
    s = min(W / 768, H / 1024); b = W / 768; ox = (W - 768 * s) / 2
    bar = ":MakeUpToolView/tool/"
    if (FROM != "map") {
        print "wait 2.5"
        print "tap @:HomeView/start"; print "wait 2"
        print "tap @:SelectGirlView/select_girl#1"; print "wait 2"
    }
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
    # The bar's next button: the face is saved and the step's trophy waits first.
    print "tap @:ZelkButtonLayer/next"
    print "wait 0.2"
    print "dump leave"; print "shot leave"
}
