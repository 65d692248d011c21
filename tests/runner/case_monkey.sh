#!/usr/bin/env bash
# The random player: the same seed plays the same actions on the same build, and a replay of its script plays
# the same scenes; bench/monkey's checks fire on logs that crash, grow, get stuck or miss a scene.
source "$(dirname "$0")/lib.sh"
MONKEY=$SCRIPTS/../../bench/monkey

run_host 0 first --headless --size 384x512 --monkey 5 --duration 25 --out "$WORK/first"
run_host 0 second --headless --size 384x512 --monkey 5 --duration 25 --out "$WORK/second"
grep -v " rss " "$WORK/first/monkey.log" >"$WORK/first.plays"
grep -v " rss " "$WORK/second/monkey.log" >"$WORK/second.plays"
diff -q "$WORK/first.plays" "$WORK/second.plays" >/dev/null || fail "seed 5 played differently twice"
grep -q " act down " "$WORK/first.plays" || fail "the player aimed no tap"
grep -q " scene 2$" "$WORK/first.plays" || fail "25 s did not reach the home scene"
run_host 0 other --headless --size 384x512 --monkey 6 --duration 25 --out "$WORK/other"
grep -v " rss " "$WORK/other/monkey.log" | diff -q - "$WORK/first.plays" >/dev/null && fail "seeds 5 and 6 played the same"

# The script it wrote replays the same scene changes.
run_host 0 replay --headless --size 384x512 --seed 5 --script "$WORK/first/monkey.script" --out "$WORK/replay" \
  --frame-times "$WORK/replay.times"
awk 'BEGIN { last = 0 } $2 != last { print $1, $2; last = $2 }' "$WORK/replay.times" >"$WORK/replay.scenes"
awk '$2 == "scene" && $3 != 0 { print $1, $3 }' "$WORK/first/monkey.log" >"$WORK/first.scenes"
diff "$WORK/replay.scenes" "$WORK/first.scenes" >&2 || fail "the replay changed scenes differently"

# 25 s at home are too short for the memory bound: the home screen is still filling in.
"$MONKEY" --check "$WORK/first/monkey.log" --expect 1,2 --no-memory-check >"$WORK/good.summary" ||
  fail "a sound run failed its checks"
grep -q "^scenes reached (visits): logo 1, home" "$WORK/good.summary" || fail "the summary does not list the scenes"
grep -q "not held to a bound" "$WORK/good.summary" || fail "the summary counts bounded samples with the bound off"

# Synthetic logs: each must fail with its own message.
expect_fail() {
  local name=$1 message=$2; shift 2
  local status=0
  "$MONKEY" --check "$WORK/$name.log" "$@" >"$WORK/$name.summary" 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "$name: exit $status, expected 1"
  grep -q "^FAIL: $message" "$WORK/$name.summary" || { cat "$WORK/$name.summary" >&2; fail "$name: no 'FAIL: $message'"; }
}
# memory_log NAME MB…: scenes 1 and 2 first visited at once, then a sample every 10 s of these sizes.
memory_log() {
  local name=$1 frame=600; shift
  { echo "0 monkey 1 100x100"; echo "0 rss 50.00 1.00 0"; echo "0 scene 1"; echo "60 scene 2"
    for mb in "$@"; do echo "$frame rss $mb 2.00 $frame"; frame=$((frame + 600)); done
    echo "$frame end"; } >"$WORK/$name.log"
}
# The level rises for good: a leak. A lone peak while a scene is built is no leak.
memory_log growing 60 60 61 60 66 67 66
expect_fail growing "memory grew: the resident level went from 60.5 MiB to 66.5 MiB" --expect 1,2
memory_log peak 60 60 61 75 60 60 60
"$MONKEY" --check "$WORK/peak.log" --expect 1,2 >"$WORK/peak.summary" || fail "a lone peak failed the memory check"
grep -q "level 60.5 MiB, then 60.0 MiB (medians of 2 samples each)" "$WORK/peak.summary" ||
  fail "the summary does not give the memory levels"
memory_log budget 60 60 61 60 60 151 60
expect_fail budget "resident memory reached 151.0 MiB, over the budget of 150 MiB" --expect 1,2
{
  echo "0 monkey 1 100x100"; echo "0 scene 1"; echo "60 scene 2"; echo "100 seek 1"; echo "600 rss 50.00 1.00 0"
  echo "701 scene 3"; echo "800 seek 0"; echo "1200 scene 4"; echo "1300 seek 2"; echo "1800 rss 50.00 1.00 0"; echo "2000 end"
} >"$WORK/stuck.log"
expect_fail stuck "stuck in home (2) from frame 100 for 10.0 s (1 known way(s) out)" --expect 1,2,3,4
grep -q "stuck in girl-selection" "$WORK/stuck.summary" && fail "an exploring seek of 400 frames counted as stuck"
grep -q "stuck in map (4) from frame 1300" "$WORK/stuck.summary" || fail "a seek open at the end was not counted"
expect_fail stuck "never reached prince-step (10)" --expect 2,10
head -n 3 "$WORK/stuck.log" >"$WORK/crashed.log"
expect_fail crashed "the log has no end line" --expect 1 --status 134
grep -q "^FAIL: the host ended with status 134 (signal 6)" "$WORK/crashed.summary" || fail "the signal is not named"
echo "ok"
