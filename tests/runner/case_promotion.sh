source "$(dirname "$0")/lib.sh"
# The cross-promotion on catalogue-server with the sample catalogue: the exit pop-up filled from it on the back
# key, a slot's tap opening that slot's own link, customer service, the more-games page and buttons, and the
# map's rating prompt on its 3rd and 6th opening, never after the player agreed to rate.
if [ -z "${CATALOGUE_SERVER:-}" ] || [ -z "${CATALOGUE_SAMPLE:-}" ]; then
    echo "SKIPPED: catalogue-server or the sample catalogue was not built"
    exit 77
fi
"$CATALOGUE_SERVER" --dir "$CATALOGUE_SAMPLE" --port 0 >"$WORK/server.out" 2>"$WORK/server.log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
for _ in $(seq 50); do
    grep -q "^listening on " "$WORK/server.out" 2>/dev/null && break
    sleep 0.1
done
url=$(sed -n 's/^listening on \(http:[^ ]*\)$/\1/p' "$WORK/server.out")
[ -n "$url" ] || fail "catalogue-server did not start"

out=$WORK/out
run_host 0 promotion --headless --catalogue "$url" --out "$out" --script "$SCRIPTS/promotion.script"
grep -q "GET /port/api/appList?type=1 200" "$WORK/server.log" || fail "the exit list was not asked for"

# The exit pop-up: six slots filled with sample apps (eight in the exit list), over the dimmed home scene.
check dump "$out/exit.json" has TuiChuView
check png "$out/exit.png" 768x1024 200,300,300,40=#ebe0ff
first=$(awk '/"name": "gengduo"/ { found = 1; next } found && /"name": "/ { print; exit }' "$out/exit.json" |
        sed 's/.*"name": "\(.*\)",*$/\1/')
[ -n "$first" ] || fail "no slot in the exit pop-up"
link=$(grep -A1 "\"app_name\": \"$first\"" "$CATALOGUE_SAMPLE/appList-1.json" | sed -n 's/.*"app_link": "\(.*\)".*/\1/p' | head -1)
[ -n "$link" ] || fail "\"$first\" is not an app of the sample exit list"
check log "$out/host.jsonl" has method='"onApp"' args="[\"$link\"]"
check dump "$out/exit-closed.json" lacks TuiChuView

check dump "$out/kefu.json" has KeFuView
check dump "$out/moregames.json" has AppView
check log "$out/host.jsonl" before hideBanner showBanner
check dump "$out/bar-moregames.json" has AppView
check dump "$out/bar-more.json" has MoreGameView

# The rating prompt: none on the 1st and 2nd opening, on the 3rd and 6th; "queren" rates, then none.
check dump "$out/map1.json" lacks PingFenView
check dump "$out/map2.json" lacks PingFenView
check dump "$out/map3.json" has PingFenView
check dump "$out/map3-closed.json" lacks PingFenView
check dump "$out/map6.json" has PingFenView
check dump "$out/map9.json" lacks PingFenView
check dump "$out/map9.json" has MapView
[ "$(grep -c '"method":"onCommon"' "$out/host.jsonl")" = 1 ] || fail "onCommon once, for queren"
check png "$out/rating.png" 768x1024

# The pop-ups at other screen shapes, for the shots (and that they open there).
for size in 1080x1920 1080x2340; do
    run_host 0 "shapes-$size" --headless --size "$size" --catalogue "$url" --out "$WORK/$size" \
        --script "$SCRIPTS/promotion_shapes.script"
    check dump "$WORK/$size/moregames.json" has AppView
done
