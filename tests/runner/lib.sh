# Shared by the runner cases: bash case_X.sh HOST CHECKER SOURCE_DIR WORK_DIR
set -u
HOST=$1
CHECK=$2
SCRIPTS=$3
WORK=$4
rm -rf "$WORK"
mkdir -p "$WORK"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

check() {
    "$CHECK" "$@" || fail "runner_check $*"
}

# run_host EXPECTED_EXIT NAME ARGS...: runs the host with stdout and stderr kept as WORK/NAME.out and .err.
run_host() {
    local expected=$1 name=$2
    shift 2
    local status=0
    "$HOST" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" || status=$?
    if [ "$status" -ne "$expected" ]; then
        cat "$WORK/$name.err" >&2
        fail "$name: exit $status, expected $expected"
    fi
}
