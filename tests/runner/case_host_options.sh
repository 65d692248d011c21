source "$(dirname "$0")/lib.sh"
# The bridge answers what the options say; the game's banner strip shows it (height + 15 + top inset) / 10.
printf 'dump start\n' >"$WORK/start.script"

run_host 0 default --headless --out "$WORK/default" --script "$WORK/start.script"
check dump "$WORK/default/start.json" node banner_bg scale '[76.8, 6.5]'
# The "AD" tag hangs in the 15 points below the host's banner: its top is at 1024 - 50, not under the banner.
check dump "$WORK/default/start.json" node __ads box '[364, 959, 40, 15]'

run_host 0 tall --headless --size 400x800 --safe-top 20 --banner-height 100 --out "$WORK/tall" \
    --script "$WORK/start.script"
check dump "$WORK/tall/start.json" node banner_bg scale '[40, 13.5]'
check dump "$WORK/tall/start.json" node banner_bg world '[200, 800]'
# Top at 800 - 20 - 100: right below the host's banner, which sits 20 points down.
check dump "$WORK/tall/start.json" node __ads box '[180, 665, 40, 15]'
check log "$WORK/tall/host.jsonl" has method='"getBannerHeight"' result='"100"'
check log "$WORK/tall/host.jsonl" has method='"setBannerY"' args='["20"]'

run_host 0 missing --headless --host-missing getBannerHeight,setBannerY --out "$WORK/missing" \
    --script "$WORK/start.script"
check dump "$WORK/missing/start.json" node banner_bg scale '[76.8, 1.5]'
check log "$WORK/missing/host.jsonl" has method='"getBannerHeight"' found=false result=null args='[]'
check log "$WORK/missing/host.jsonl" has method='"setBannerY"' found=false
check log "$WORK/missing/host.jsonl" lacks method='"setBannerY"' found=true

run_host 0 answer --headless --host-answer getBannerHeight=abc --out "$WORK/answer" --script "$WORK/start.script"
check dump "$WORK/answer/start.json" node banner_bg scale '[76.8, 1.5]'

# Log levels: the catalogue client's lines are debug lines (here every request fails), kept off stderr unless
# --log-level asks for them; OUT/log.jsonl has every line with its level, whatever stderr shows.
printf 'wait 1\ntap @:YinSiView/di/agree\nwait 3.5\n' >"$WORK/home.script"
for level in default debug warn; do
    options=()
    [ "$level" = default ] || options=(--log-level "$level")
    run_host 0 "log-$level" --headless --out "$WORK/log-$level" --script "$WORK/home.script" "${options[@]}"
    grep -q '"level":"debug","tag":"catalogue","text":"http fail: ' "$WORK/log-$level/log.jsonl" ||
        fail "$level: no catalogue debug line in log.jsonl"
    check log "$WORK/log-$level/log.jsonl" has level='"info"' tag='"main"'
done
grep -q '^\[catalogue\]' "$WORK/log-default.err" && fail "debug lines reached stderr by default"
grep -q '^\[main\] init: window 768x1024' "$WORK/log-default.err" || fail "info lines are missing from stderr"
grep -q '^\[catalogue\] http fail: ' "$WORK/log-debug.err" || fail "--log-level debug shows no debug line"
grep -q '^\[' "$WORK/log-warn.err" && fail "--log-level warn shows lower lines: $(head -1 "$WORK/log-warn.err")"

# SIGINT and SIGTERM stop a run between frames: it ends the game, removes its temporary data directory and
# then dies by that signal. Job control keeps SIGINT from being ignored in a background job.
printf 'wait 86400\n' >"$WORK/long.script"
set -m
for signal in INT TERM; do
    tmp=$WORK/tmp-$signal
    mkdir -p "$tmp"
    TMPDIR=$tmp "$HOST" --headless --out "$WORK/signal-$signal" --script "$WORK/long.script" \
        >"$WORK/signal-$signal.out" 2>"$WORK/signal-$signal.err" &
    pid=$!
    for _ in $(seq 200); do
        compgen -G "$tmp/glimmerova-data-*/settings.sqlite" >/dev/null && break
        sleep 0.1
    done
    compgen -G "$tmp/glimmerova-data-*/settings.sqlite" >/dev/null || fail "SIG$signal: no temporary store appeared"
    kill -s "$signal" "$pid"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal: exit $status"
    [ -z "$(ls -A "$tmp")" ] || fail "SIG$signal: $(ls "$tmp") left in the temporary directory"
    # The game was shut down: its last sound calls stop everything, as at the start.
    [ "$(grep -c '"stopBackgroundMusic"' "$WORK/signal-$signal/audio.jsonl")" -eq 2 ] ||
        fail "SIG$signal: the game was not shut down"
done
set +m
# --frame-times: one line per frame stepped, "FRAME SCENE STEP_MS DRAW_MS RSS_MB CALLS BYTES CHANGES", the GL
# counters 0 in software, where memory goes (the frame buffer, 3 MiB at the default 768x1024, then five more
# parts, none below 0) and the drawing's CPU time, frames counted from 1; a file that cannot be written fails
# the run.
printf 'wait 0.5\n' >"$WORK/half.script"
run_host 0 times --headless --out "$WORK/times" --script "$WORK/half.script" --frame-times "$WORK/times.txt"
[ "$(wc -l <"$WORK/times.txt")" -eq 30 ] || fail "--frame-times: $(wc -l <"$WORK/times.txt") lines, want 30"
awk 'NF != 15 || $1 != NR || $3 < $4 || $4 < 0 || $5 < 1 || $6 != 0 || $7 != 0 || $8 != 0 || $9 != 3 { exit 1 }
     { for (i = 10; i <= 15; ++i) if ($i < 0) exit 1 }' "$WORK/times.txt" ||
    fail "--frame-times: malformed lines in $WORK/times.txt"
# With GL redrawing whole frames every frame has draw calls; the first uploads the pictures, and the steady
# frames of the same scene upload nothing. Redrawing only the damage, an unchanged frame draws nothing.
# (The logo fades in for half a second, then stands.)
printf 'wait 1\n' >"$WORK/one.script"
for redraw in whole damage; do
    run_host 0 "times_$redraw" --headless --renderer gl --redraw "$redraw" --out "$WORK/times-$redraw" \
        --script "$WORK/one.script" --frame-times "$WORK/times-$redraw.txt"
done
awk 'NF != 15 || $6 < 1 { exit 1 } NR == 1 && $7 < 1 { exit 1 }' "$WORK/times-whole.txt" ||
    fail "--redraw whole: frames without draw calls or a first frame without uploads in $WORK/times-whole.txt"
awk '$6 == 0 { idle++ } END { exit idle > 0 ? 0 : 1 }' "$WORK/times-damage.txt" ||
    fail "--redraw damage: every frame drew in $WORK/times-damage.txt"
run_host 2 bad_redraw --headless --redraw sometimes --out "$WORK/bad-redraw"
grep -q -- '--redraw takes damage or whole' "$WORK/bad_redraw.err" || fail "bad --redraw: $(cat "$WORK/bad_redraw.err")"
run_host 1 times_unwritable --headless --out "$WORK/times2" --script "$WORK/half.script" \
    --frame-times "$WORK/no/such/dir/times.txt"
# --audio: the run's sound as a WAV file of its game time (the consent pop-up's sound at the first start);
# a file that cannot be written fails the run before the game starts.
run_host 0 audio --headless --out "$WORK/audio" --script "$WORK/half.script" --audio "$WORK/audio.wav"
check wav "$WORK/audio.wav" "$WORK/audio/audio.jsonl" "$PACK"
run_host 1 audio_unwritable --headless --out "$WORK/audio2" --script "$WORK/half.script" \
    --audio "$WORK/no/such/dir/play.wav"
check text "$WORK/audio_unwritable.err" contains "--audio"
