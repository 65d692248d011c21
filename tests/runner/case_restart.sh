source "$(dirname "$0")/lib.sh"
run_host 0 first --headless --data "$WORK/data" --out "$WORK/first" --script "$SCRIPTS/first_start.script"
out=$WORK/restart
run_host 0 restart --headless --data "$WORK/data" --out "$out" --script "$SCRIPTS/restart.script"

check dump "$out/start.json" scene 1
check dump "$out/start.json" has LogoView
check dump "$out/start.json" lacks YinSiView
check dump "$out/start.json" lacks LoadingView
# The splash is asked for at launch, before the logo scene starts.
check log "$out/host.jsonl" has method='"showSplash"' frame=0
check log "$out/host.jsonl" before showSplash hideBanner
check log "$out/host.jsonl" before showSplash onAllInit
check dump "$out/logo.json" has LogoView

# A data directory that cannot be written: the store is still read (the consent is remembered), the run says
# that progress will not be saved, and nothing in the directory changes. Root is not stopped by file modes, so
# as root the host runs as "nobody".
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || { echo "setpriv is missing: the read-only case is skipped"; exit 77; }
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
data=$WORK/data
trap 'chmod -R u+w "$data"' EXIT
chmod -R a-w "$data"
before=$(ls -l "$data"; cksum "$data"/*)
mkdir -p "$WORK/readonly" && chmod 777 "$WORK/readonly"
status=0
"${as_user[@]}" "$HOST" --headless --data "$data" --out "$WORK/readonly" --script "$SCRIPTS/restart.script" \
    >"$WORK/readonly.out" 2>"$WORK/readonly.err" || status=$?
[ "$status" -eq 0 ] || { cat "$WORK/readonly.err" >&2; fail "read-only data: exit $status"; }
check dump "$WORK/readonly/start.json" has LogoView
check dump "$WORK/readonly/start.json" lacks YinSiView
check text "$WORK/readonly.err" contains "settings.sqlite cannot be written: the settings are read from it, progress will not be saved"
[ "$(ls -l "$data"; cksum "$data"/*)" = "$before" ] || fail "the read-only data directory changed"
