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
run_host 1 missing preview nothing.csb --out "$WORK/never.png"
check text "$WORK/missing.err" contains "cannot load the layout nothing.csb"
[ ! -e "$WORK/never.png" ] || fail "a failed preview wrote a picture"
