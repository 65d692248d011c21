source "$(dirname "$0")/lib.sh"
# Without a script the host plays its demo: a first start through consent, the logo, home, the girl
# selection and the map into the trophy room.
run_host 0 demo --headless --out "$WORK/out"
for shot in 01-consent 02-loading 03-logo 04-to-home 05-home 06-banner 07-back 08-girls 09-map 10-trophies; do
    check png "$WORK/out/$shot.png" 768x1024
done
check dump "$WORK/out/01-consent.json" has YinSiView
check dump "$WORK/out/03-logo.json" has LogoView
check log "$WORK/out/host.jsonl" has method='"showSplash"'
check dump "$WORK/out/05-home.json" has HomeView
check dump "$WORK/out/08-girls.json" has SelectGirlView
check dump "$WORK/out/09-map.json" has MapView
check dump "$WORK/out/10-trophies.json" has TrophyView
