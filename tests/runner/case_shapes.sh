# Every scene at one screen shape, the sixth argument (runner_shapes_SHAPE): WxH, or WxH-notch for a 120-point
# notch under a 150-point banner. What stands on something stands on it, the step buttons lie on the map's
# road, titles stay clear of the banner strip, and nothing a player taps, nor any face, lies under the button
# bar, closed or fanned out. The backgrounds are scaled to cover the screen and the foregrounds to fit, so only
# nodes of one layout can be relied on to meet.
source "$(dirname "$0")/lib.sh"
[ -n "$PACK" ] || fail "no content pack given"
shape=${6:-}
[ -n "$shape" ] || fail "no screen shape given"
size=${shape%-notch}
screen=(--size "$size")
[ "$shape" = "$size" ] || screen+=(--safe-top 120 --banner-height 150)

# Consent given and every trophy won, so that the trophy room shows all five on their shelves.
seed_store "('yinsi_agree', 'bool', 1), ('trophy', 'int', 5)"
cp "$WORK/data/settings.sqlite" "$WORK/seeded.sqlite"

# refute CHECK...: the check must fail (it can tell a wrong layout from a right one).
refute() {
    "$CHECK" "$@" 2>/dev/null && fail "runner_check $* passes on a wrong pairing"
    return 0
}

# clear DUMP A...: the dump's A nodes lie clear of the bar, closed (DUMP) and fanned out (DUMP_open).
clear() {
    local dump=$1
    shift
    check boxes "$out/$dump.json" clear "$PACK" "$@"
    check boxes "$out/${dump}_open.json" clear "$PACK" "$@"
}

out=$WORK/$shape
mkdir -p "$out/data"
cp "$WORK/seeded.sqlite" "$out/data/settings.sqlite"
for part in rooms prince steps; do
    run_host 0 "$part" --headless "${screen[@]}" --seed 3 --data "$out/data" --out "$out" \
        --script "$SCRIPTS/shapes_$part.script"
done
for shot in home girls map trophy prince; do
    check png "$out/$shot.png" "$size"
done
check dump "$out/home.json" scene 2
check dump "$out/girls.json" scene 3
check dump "$out/map.json" scene 4
check dump "$out/trophy.json" scene 11
check dump "$out/prince.json" scene 9

# The strip is the banner's height + 15 + the safe top at the top of the window.
for shot in home girls map trophy prince; do
    check dump "$out/$shot.json" node banner_bg visible true
done
check boxes "$out/home.json" below title banner_bg
check boxes "$out/home.json" below title texture:zhuyi.png
check boxes "$out/girls.json" below biaoti banner_bg
check boxes "$out/prince.json" below biaoti banner_bg
check boxes "$out/map.json" below chengbao banner_bg
check boxes "$out/map.json" below step7 banner_bg
check boxes "$out/trophy.json" below caiqi banner_bg

for girl in 1 2 3; do
    check boxes "$out/girls.json" stands "select_girl#$girl" "taizi_$girl"
done
refute boxes "$out/girls.json" stands "select_girl#1" taizi_2
check boxes "$out/prince.json" stands ren1 taizi_1
check boxes "$out/prince.json" stands ren2 taizi_2
check boxes "$out/home.json" rests girl ditan
check boxes "$out/home.json" rests man ditan

for step in 1 2 3 4 5 6 7; do
    check boxes "$out/map.json" on "step$step" lu "$PACK"
done
refute boxes "$out/map.json" on "shu#1" lu "$PACK"

for trophy in 1 2 3; do
    check boxes "$out/trophy.json" rests "jiangbei_$trophy" jiazi_1
done
for trophy in 4 5; do
    check boxes "$out/trophy.json" rests "jiangbei_$trophy" jiazi_2
done

# What a player taps and the faces, clear of the bar. Tools on the tool bars' other pages are outside
# the window and left out.
clear girls select_girl texture:selectgirl/face.png
clear map step1 step2 step3 step4 step5 step6 step7
clear prince ren1 ren2 texture:5/3/shenti1_2.png texture:5/3/shenti2_3.png
clear trophy jiangbei_1 jiangbei_2 jiangbei_3 jiangbei_4 jiangbei_5
clear mask lian in:tool
clear spa yanjing in:tool
clear makeup in:tool
clear dressup face close in:tool
clear princestep in:toufa yanjing close in:tool
clear show face yanjing in:toufa
# The room behind the girls is under the bar, as every background is.
refute boxes "$out/girls.json" clear "$PACK" texture:selectgirl/bg.png
exit 0
