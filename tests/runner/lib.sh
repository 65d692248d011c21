# Shared by the runner cases: bash case_X.sh HOST CHECKER SOURCE_DIR WORK_DIR CONTENT_PACK [ARG]
set -u
HOST=$1
CHECK=$2
SCRIPTS=$3
WORK=$4
PACK=${5:-}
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
    # Headless runs keep their catalogue requests on this machine: nothing listens on port 9.
    local catalogue=()
    case " $* " in *" --headless "*) case " $* " in *" --catalogue "*) ;; *) catalogue=(--catalogue http://127.0.0.1:9) ;; esac ;; esac
    # A case's GL twin (gl_twin.sh) draws every headless run with the renderer it names.
    local renderer=()
    case " $* " in *" --headless "*) case " $* " in *" --renderer "*) ;; *) [ -z "${RUNNER_RENDERER:-}" ] ||
        renderer=(--renderer "$RUNNER_RENDERER") ;; esac ;; esac
    "$HOST" "${catalogue[@]}" "${renderer[@]}" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" || status=$?
    if [ "$status" -ne "$expected" ]; then
        cat "$WORK/$name.err" >&2
        fail "$name: exit $status, expected $expected"
    fi
}

# seed_store VALUES: a short first run creates WORK/data's settings store, then the settings rows VALUES (SQL
# tuples of key, type, value) are written into it, as an earlier session would have left them.
seed_store() {
    command -v sqlite3 >/dev/null || exit 77
    run_host 0 create --headless --data "$WORK/data" --out "$WORK/create" --script /dev/null
    sqlite3 "$WORK/data/settings.sqlite" "INSERT OR REPLACE INTO settings VALUES $1;" ||
        fail "cannot seed the settings store"
}

# design_spot W H X Y COLOUR [DX DY]: a png check's 5x5 region (runner_check png) around the point (X, Y) of a
# 768x1024 layout that the game places bottom-centre at the small scale in a W x H window, moved by (DX, DY)
# window points, in the shot's pixels from the top left.
design_spot() {
    awk -v W="$1" -v H="$2" -v x="$3" -v y="$4" -v c="$5" -v dx="${6:-0}" -v dy="${7:-0}" 'BEGIN {
        s = W / 768 < H / 1024 ? W / 768 : H / 1024
        printf "%d,%d,5,5=%s", (W - 768 * s) / 2 + x * s + dx - 2, H - y * s - dy - 2, c }'
}
