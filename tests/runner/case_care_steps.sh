# The care steps played from the map by real drags at three screen shapes: every tool lifted off the bar and
# carried over the girl, page by page (STEP_play.steps); the skin changed where the tools passed; the balloons
# and "next" come, the step's trophy is stored, "next" is refused for the award pop-up, which then opens the
# trophy room. A sixth argument plays that step only (mask or spa).
source "$(dirname "$0")/lib.sh"
only=${6:-}
[ -n "$PACK" ] || fail "no content pack given"

# Consent given and every collection card found, so that no card pop-up takes a drag.
cards=""
for n in $(seq 1 12); do cards="$cards, ('collection$n', 'bool', 1)"; done
seed_store "('yinsi_agree', 'bool', 1)$cards"
cp "$WORK/data/settings.sqlite" "$WORK/seeded.sqlite"

# spot X Y COLOUR SHOT: the pixel check of design point (X, Y) of the scene.
spot() {
    check png "$out/$4.png" "$size" "$(design_spot "$w" "$h" "$1" "$2" "$3")"
}

check_mask() {
    # The cheek's dirt is cleaned.
    spot 342 470 "#d7b59a~16" mask-start
    spot 342 470 "#ffe0cc~12" mask-end
}

check_spa() {
    # A spot of the back: bare skin, then oiled, then under a petal.
    spot 274 513 "#ffdcc4~16" spa-start
    spot 274 513 "#ffda9b~16" spa-half
    spot 274 513 "#ff5f8f~40" spa-end
    check dump "$out/spa-start.json" node biao visible false
    check dump "$out/spa-wet.json" node shuidi opacity 255
    check dump "$out/spa-dried.json" node shuidi opacity 1
    for tag in 1 2 3 4; do check dump "$out/spa-patted.json" node "anmo#$tag" opacity 255; done
    check dump "$out/spa-clock.json" node biao visible true
    for tag in 1 2 3 4 5; do
        check dump "$out/spa-clock.json" node "shitou#$tag" opacity 255
        check dump "$out/spa-end.json" node "shitou#$tag" opacity 255
    done
    # The first stone tapped off once the clock had gone, the others left lying.
    check dump "$out/spa-lifted.json" node biao visible false
    check dump "$out/spa-lifted.json" node "shitou#1" opacity 1
    check dump "$out/spa-lifted.json" node "shitou#2" opacity 255
    check png "$out/spa-balloons.png" "$size"
}

played=""
# step, its trophy, its scene number and class.
for step_entry in "mask 1 5 MaskView" "spa 2 6 SpaView"; do
    set -- $step_entry
    step=$1 trophy=$2 scene=$3 class=$4
    [ -z "$only" ] || [ "$only" = "$step" ] || continue
    played=$step
    # size, then the centre of "next" (window points, y up) as the button bar places it at that size.
    for entry in "768x1024 698 864" "1080x1920 981 1620" "1080x2340 981 1974"; do
        set -- $entry
        size=$1
        w=${size%x*}
        h=${size#*x}
        out=$WORK/$step-$size
        mkdir -p "$out/data"
        cp "$WORK/seeded.sqlite" "$out/data/settings.sqlite"
        # A player reaches each step with the trophies of the steps before it.
        if [ "$trophy" -gt 1 ]; then
            sqlite3 "$out/data/settings.sqlite" \
                "INSERT OR REPLACE INTO settings VALUES ('trophy', 'int', $((trophy - 1)));" ||
                fail "cannot seed the trophy"
        fi
        {
            awk -v W="$w" -v H="$h" -f "$SCRIPTS/care_steps.awk" "$SCRIPTS/${step}_play.steps"
            printf 'tap %s %s\nwait 0.5\ndump refused\nshot refused\nwait 6\ndump room\nshot room\n' "$2" "$3"
        } >"$out/$step.script"
        run_host 0 "$step-$size" --headless --size "$size" --seed 3 --data "$out/data" --out "$out" \
            --script "$out/$step.script"

        "check_$step"
        check png "$out/$step-half.png" "$size"
        check dump "$out/$step-end.json" scene "$scene"
        check dump "$out/$step-end.json" has "$class"
        check dump "$out/$step-end.json" has StepEndView
        check dump "$out/refused.json" scene "$scene"
        check dump "$out/refused.json" has TrophyOpenView
        check dump "$out/room.json" scene 11
        check dump "$out/room.json" has TrophyView
        stored=$(sqlite3 "$out/data/settings.sqlite" "SELECT value FROM settings WHERE key = 'trophy'")
        [ "$stored" = "$trophy" ] || fail "$step at $size: trophy stored as '$stored', expected $trophy"
    done
done
[ -n "$played" ] || fail "no step named '$only'"
exit 0
