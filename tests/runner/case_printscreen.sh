# The bar's save button on the map opens the screenshot frame; photo then e-mail on the same capture ask the
# host for one path, write one complete PNG of the window's size there, and tell the host to save it, then to
# mail it; closing removes the frame.
source "$(dirname "$0")/lib.sh"

out=$WORK/out
run_host 0 run --headless --data "$WORK/data" --out "$out" --script "$SCRIPTS/printscreen.script"

check dump "$out/bar.json" scene 4
check dump "$out/frame.json" has PrintScreenView
check dump "$out/frame.json" node photo visible true
check log "$out/audio.jsonl" has op='"playEffect"' file='"xiangji.mp3"'
# The pale pink photo frame over the dimmed map.
check png "$out/frame.png" 768x1024 100,500,8,20=#ffe1ef 50,150,20,20=#664955

photo=$out/photos/shot-1.png
[ -f "$photo" ] || fail "no screenshot at $photo"
[ "$(ls "$out/photos")" = "shot-1.png" ] || fail "other files beside the screenshot: $(ls "$out/photos")"
# The map's sky where the bar's settings button is on screen: the bar is not in the picture.
check png "$photo" 768x1024 50,150,20,20=#d7efff 384,40,20,20=#c6e9ff

log=$out/host.jsonl
check log "$log" has method='"getSDPictures"' result="\"$photo\""
[ "$(grep -c '"method":"getSDPictures"' "$log")" = 1 ] || fail "getSDPictures asked more than once"
[ "$(grep -c '"method":"savePrintScreen"' "$log")" = 1 ] || fail "savePrintScreen not told exactly once"
[ "$(grep -c '"method":"sendEmailPrintScreen"' "$log")" = 1 ] || fail "sendEmailPrintScreen not told exactly once"
check log "$log" before getSDPictures savePrintScreen
check log "$log" before savePrintScreen sendEmailPrintScreen

check dump "$out/closed.json" lacks PrintScreenView
check dump "$out/closed.json" has MapView
exit 0
