# Won trophies and a moved trophy's place survive a restart; the place is kept in the parent space of the
# trophies, which at 768x1024 is the window's.
source "$(dirname "$0")/lib.sh"

# A short first run creates the store; then two trophies are won and consent is given, as an earlier
# session would have left them.
seed_store "('yinsi_agree', 'bool', 1), ('trophy', 'int', 2)"

out=$WORK/move
run_host 0 move --headless --data "$WORK/data" --out "$out" --script "$SCRIPTS/trophy_move.script"
check dump "$out/room.json" scene 11
check dump "$out/room.json" has TrophyView
check dump "$out/room.json" lacks TrophyOpenView
check dump "$out/room.json" node jiangbei_1 position '[196, 710]'
# The drag hint (the hand head2.png) shows on the first visit with a trophy.
check text "$out/room.json" contains head2.png
check dump "$out/moved.json" node jiangbei_1 position '[300, 500]'

out=$WORK/restart
run_host 0 restart --headless --data "$WORK/data" --out "$out" --script "$SCRIPTS/trophy_room.script"
check dump "$out/room.json" scene 11
check dump "$out/room.json" has TrophyView
check dump "$out/room.json" node jiangbei_1 position '[300, 500]'
check dump "$out/room.json" node jiangbei_1 visible true
check dump "$out/room.json" node jiangbei_2 position '[396, 710]'
check dump "$out/room.json" node jiangbei_2 visible true
check dump "$out/room.json" node jiangbei_3 visible false
check dump "$out/room.json" node jiangbeihui_3 visible true
check dump "$out/room.json" node jiangbeihui_1 visible false
# The first visit stored the layout places, so the drag hint does not come back.
grep -q 'head2.png' "$out/room.json" && fail "the drag hint shows again after a restart"
exit 0
