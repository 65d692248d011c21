# A runner case played again with every headless run drawn by GL ES (Mesa through EGL), then every picture it
# wrote compared with the same picture of the case's software run (the ctest fixture that runs first):
# bash gl_twin.sh SOFTWARE_WORK CASE HOST CHECKER SOURCE_DIR WORK_DIR CONTENT_PACK [ARG]
set -u
SOFTWARE_WORK=$1
CASE=$2
shift 2
WORK=$4
CHECK=$2
RUNNER_RENDERER=gl bash "$CASE" "$@" || exit $?

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -d "$SOFTWARE_WORK" ] || fail "no software run in $SOFTWARE_WORK"
if grep -l '\[gl\]' "$WORK"/*.err 2>/dev/null | head -1 | grep -q .; then
    fail "GL complained: $(grep -h '\[gl\]' "$WORK"/*.err | head -3)"
fi
compared=0 worst=0 far=0
while IFS= read -r -d '' picture; do
    relative=${picture#"$WORK"/}
    reference=$SOFTWARE_WORK/$relative
    [ -f "$reference" ] || fail "$relative: the software run wrote no such picture"
    line=$("$CHECK" png "$picture" near "$reference") || fail "$relative differs from the software picture"
    difference=$(sed -n 's/.*: worst \([0-9]*\) .*/\1/p' <<<"$line")
    beyond=$(sed -n 's/.*, \([0-9]*\) of [0-9]* pixels beyond.*/\1/p' <<<"$line")
    [ "${difference:-0}" -le "$worst" ] || worst=$difference
    [ "${beyond:-0}" -le "$far" ] || far=$beyond
    compared=$((compared + 1))
done < <(find "$WORK" -name '*.png' -print0)
[ "$compared" -gt 0 ] || fail "the case wrote no picture to compare"
# Also kept beside the pictures, for the report of a whole run.
echo "gl twin: $compared pictures within the GL tolerance of software, worst channel difference $worst," \
    "at most $far pixels of one picture beyond 2" | tee "$WORK/gl-twin.txt"
