source "$(dirname "$0")/lib.sh"
# The window mode under a virtual display: it runs, presents frames and reads one back from the window.
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: skipped"; exit 77; }
status=0
# SDL's X11 and D-Bus libraries keep allocations until exit; leaks of the game are covered by the headless cases.
ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$HOST" --size 360x640 --data "$WORK/data" --out "$WORK/out" --frames 90 --shot-after 60 \
    >"$WORK/window.out" 2>"$WORK/window.err" || status=$?
[ "$status" -eq 0 ] || { cat "$WORK/window.err" >&2; fail "window mode: exit $status"; }
check png "$WORK/out/window.png" 360x640
check log "$WORK/out/host.jsonl" has method='"setBannerY"' found=true
check log "$WORK/out/host.jsonl" lacks method='"showSplash"'
