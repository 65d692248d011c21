source "$(dirname "$0")/lib.sh"
# Usage errors exit 2 before anything runs, each with its own message. Each case: NAME|TEXT ON STDERR|ARGS.
mkdir -p "$WORK/empty-pack" "$WORK/scripts"
cases=(
    "unknown|unknown option|--fly"
    "size|--size takes WxH|--size 768by1024"
    "size-zero|--size takes WxH|--size 0x1024"
    "safe|--safe-top takes a whole number|--safe-top -4"
    "missing|noSuchMethod|--host-missing showBanner,noSuchMethod"
    "answer|--host-answer takes NAME=TEXT|--host-answer showBanner=1"
    "value|--out needs a value|--out"
    "script|cannot read the script|--script $WORK/no-such.script"
    "frames|belong to the window mode|--frames 10"
    "script-directory|--script: \"$WORK/scripts\" is a directory, not a script file|--script $WORK/scripts"
    "content-empty|--content: \"$WORK/empty-pack\" is not a content pack: it has no folder common/|--content $WORK/empty-pack"
    "content-none|--content: no directory|--content $WORK/no-such-pack"
    "content-blank|--content needs a path, not an empty value|--content="
    "data-blank|--data needs a path, not an empty value|--data="
    "banner-tall|--banner-height 2000 does not fit: the game's banner strip (2000 + 15 points + the safe top 0) must be lower than the window (1024 points)|--banner-height 2000"
    "banner-edge|--banner-height 1009 does not fit|--banner-height 1009"
    "banner-notch|the safe top 100) must be lower than the window (640 points)|--size 360x640 --safe-top 100 --banner-height 530"
    "answer-tall|--host-answer getBannerHeight=99999 does not fit: the game's banner strip (99999 + 15 points|--host-answer getBannerHeight=99999"
    "answer-notch|--host-answer getBannerHeight=530px does not fit|--size 360x640 --safe-top 100 --host-answer getBannerHeight=530px"
    "script-unreadable|cannot read the script \"/proc/self/mem\": Input/output error|--script /proc/self/mem"
    "script-zero|--script: \"/dev/zero\" is not a text file (it has a NUL byte)|--script /dev/zero"
    "shot-after|--shot-after 50 comes after the last frame (--frames 10)|--frames 10 --shot-after 50"
    "catalogue-host|--catalogue: \"http://\" has no host|--catalogue http://"
    "catalogue-port-only|--catalogue: \"http://:8080/x\" has no host|--catalogue http://:8080/x"
    "catalogue-port|--catalogue: \"http://127.0.0.1:0\" has a port that is not 1 to 65535|--catalogue http://127.0.0.1:0"
    "log-level|--log-level takes debug, info, warn or error, not \"loud\"|--log-level loud"
    "audio-blank|--audio needs a file name|--audio="
    "seed-wide|--seed takes a whole number, not \"4294967296\"|--seed 4294967296"
    "seed-negative|--seed takes a whole number, not \"-1\"|--seed -1"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name message args <<<"$entry"
    # shellcheck disable=SC2086
    run_host 2 "$name" --headless --out "$WORK/out-$name" $args
    check text "$WORK/$name.err" contains "$message"
    check text "$WORK/$name.err" contains "usage: glimmerova"
done
# The largest banner that leaves a line of the window still runs, given either way.
run_host 0 banner-fits --headless --banner-height 1008 --out "$WORK/out-fits" --script /dev/null
# The largest seed is taken, on 32-bit processors too.
run_host 0 seed-largest --headless --seed 4294967295 --out "$WORK/out-seed" --script /dev/null
run_host 0 monkey-largest --headless --monkey 4294967295 --duration 0.1 --out "$WORK/out-monkey"
run_host 0 answer-fits --headless --host-answer getBannerHeight=1008 --out "$WORK/out-fits" --script /dev/null
# A script that never ends is refused once it passes 64 MiB, and its temporary data directory goes with it.
mkdir -p "$WORK/tmp"
TMPDIR=$WORK/tmp run_host 2 script-endless --headless --out "$WORK/out-endless" --script <(yes 'wait 0')
check text "$WORK/script-endless.err" contains "is larger than 64 MiB, more than a script can be"
[ -z "$(ls -A "$WORK/tmp")" ] || fail "$(ls "$WORK/tmp") left in the temporary directory"
run_host 0 help --help
check text "$WORK/help.out" contains "--headless"
