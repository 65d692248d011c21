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
grep -q '^\[main\] surfaceCreated: drawing with OpenGL ES' "$WORK/window.err" ||
    fail "the window did not draw with GL ES (Mesa's EGL and GL ES come from scripts/bootstrap): $(cat "$WORK/window.err")"

# run_window NAME ARGS...: the window under Xvfb without sound, its output kept as WORK/NAME.out and .err.
run_window() {
    local name=$1 status=0
    shift
    ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" SDL_AUDIODRIVER=dummy \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$HOST" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" || status=$?
    [ "$status" -eq 0 ] || { cat "$WORK/$name.err" >&2; fail "window mode, $name: exit $status"; }
}
# The software renderer draws the same picture, by the GL tolerance.
run_window software --renderer software --size 360x640 --data "$WORK/data-software" --out "$WORK/software" \
    --frames 90 --shot-after 60
grep -q 'surfaceCreated' "$WORK/software.err" && fail "--renderer software told the game of a GL surface"
check png "$WORK/out/window.png" near "$WORK/software/window.png"
# Without an EGL library GL cannot start: one line says so, and the window shows the software frames.
SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so run_window fallback --size 360x640 --data "$WORK/data-fallback" \
    --out "$WORK/fallback" --frames 90 --shot-after 60
[ "$(grep -c 'drawing in software' "$WORK/fallback.err")" -eq 1 ] &&
    grep -q '^\[host\] GL ES cannot start in the window (.*); drawing in software$' "$WORK/fallback.err" ||
    fail "the fallback to software is not one line: $(cat "$WORK/fallback.err")"
cmp -s "$WORK/fallback/window.png" "$WORK/software/window.png" ||
    fail "the window that fell back to software does not show the software frame"

# A later start asks for the splash at launch: the window covers the game with it, labelled. Without
# SDL_AUDIODRIVER the sound device is looked for, and a machine without one prints no ALSA lines.
seed_store "('yinsi_agree', 'bool', 1)"
cp -r "$WORK/data" "$WORK/data-splash-software"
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
# With GL the views go over the game as one premultiplied picture: the same as SDL's renderer draws them.
run_window splash-software --renderer software --size 360x640 --data "$WORK/data-splash-software" \
    --out "$WORK/splash-software" --frames 70 --shot-after 60
check png "$WORK/splash/window.png" near "$WORK/splash-software/window.png"

# The control channel, fed through a file that grows: asked for the frame until the consent dialog has settled,
# then each command answered in order, one line each, errors included; the window plays on.
control=$WORK/control
mkdir -p "$control"
: >"$control/in"
ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$HOST" --size 360x640 --data "$control/data" --out "$control" --frames 900 --control "$control/in" \
    --catalogue http://127.0.0.1:9 >"$control/out" 2>"$control/err" &
pid=$!
asked=0
until [ "$(sed -n 's/^frame //p' "$control/control.txt" 2>/dev/null | tail -1)" -ge 90 ] 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || fail "control: the window ended before 90 frames were answered"
    [ "$asked" -lt 150 ] || fail "control: no frame 90 within 150 questions"
    echo frame >>"$control/in"
    asked=$((asked + 1))
    sleep 0.2
done
{
    printf '%s\n' scene 'where @:NoSuchView' 'where di//agree' 'shot ../x' 'bogus 1' 'frame 3' '' overlay \
        'where @:YinSiView/di/agree' 'shot consent' 'dump consent'
    head -c 5000 /dev/zero | tr '\0' x
    printf '\nscene\n'
} >>"$control/in"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { cat "$control/err" >&2; fail "window mode with --control: exit $status"; }
# The questions asked before the host first read the file are all answered at once.
awk '!done && /^frame / { next } { done = 1; print }' "$control/control.txt" >"$control/answers"
read -r _ x y < <(grep -m1 '^where ' "$control/answers")
printf '%s\n' 'scene 0' none 'error empty segment in path "di//agree"' \
    'error "../x" is not a name (letters, digits, -, _ and .)' 'error unknown command "bogus"' \
    'error frame takes nothing' 'overlay none' "where $x $y" "shot $control/consent.png" \
    "dump $control/consent.json" 'error a line longer than 4096 bytes' 'scene 0' >"$control/expected"
diff "$control/expected" "$control/answers" || fail "control: the answers differ"
check dump "$control/consent.json" has YinSiView
# The answered place is the agree button's centre, in window pixels from the top left: green either side of
# its label.
check png "$control/consent.png" 360x640 "$((x - 46)),$((y - 1)),3,3=#5ccf5c" "$((x + 44)),$((y - 1)),3,3=#5ccf5c"

# Taller than the screen: GL draws the game's size into a framebuffer that the window shows scaled down,
# and a real click on the scaled agree button reaches the game.
command -v xdotool >/dev/null || { echo "xdotool is missing: the scaled window is not played"; exit 0; }
scaled=$WORK/scaled
mkdir -p "$scaled"
: >"$scaled/in"
ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash -c 'host=$1 dir=$2
    "$host" --size 1080x2340 --data "$dir/data" --out "$dir" --frames 1200 --control "$dir/in" \
        --catalogue http://127.0.0.1:9 >"$dir/out" 2>"$dir/err" &
    pid=$!
    answer() { # answer LINE: the answer to the line sent, once it is there.
        local n
        echo "$1" >>"$dir/in"
        n=$(wc -l <"$dir/in")
        for _ in $(seq 300); do
            [ "$(wc -l <"$dir/control.txt" 2>/dev/null || echo 0)" -ge "$n" ] && { sed -n "${n}p" "$dir/control.txt"; return; }
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        echo "no answer to $1"
    }
    until [ "$(answer frame | sed -n "s/^frame //p")" -ge 90 ] 2>/dev/null; do
        kill -0 "$pid" 2>/dev/null || exit 3
    done
    read -r _ x y < <(answer "where @:YinSiView/di/agree")
    answer "shot consent" >/dev/null
    window=$(xdotool search --name "^glimmerova" | head -1)
    xdotool mousemove --window "$window" "$x" "$y" mousedown 1
    sleep 0.3
    xdotool mouseup 1
    sleep 3
    answer scene >"$dir/scene.txt"
    kill -TERM "$pid"
    # It ends by the signal, as a program that is told to stop does.
    wait "$pid"
    [ $? -eq 143 ]' _ "$HOST" "$scaled" || { cat "$scaled/err" >&2; fail "the scaled window did not play"; }
grep -q '^\[host\] the window is scaled to [0-9]* % to fit the screen$' "$scaled/err" ||
    fail "the scaled window: no line of its scale: $(cat "$scaled/err")"
grep -q '^\[main\] surfaceCreated: drawing with OpenGL ES' "$scaled/err" && ! grep -q 'drawing in software' "$scaled/err" ||
    fail "the scaled window did not draw with GL: $(cat "$scaled/err")"
# 1080x2340 in 1024 rows: 472x1024, the consent card white, the agree button green either side of its label
# at the place the control channel answered in window pixels.
read -r _ x y < <(grep -m1 '^where ' "$scaled/control.txt")
check png "$scaled/consent.png" 472x1024 5,5=#000000 45,450=#ffffff "$((x - 58)),$((y - 1)),3,3=#5ccf5c" \
    "$((x + 56)),$((y - 1)),3,3=#5ccf5c"
grep -qv '^scene 0$' "$scaled/scene.txt" || fail "the click on the scaled agree button did not reach the game: $(cat "$scaled/scene.txt")"
