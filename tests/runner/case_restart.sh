source "$(dirname "$0")/lib.sh"
run_host 0 first --headless --data "$WORK/data" --out "$WORK/first" --script "$SCRIPTS/first_start.script"
out=$WORK/restart
run_host 0 restart --headless --data "$WORK/data" --out "$out" --script "$SCRIPTS/restart.script"

check dump "$out/start.json" scene 1
check dump "$out/start.json" has LogoView
check dump "$out/start.json" lacks YinSiView
check dump "$out/start.json" lacks LoadingView
# The splash is asked for at launch, before the logo scene starts.
check log "$out/host.jsonl" has method='"showSplash"' frame=0
check log "$out/host.jsonl" before showSplash hideBanner
check log "$out/host.jsonl" before showSplash onAllInit
check dump "$out/logo.json" has LogoView
