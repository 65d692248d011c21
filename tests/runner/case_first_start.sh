source "$(dirname "$0")/lib.sh"
out=$WORK/out
run_host 0 run --headless --data "$WORK/data" --out "$out" --script "$SCRIPTS/first_start.script"

check dump "$out/consent.json" scene 0
check dump "$out/consent.json" has YinSiView
check dump "$out/consent.json" lacks LogoView
check dump "$out/consent.json" node di scale '[1, 1]'
# The consent dialog: white card, pink frame and green agree button on black.
check png "$out/consent.png" 768x1024 20,20=#000000 120,600=#ffffff 94,500=#ff7eb6 440,780=#5ccf5c
# The launch places the banner, and the splash is asked for only once the player agreed (not before the frame of the consent dump, 60).
check log "$out/host.jsonl" has method='"setBannerY"' args='["0"]' found=true
check log "$out/host.jsonl" has method='"getBannerHeight"' found=true result='"50"'
check log "$out/host.jsonl" before getBannerHeight showSplash
check log "$out/host.jsonl" before showSplash onAllInit
check log "$out/host.jsonl" from showSplash 60
check log "$out/host.jsonl" has method='"showSplash"' signature='"()V"' found=true

check dump "$out/logo.json" scene 1
check dump "$out/logo.json" has LogoView
check dump "$out/logo.json" lacks YinSiView
check dump "$out/logo.json" lacks LoadingView
# The logo: a white disc on a gradient from lilac to pink.
check png "$out/logo.png" 768x1024 250,380=#fdf9fe 0,980,768,40=#ffe6f2 0,0,768,40=#f6f0ff

check dump "$out/to-home.json" scene 2
check dump "$out/to-home.json" has LoadingView
check log "$out/host.jsonl" before onAllInit showBanner
check log "$out/audio.jsonl" has op='"playEffect"' file='"yinsizhengce_res/tanjinkuang.mp3"' loop=false
