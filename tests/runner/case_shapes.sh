# Every scene built so far at 3:4, 9:16 and 9:19.5 screens (and the window's default 720x1280): what stands on
# something stands on it, the step buttons lie on the map's road, and titles stay clear of the banner strip.
# The backgrounds are scaled to cover the screen and the foregrounds to fit, so only nodes of one layout can
# be relied on to meet.
source "$(dirname "$0")/lib.sh"
[ -n "$PACK" ] || fail "no content pack given"

# Consent given and every trophy won, so that the trophy room shows all five on their shelves.
seed_store "('yinsi_agree', 'bool', 1), ('trophy', 'int', 5)"
cp "$WORK/data/settings.sqlite" "$WORK/seeded.sqlite"

# refute CHECK...: the check must fail (it can tell a wrong layout from a right one).
refute() {
    "$CHECK" "$@" 2>/dev/null && fail "runner_check $* passes on a wrong pairing"
    return 0
}

for size in 768x1024 720x1280 1080x1920 1080x2340; do
    out=$WORK/$size
    mkdir -p "$out/data"
    cp "$WORK/seeded.sqlite" "$out/data/settings.sqlite"
    run_host 0 "rooms-$size" --headless --size "$size" --seed 3 --data "$out/data" --out "$out" \
        --script "$SCRIPTS/shapes_rooms.script"
    run_host 0 "prince-$size" --headless --size "$size" --seed 3 --data "$out/data" --out "$out" \
        --script "$SCRIPTS/shapes_prince.script"
    for shot in home girls map trophy prince; do
        check png "$out/$shot.png" "$size"
    done
    check dump "$out/home.json" scene 2
    check dump "$out/girls.json" scene 3
    check dump "$out/map.json" scene 4
    check dump "$out/trophy.json" scene 11
    check dump "$out/prince.json" scene 9

    # The strip is the banner's 50 points + 15 + the safe top (0) at the top of the window.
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
done
exit 0
