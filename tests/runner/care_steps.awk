# Writes a runner script that plays a care step by real touches for one window size. Input lines:
#   page N                      swipe the bar to page N (one swipe a page, right to left)
#   tool BX BY                  press the tool at bar design point (BX, BY) and lift it off the bar
#   to X Y                      carry it to scene design point (X, Y)
#   sweep X1 X2 Y N             carry it N times from X1 to X2 and back along y = Y, in steps of 20
#   up                          let it go, and wait for its return
#   enter N                     from the home scene (with FROM=map: from the step map) into map step N
#   tap X Y | wait S | shot NAME | dump NAME | raw LINE
# W and H are the window size; the scene is placed bottom-centre at the small scale, the bar at W / 768.
# With CARDS=1 every tool release and tap waits out a collection card's pop-up, as a player on a first start
# would (it swallows touches for about 5 s).
BEGIN { s = W / 768; if (H / 1024 < s) s = H / 1024; b = W / 768; page = 1 }
function cards() { if (CARDS) print "wait 6 while @:CollectCardView" }
function sx(x) { return W / 2 + (x - 384) * s }
function sy(y) { return y * s }
function go(x, y) { printf "move %.1f %.1f\n", sx(x), sy(y); lx = x; ly = y }
$1 == "page" {
    while (page < $2) { printf "drag %.1f %.1f %.1f %.1f 0.3\nwait 0.4\n", 0.85 * W, 30 * b, 0.2 * W, 30 * b; page++ }
    next
}
$1 == "tool" {
    tx = W / 2 + ($2 - 384) * b; ty = $3 * b
    printf "down %.1f %.1f\nmove %.1f %.1f\nmove %.1f %.1f\n", tx, ty, tx, ty + 45 * b, tx, ty + 90 * b
    next
}
$1 == "enter" {
    if (FROM != "map") print "wait 2.5\ntap @:HomeView/start\nwait 2.5\ntap @:SelectGirlView/select_girl#1\nwait 2.5"
    printf "tap @:MapView/step%d\nwait 3.5\n", $2
    next
}
$1 == "to" { go($2, $3); next }
$1 == "sweep" {
    for (n = 0; n < $5; n++) {
        for (x = $2; x <= $3; x += 20) go(x, $4)
        for (x = $3; x >= $2; x -= 20) go(x, $4)
    }
    next
}
$1 == "up" { printf "up %.1f %.1f\nwait 0.7\n", sx(lx), sy(ly); cards(); next }
$1 == "tap" { printf "tap %.1f %.1f\nwait 0.7\n", sx($2), sy($3); cards(); next }
$1 == "raw" { $1 = ""; print substr($0, 2); next }
{ print }
