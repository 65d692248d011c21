source "$(dirname "$0")/lib.sh"
# A pack that does not match its manifest is refused with the list of its problems (exit 1) before the game
# starts, in both modes; --ignore-manifest starts the game on it anyway, and the game skips what is missing.
pack=$WORK/pack
cp -r "${GLIMMEROVA_CONTENT_PACK:?the content pack of the build}" "$pack"
rm "$pack/kaichang.csb"
head -c 100 "${GLIMMEROVA_CONTENT_PACK}/common/logo.png" >"$pack/common/logo.png"

run_host 1 headless --headless --content "$pack" --out "$WORK/headless" --script "$SCRIPTS/first_start.script"
check text "$WORK/headless.err" contains "is damaged (2 problem(s)):"
check text "$WORK/headless.err" contains "  damaged: common/logo.png (100 bytes, the manifest says "
check text "$WORK/headless.err" contains "  missing: kaichang.csb"
[ ! -e "$WORK/headless/consent.json" ] || fail "the refused pack was played"

# The window mode refuses before it opens a window (the display is never reached).
DISPLAY=:glimmerova-no-display run_host 1 window --content "$pack" --data "$WORK/window-data" --frames 1
check text "$WORK/window.err" contains "  missing: kaichang.csb"
[ ! -e "$WORK/window-data" ] || fail "the window mode started on the refused pack"

run_host 0 ignored --headless --ignore-manifest --content "$pack" --out "$WORK/ignored" \
    --script "$SCRIPTS/first_start.script"
check text "$WORK/ignored.err" contains "starting anyway (--ignore-manifest)"
check text "$WORK/ignored.err" contains "[content] missing: kaichang.csb"
check dump "$WORK/ignored/logo.json" has LogoView
check dump "$WORK/ignored/to-home.json" scene 2

# A pack without a manifest is not checked: one log line, and the game starts.
rm "$pack/manifest.json"
run_host 0 unchecked --headless --content "$pack" --out "$WORK/unchecked" --script "$SCRIPTS/first_start.script"
check text "$WORK/unchecked.err" contains "[content] no manifest.json in"
