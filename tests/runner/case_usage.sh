source "$(dirname "$0")/lib.sh"
# Usage errors exit 2 before anything runs.
run_host 2 unknown --headless --fly
run_host 2 size --headless --size 768by1024
run_host 2 size-zero --headless --size 0x1024
run_host 2 safe --headless --safe-top -4
run_host 2 missing --headless --host-missing showBanner,noSuchMethod
run_host 2 answer --headless --host-answer showBanner=1
run_host 2 value --headless --out
run_host 2 script --headless --script "$WORK/no-such.script"
run_host 2 frames --headless --frames 10
check text "$WORK/unknown.err" contains "unknown option"
check text "$WORK/missing.err" contains "noSuchMethod"
run_host 0 help --help
check text "$WORK/help.out" contains "--headless"
