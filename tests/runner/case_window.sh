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
# The first run shows the consent dialog (white card, green agree button) under the window's own drawing.
check png "$WORK/out/window.png" 360x640 10,10=#000000 60,300=#ffffff 230,480=#5ccf5c

# A later start asks for the splash at launch: the window covers the game with it, labelled. Without
# SDL_AUDIODRIVER the sound device is looked for, and a machine without one prints no ALSA lines.
seed_store "('yinsi_agree', 'bool', 1)"
status=0
ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$HOST" --size 360x640 --data "$WORK/data" --out "$WORK/splash" --frames 70 --shot-after 60 \
    >"$WORK/splash.out" 2>"$WORK/splash.err" || status=$?
[ "$status" -eq 0 ] || { cat "$WORK/splash.err" >&2; fail "window mode, splash: exit $status"; }
check log "$WORK/splash/host.jsonl" has method='"showSplash"' frame=0
grep -q '^ALSA lib' "$WORK/splash.err" && fail "ALSA's own lines reached stderr"
# Cream around a pink card; the label's line is lighter than the card, the card above and below it is not.
check png "$WORK/splash/window.png" 360x640 10,10=#faf0e6 0,600,360,40=#faf0e6~0 60,200,240,80=#f078a0~0 \
    60,360,240,80=#f078a0~0 60,310,240,20=#f38fb2~4
