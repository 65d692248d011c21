# Plays a runner script in the window by real mouse events, for a case running under a virtual display:
#   bash window_player.sh HOST SCRIPT SIZE OUT DATA [HOST_OPTIONS...]
# starts the host's window at SIZE with --control, then plays SCRIPT's lines as a player would: taps, drags and
# moves with the X pointer (xdotool) at the places the control channel answers, the back key as Escape, waits
# counted in the host's frames, shots and dumps by the control channel. Before a touch begins, an overlay of the
# host's (splash, interstitial) is shot as overlay-N and clicked away; so it is before a shot, which then
# shows the game. Ends the host with SIGTERM (as a player
# closes a desktop app) and exits 0 when the whole script played; else prints why and exits 1.
set -u
HOST=$1
SCRIPT=$2
SIZE=$3
OUT=$4
DATA=$5
shift 5
W=${SIZE%x*}
H=${SIZE#*x}
mkdir -p "$OUT"
answers=$OUT/control.txt
fifo=$OUT/control.fifo
rm -f "$fifo" "$answers"
mkfifo "$fifo" || exit 1

host_pid=""
finish() {
    [ -n "$host_pid" ] && kill -0 "$host_pid" 2>/dev/null && kill -TERM "$host_pid" && wait "$host_pid"
    rm -f "$fifo"
}
trap finish EXIT
die() {
    echo "window play: $*" >&2
    exit 1
}

"$HOST" --size "$SIZE" --data "$DATA" --out "$OUT" --control "$fifo" "$@" >"$OUT/host.out" 2>"$OUT/host.err" &
host_pid=$!
# Held open for the whole play: the host reads the FIFO without waiting for a writer.
exec 3>"$fifo"

asked=0
# ask LINE: sends a control line and sets $answer to its answer.
ask() {
    echo "$1" >&3
    asked=$((asked + 1))
    local deadline=$((SECONDS + 30))
    while [ ! -f "$answers" ] || [ "$(wc -l <"$answers")" -lt "$asked" ]; do
        kill -0 "$host_pid" 2>/dev/null || die "the host ended (see $OUT/host.err) before answering \"$1\""
        [ "$SECONDS" -lt "$deadline" ] || die "no answer to \"$1\" within 30 s"
        sleep 0.01
    done
    answer=$(sed -n "${asked}p" "$answers")
    case $answer in error*) die "\"$1\": $answer" ;; esac
}

frame() {
    ask frame
    now=${answer#frame }
}

# frames N: lets N frames of the host pass.
frames() {
    frame
    local until=$((now + $1))
    while [ "$now" -lt "$until" ]; do frame; done
}

# The host's frames in S seconds (rounded), at 60 a second.
frames_in() { awk -v s="$1" 'BEGIN { printf "%d\n", s * 60 + 0.5 }'; }

window=""
deadline=$((SECONDS + 30))
while [ -z "$window" ]; do
    kill -0 "$host_pid" 2>/dev/null || die "the host ended (see $OUT/host.err)"
    [ "$SECONDS" -lt "$deadline" ] || die "no window came within 30 s"
    window=$(xdotool search --name '^glimmerova' 2>/dev/null | head -1)
    [ -n "$window" ] || sleep 0.1
done
# The window must be shown at its size: the points below are window pixels one for one.
read -r gw gh < <(xdotool getwindowgeometry "$window" | awk '/Geometry/ { split($2, g, "x"); print g[1], g[2] }')
[ "$gw" = "$W" ] && [ "$gh" = "$H" ] || die "the window shows ${gw}x$gh, not $SIZE: the screen is too small"
frames 1

# point WORDS: sets x and y (window pixels, y down) from "X Y" in window points (y up) or "@PATH".
point() {
    if [ "${1:0:1}" = "@" ]; then
        ask "where $1"
        [ "$answer" != none ] || die "line $line: no node at $1"
        read -r _ x y <<<"$answer"
    else
        x=$(printf '%.0f' "$1")
        y=$(printf '%.0f' "$(awk -v h="$H" -v y="$2" 'BEGIN { print h - y }')")
    fi
}

# place WORDS: point, and for @PATH the place once the node has stopped sliding (a bar coming in, a page
# scrolling: more than 3 pixels a frame), as a player waits before touching it. How many frames pass while
# the player asks, shoots and clicks depends on how long a frame takes in real time (longer with GL on a CPU
# rasteriser), so the script's waits can leave it anywhere on its way. A node that bobs in place is touched
# where it is, and one still sliding after 120 frames too.
place() {
    point "$@"
    [ "${1:0:1}" = "@" ] || return 0
    local tries=0 lx=$x ly=$y
    while [ "$tries" -lt 120 ]; do
        frames 1
        ask "where $1"
        [ "$answer" != none ] || die "line $line: the node at $1 went while it moved"
        read -r _ x y <<<"$answer"
        [ $(((x - lx) * (x - lx))) -le 9 ] && [ $(((y - ly) * (y - ly))) -le 9 ] && return 0
        lx=$x ly=$y
        tries=$((tries + 1))
    done
}

mouse() { xdotool mousemove --window "$window" "$x" "$y" "$@" || die "line $line: xdotool failed"; }

overlays=0
# A player clicks the host's overlays away before touching the game.
clear_overlays() {
    ask overlay
    while [ "$answer" != "overlay none" ]; do
        case $answer in *"click to close"*) ;; *) die "line $line: the window shows \"${answer#overlay }\"" ;; esac
        overlays=$((overlays + 1))
        ask "shot overlay-$overlays"
        x=$((W / 2)) y=$((H / 2))
        mouse click 1
        frames 1
        ask overlay
    done
}

# wait_node until|while PATH FRAMES
wait_node() {
    local limit=$3 start
    frame
    start=$now
    while :; do
        ask "where $2"
        if [ "$1" = until ]; then [ "$answer" != none ] && return; else [ "$answer" = none ] && return; fi
        frame
        [ $((now - start)) -le "$limit" ] || die "line $line: wait $1 $2: not within $limit frames"
    done
}

FRAME=0.0167
pending=()
# Moves go out together, one a frame, as a hand moves the mouse: one round trip per move would slow the play
# to a crawl. The frame after the last one is waited for.
flush_moves() {
    [ ${#pending[@]} -gt 0 ] || return 0
    xdotool "${pending[@]}" || die "line $line: xdotool failed"
    pending=()
    frames 1
}

line=0
while IFS= read -r text || [ -n "$text" ]; do
    line=$((line + 1))
    words=()
    for word in $text; do
        [ "${word:0:1}" = "#" ] && break
        words+=("$word")
    done
    [ ${#words[@]} -gt 0 ] || continue
    set -- "${words[@]}"
    [ "$1" = move ] || flush_moves
    case $1 in
    wait)
        if [ $# -eq 4 ]; then wait_node "$3" "$4" "$(frames_in "$2")"; else frames "$(frames_in "$2")"; fi ;;
    tap)
        clear_overlays
        shift
        place "$@"
        mouse mousedown 1
        frames 1
        mouse mouseup 1
        frames 1 ;;
    down)
        clear_overlays
        shift
        place "$@"
        mouse mousedown 1
        frames 1 ;;
    move)
        shift
        point "$@"
        pending+=(mousemove --window "$window" "$x" "$y" sleep "$FRAME") ;;
    up)
        shift
        point "$@"
        mouse mouseup 1
        frames 1 ;;
    drag)
        clear_overlays
        shift
        if [ "${1:0:1}" = "@" ]; then from=("$1"); shift; else from=("$1" "$2"); shift 2; fi
        if [ "${1:0:1}" = "@" ]; then to=("$1"); shift; else to=("$1" "$2"); shift 2; fi
        place "${to[@]}"
        tx=$x ty=$y
        place "${from[@]}"
        fx=$x fy=$y
        mouse mousedown 1
        frames 1
        moves=$(frames_in "$1")
        [ "$moves" -ge 1 ] || moves=1
        for i in $(seq 1 "$moves"); do
            pending+=(mousemove --window "$window" $((fx + (tx - fx) * i / moves)) $((fy + (ty - fy) * i / moves))
                sleep "$FRAME")
        done
        flush_moves
        x=$tx y=$ty
        mouse mouseup 1
        frames 1 ;;
    key)
        [ "${2:-}" = back ] || die "line $line: key $2"
        clear_overlays
        # The pointer rests on the window, which has the keyboard without a window manager.
        xdotool key Escape || die "line $line: xdotool failed"
        frames 1 ;;
    shot)
        clear_overlays
        ask "shot $2" ;;
    dump)
        ask "dump $2" ;;
    *)
        die "line $line: \"$1\" has no window counterpart" ;;
    esac
done <"$SCRIPT"
flush_moves
kill -TERM "$host_pid"
status=0
wait "$host_pid" || status=$?
host_pid=""
# 143: ended by the signal after shutting the game down, as a stop signal ends any run.
[ "$status" -eq 143 ] || die "the host ended with $status (see $OUT/host.err)"
exit 0
