# The facial step played from the map by real drags at three screen shapes: every tool lifted off the bar and
# carried over the girl, page by page; the dirt on her cheek is gone where the tools passed; the balloons and
# "next" come, trophy 1 is stored, "next" is refused for the award pop-up, which then opens the trophy room.
source "$(dirname "$0")/lib.sh"
[ -n "$PACK" ] || fail "no content pack given"

# Consent given and every collection card found, so that no card pop-up takes a drag.
cards=""
for n in $(seq 1 12); do cards="$cards, ('collection$n', 'bool', 1)"; done
seed_store "('yinsi_agree', 'bool', 1)$cards"
cp "$WORK/data/settings.sqlite" "$WORK/seeded.sqlite"

# size, then the centre of "next" (window points, y up) as the button bar places it at that size.
for entry in "768x1024 698 864" "1080x1920 981 1620" "1080x2340 981 1974"; do
    set -- $entry
    size=$1
    w=${size%x*}
    h=${size#*x}
    out=$WORK/$size
    mkdir -p "$out/data"
    cp "$WORK/seeded.sqlite" "$out/data/settings.sqlite"
    {
        awk -v W="$w" -v H="$h" -f "$SCRIPTS/care_steps.awk" "$SCRIPTS/mask_play.steps"
        printf 'tap %s %s\nwait 0.5\ndump refused\nshot refused\nwait 6\ndump room\nshot room\n' "$2" "$3"
    } >"$out/mask.script"
    run_host 0 "mask-$size" --headless --size "$size" --seed 3 --data "$out/data" --out "$out" \
        --script "$out/mask.script"

    # The cheek's dirt at design point (342, 470) of the scene, in picture pixels from the top left.
    read -r x y < <(awk -v W="$w" -v H="$h" 'BEGIN { s = W / 768; if (H / 1024 < s) s = H / 1024;
        printf "%d %d\n", W / 2 + (342 - 384) * s - 2, H - 470 * s - 2 }')
    check png "$out/mask-start.png" "$size" "$x,$y,4,4=#d7b59a~16"
    check png "$out/mask-end.png" "$size" "$x,$y,4,4=#ffe0cc~12"
    check png "$out/mask-half.png" "$size"
    check dump "$out/mask-end.json" scene 5
    check dump "$out/mask-end.json" has MaskView
    check dump "$out/mask-end.json" has StepEndView
    check dump "$out/refused.json" scene 5
    check dump "$out/refused.json" has TrophyOpenView
    check dump "$out/room.json" scene 11
    check dump "$out/room.json" has TrophyView
    stored=$(sqlite3 "$out/data/settings.sqlite" "SELECT value FROM settings WHERE key = 'trophy'")
    [ "$stored" = 1 ] || fail "$size: trophy stored as '$stored', expected 1"
done
exit 0
