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
# Window panes, the floor, the girl's dress and the prince's jacket.
check png "$out/home.png" 768x1024 290,450,20,20=#bfe9ff 700,1000,60,20=#c49be9 170,700,30,30=#ff7eb6 \
    490,560,20,20=#488afc
# The first home visit starts the music.
check log "$out/audio.jsonl" has op='"playBackgroundMusic"' file='"sound/bg.mp3"' loop=true
check log "$out/audio.jsonl" has op='"playEffect"' file='"click_btn.mp3"'

check dump "$out/girls.json" scene 3
check dump "$out/girls.json" has SelectGirlView
check dump "$out/girls.json" lacks HomeView
# The purple curtain, the wooden floor beside the carpet and the carpet.
check png "$out/girls.png" 768x1024 730,300,20,100=#9b6bff 610,985,90,30=#e4b790 384,985,60,30=#9b6bff

check dump "$out/map.json" scene 4
check dump "$out/map.json" has MapView
check dump "$out/map.json" lacks SelectGirlView
check dump "$out/map.json" lacks LoadingView
check dump "$out/map.json" node step1 visible true
check dump "$out/map.json" node step7 visible true
check dump "$out/map.json" node step2hui visible false
check dump "$out/map.json" node step6hui visible false
# Grass and sky.
check png "$out/map.png" 768x1024 700,700,40,40=#81d786 200,80,40,20=#cdecff
check log "$out/host.jsonl" lacks method='"onCommon"'

check dump "$out/trophy.json" scene 11
check dump "$out/trophy.json" has TrophyView
check dump "$out/trophy.json" lacks MapView
check dump "$out/trophy.json" lacks LoadingView
# The floor and a grey trophy base.
check png "$out/trophy.png" 768x1024 0,900,768,100=#d7a278 160,380,50,15=#8a8496
