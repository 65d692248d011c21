source "$(dirname "$0")/lib.sh"
# Each case: a script whose line N is wrong; the run ends with exit 3 and "script line N:", then MESSAGE when
# given (LINE|SCRIPT|MESSAGE).
cases=(
    "2|wait 1\nfly away"
    "3|# comment\n\ntap 10"
    "1|tap 10 20 30"
    "2|wait 0.1\nkey home"
    "1|wait -1"
    "1|host bannerOpen"
    "1|drag 1 2 @di"
    "1|shot ../escape"
    "1|tap @di//agree"
    "1|tap @di#x"
    "1|wait 1 until 10 20"
    "1|wait 1 while"
    "1|wait 1 soon @di"
    # Durations whose frames would not fit an int ran no frame at all; the longest a command takes is 10^6 s.
    "1|wait 1e300|a duration of \"1e300\" seconds is longer than 1000000, the most a command may take"
    "1|wait 40000000|a duration of \"40000000\" seconds is longer"
    "1|drag 1 2 3 4 1e300|a duration of \"1e300\" seconds is longer"
    "2|wait 1000000\nwait 1000000.5 until @di|a duration of \"1000000.5\" seconds is longer"
    # A line of megabytes is quoted short.
    "1|$(head -c 300000 /dev/zero | tr '\0' x)|unknown command \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…\" (300000 bytes)"
)
index=0
for entry in "${cases[@]}"; do
    index=$((index + 1))
    IFS='|' read -r line text message <<<"$entry"
    printf "$text\n" >"$WORK/case$index.script"
    run_host 3 "case$index" --headless --out "$WORK/out$index" --script "$WORK/case$index.script"
    check text "$WORK/case$index.err" contains "script line $line: $message"
done

# A path that matches nothing ends the run at its line: what came before is written, nothing after.
printf 'wait 0.1\ndump before\ntap @:YinSiView/di/nothing_here\ndump after\n' >"$WORK/missing.script"
run_host 3 missing --headless --out "$WORK/missing" --script "$WORK/missing.script"
check text "$WORK/missing.err" contains "script line 3: no node at @:YinSiView/di/nothing_here"
[ -f "$WORK/missing/before.json" ] || fail "the dump before the bad line is missing"
[ ! -e "$WORK/missing/after.json" ] || fail "the run went on after the bad line"

# Tags and classes select among equal names: the consent dialog's own tag finds it, another tag does not.
printf 'wait 1\ntap @:YinSiView/di#-1/agree\ndump tagged\n' >"$WORK/tag.script"
run_host 0 tag --headless --out "$WORK/tag" --script "$WORK/tag.script"
printf 'wait 1\ntap @:YinSiView/di#12345/agree\n' >"$WORK/badtag.script"
run_host 3 badtag --headless --out "$WORK/badtag" --script "$WORK/badtag.script"
check text "$WORK/badtag.err" contains "script line 2: no node at @:YinSiView/di#12345/agree"
printf 'wait 1\ntap @:LogoView\n' >"$WORK/class.script"
run_host 3 class --headless --out "$WORK/class" --script "$WORK/class.script"
check text "$WORK/class.err" contains "script line 2: "

# Conditional waits: the consent dialog comes within a second and stays; a wait for it to go fails in time.
printf 'wait 2 until @:YinSiView\ndump came\nwait 0.5 while @:YinSiView\n' >"$WORK/waits.script"
run_host 3 waits --headless --out "$WORK/waits" --script "$WORK/waits.script"
check text "$WORK/waits.err" contains "script line 3: a node stayed at @:YinSiView within 30 frames"
check dump "$WORK/waits/came.json" has YinSiView
printf 'wait 1\ntap @:YinSiView/di/agree\nwait 3 while @:YinSiView\ndump gone\n' \
    >"$WORK/gone.script"
run_host 0 gone --headless --out "$WORK/gone" --script "$WORK/gone.script"
check dump "$WORK/gone/gone.json" lacks YinSiView
