source "$(dirname "$0")/lib.sh"
# glimmerova preview draws layouts of the pack as the game places them: the salon covers the window, the
# girl's face fits above the bar on the bottom edge, the bar strip spans the width.
run_host 0 tall preview mask_bg.csb:center:big mask.csb mask_ui.csb:center-bottom:full-x --size 1080x1920 \
    --out "$WORK/tall.png"
check png "$WORK/tall.png" 1080x1920 "540,1000,20,20=#ffdcc4" "540,1880,40,20=#ffcde1" "20,100,40,40=#fff3f8"
run_host 0 design preview mask.csb --out "$WORK/design.png"
check png "$WORK/design.png" 768x1024 "384,404,10,10=#ffdcc4" "10,10,5,5=#000000"

run_host 2 alignment preview mask.csb:middle --out "$WORK/never.png"
check text "$WORK/alignment.err" contains 'unknown alignment "middle"'
run_host 2 no-out preview mask.csb
# An option the preview does not know is named as unknown, wherever it stands.
for at in last first; do
    if [ "$at" = last ]; then args=(mask.csb --out "$WORK/never.png" --bogus); else args=(--bogus 1 mask.csb); fi
    run_host 2 "bogus-$at" preview "${args[@]}"
    check text "$WORK/bogus-$at.err" contains 'glimmerova preview: unknown option "--bogus"'
done
run_host 1 missing preview nothing.csb --out "$WORK/never.png"
check text "$WORK/missing.err" contains "cannot load the layout nothing.csb"
[ ! -e "$WORK/never.png" ] || fail "a failed preview wrote a picture"

# --names writes each shown node's name at its centre: the layout's root "mask_ui" in the middle of the
# otherwise black window; the rest of the picture stays as it was.
run_host 0 plain preview mask_ui.csb:center-bottom:full-x --out "$WORK/plain.png"
run_host 0 names preview mask_ui.csb:center-bottom:full-x --names --out "$WORK/names.png"
check png "$WORK/plain.png" 768x1024 "355,505,58,14=#000000~0"
check png "$WORK/names.png" 768x1024 "10,10,100,100=#000000~0" "384,940,10,10=#ffdcea"
! "$CHECK" png "$WORK/names.png" 768x1024 "355,505,58,14=#000000~8" >/dev/null ||
    fail "--names drew no name where the root is"
printf 'missing pictures: 0\n' | cmp -s - "$WORK/names.out" || fail "a complete layout reported: $(cat "$WORK/names.out")"

# A picture gone from the pack: the one node that wants it is named, and the picture is still written.
cp -r "$PACK" "$WORK/pack"
rm "$WORK/pack/common/2/3/jingyou.png"
run_host 0 gone preview spa_ui.csb mask.csb --content "$WORK/pack" --out "$WORK/gone.png"
check png "$WORK/gone.png" 768x1024
printf '%s\n' 'missing picture: spa_ui.csb: tool/tool3/jingyou#1 wants "2/3/jingyou.png"' 'missing pictures: 1' |
    cmp -s - "$WORK/gone.out" || fail "the missing picture report is: $(cat "$WORK/gone.out")"
