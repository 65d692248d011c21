# Writes a runner script that plays the dress-up step as a player would for a W x H window: a dress tapped in
# its list, a necklace dragged out of its list and dropped far from the girl, the shoes button sliding the bars
# down with the list kept and a pair of shoes tapped, the handle opening and closing the bars. Shots and dumps:
# before, dressed, shoes, opened (dump), closed. From the home scene, or with FROM=map from the step map; with
# CARDS=1 every tapped item waits out a collection card's pop-up.
# The list's table centre is its third cell (item 2) once the list has run back to its start.
function cards() { if (CARDS) print "wait 6 while @:CollectCardView" }
BEGIN {
    bar = "@:DressUpToolView/tool/tool1/"
    if (FROM != "map") {
        print "wait 2.5"
        print "tap @:HomeView/start"; print "wait 2"
        print "tap @:SelectGirlView/select_girl#1"; print "wait 2"
    }
    print "tap @:MapView/step4"; print "wait 2.5"
    print "dump before"; print "shot before"
    print "tap " bar "lianyiqun"; print "wait 0.8"
    print "tap @:DressUpListView/quyu/:TableView"; print "wait 1.2"; cards()
    print "tap " bar "xianglian"; print "wait 0.8"
    printf "drag @:DressUpListView/quyu/:TableView %d %d 0.5\n", W * 0.05, H * 0.9
    print "wait 1.2"
    print "dump dressed"; print "shot dressed"
    print "tap " bar "xiezi"; print "wait 0.8"
    print "dump shoes"; print "shot shoes"
    print "tap @:DressUpListView/quyu/:TableView"; print "wait 1.2"; cards()
    print "tap @:DressUpTool1View/open"; print "wait 0.8"
    print "dump opened"
    print "tap @:DressUpTool1View/close"; print "wait 0.8"
    print "dump closed"; print "shot closed"
}
