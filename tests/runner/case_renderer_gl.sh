source "$(dirname "$0")/lib.sh"
# The same short play drawn by GL ES (Mesa through EGL) and in software, at a phone's size: the shots
# agree within the GL tolerance, and the GL run names its renderer once.
for renderer in gl software; do
    run_host 0 "$renderer" --headless --renderer "$renderer" --size 1080x2340 --data "$WORK/data-$renderer" \
        --out "$WORK/$renderer" --script "$SCRIPTS/home_to_map.script"
done
[ "$(grep -c '^renderer: ' "$WORK/gl.err")" -eq 1 ] || fail "gl run: no single renderer: line in its stderr"
grep -q '^renderer: .* (.*)$' "$WORK/gl.err" || fail "gl run: the renderer: line is not VERSION (RENDERER)"
! grep -q '^renderer: ' "$WORK/software.err" || fail "software run: a renderer: line"
! grep -q '\[gl\]' "$WORK/gl.err" || fail "gl run: GL complained: $(grep '\[gl\]' "$WORK/gl.err" | head -3)"
shots=0
for shot in "$WORK"/software/*.png; do
    name=$(basename "$shot")
    check png "$WORK/gl/$name" near "$shot"
    shots=$((shots + 1))
done
[ "$shots" -ge 4 ] || fail "only $shots shots to compare"

# No GL to be had (no EGL vendor library): a clear refusal, exit 2, and no game run.
__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json run_host 2 nogl --headless --renderer gl \
    --data "$WORK/data-nogl" --out "$WORK/nogl" --script "$SCRIPTS/home_to_map.script"
grep -q 'no GL ES context can be had' "$WORK/nogl.err" || fail "no-GL run: $(cat "$WORK/nogl.err")"
[ ! -e "$WORK/nogl/home.png" ] || fail "no-GL run played the script"
run_host 2 badrenderer --headless --renderer vulkan --out "$WORK/bad"
grep -q -- '--renderer takes gl or software' "$WORK/badrenderer.err" || fail "bad renderer: $(cat "$WORK/badrenderer.err")"
