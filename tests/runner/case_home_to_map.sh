source "$(dirname "$0")/lib.sh"
out=$WORK/out
run_host 0 run --headless --data "$WORK/data" --out "$out" --script "$SCRIPTS/home_to_map.script"

check dump "$out/home.json" scene 2
check dump "$out/home.json" has HomeView
check dump "$out/home.json" has YinSiZhengCeShuPingView
check dump "$out/home.json" lacks LoadingView
check dump "$out/home.json" lacks YinSiView
# Between two blinks: the girl's eyes are open and her eyelids hidden.
check dump "$out/home.json" node yanpi visible false
check dump "$out/home.json" node title position '[384, 785]'
check png "$out/home.png" 768x1024
# The first home visit starts the music.
check log "$out/audio.jsonl" has op='"playBackgroundMusic"' file='"sound/bg.mp3"' loop=true
check log "$out/audio.jsonl" has op='"playEffect"' file='"click_btn.mp3"'

check dump "$out/girls.json" scene 3
check dump "$out/girls.json" has SelectGirlView
check dump "$out/girls.json" lacks HomeView
check png "$out/girls.png" 768x1024

check dump "$out/map.json" scene 4
check dump "$out/map.json" has MapView
check dump "$out/map.json" lacks SelectGirlView
check dump "$out/map.json" lacks LoadingView
check dump "$out/map.json" node step1 visible true
check dump "$out/map.json" node step7 visible true
check dump "$out/map.json" node step2hui visible false
check dump "$out/map.json" node step6hui visible false
check png "$out/map.png" 768x1024
check log "$out/host.jsonl" lacks method='"onCommon"'

check dump "$out/trophy.json" scene 11
check dump "$out/trophy.json" has TrophyView
check dump "$out/trophy.json" lacks MapView
check dump "$out/trophy.json" lacks LoadingView
check png "$out/trophy.png" 768x1024
