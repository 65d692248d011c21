source "$(dirname "$0")/lib.sh"
# Without a script the host plays its demo: a first start through consent, the logo, home, the girl
# selection and the map into the trophy room; again on the same data, a later start without the consent.
run_host 0 demo --headless --data "$WORK/data" --out "$WORK/out"
run_host 0 again --headless --data "$WORK/data" --out "$WORK/again"
# Each shot with the colours that tell its scene apart (runner_check png: X,Y or X,Y,W,H from the top left).
black=0,0,768,45=#000000~2
loading="300,470=#ffd23f 0,0,768,40=#fed9ec 0,980,768,40=#d9ccfe"
home="290,450,20,20=#bfe9ff 700,1000,60,20=#c49be9 170,700,30,30=#ff7eb6 490,560,20,20=#488afc"
shots=(
    # The consent dialog: white card, pink frame and green agree button on black.
    "01-consent|20,20=#000000 120,600=#ffffff 94,500=#ff7eb6 440,780=#5ccf5c"
    # The loading view: the crown on a gradient from pink to lilac.
    "02-loading|$loading"
    # The logo: a white disc on a gradient from lilac to pink.
    "03-logo|250,380=#fdf9fe 0,980,768,40=#ffe6f2 0,0,768,40=#f6f0ff"
    "04-to-home|$loading"
    # Home: window panes, the floor, the girl's dress, the prince's jacket; no banner yet.
    "05-home|$home 0,0,768,40=#ffe5f2"
    # The banner has loaded: the black strip and the yellow AD tag below the host's 50 points.
    "06-banner|$home $black 368,57=#ffd23f 398,57=#ffd23f"
    # The back key's exit pop-up: the lilac panel and the grey exit button, over the dimmed home scene.
    "07-back|200,400,300,200=#ebe0ff 480,850,60,20=#c8c5ce"
    # The girl selection: the purple curtain, the wooden floor beside the carpet and the carpet.
    "08-girls|730,300,20,100=#9b6bff 610,985,90,30=#e4b790 384,985,60,30=#9b6bff $black"
    # The map: grass and sky.
    "09-map|700,700,40,40=#81d786 200,80,40,20=#cdecff $black"
    # The trophy room: the floor and a grey trophy base.
    "10-trophies|0,900,768,100=#d7a278 160,380,50,15=#8a8496 $black"
)
for entry in "${shots[@]}"; do
    # shellcheck disable=SC2086
    check png "$WORK/out/${entry%%|*}.png" 768x1024 ${entry#*|}
    case $entry in 0[12]-*) continue ;; esac
    # The effect layer's stars fall elsewhere on a later start: the prince's jacket is looked at to the right.
    spots=${entry#*|}
    # shellcheck disable=SC2086
    check png "$WORK/again/${entry%%|*}.png" 768x1024 ${spots//490,560,20,20/615,560,10,10}
done
[ ! -e "$WORK/again/01-consent.png" ] || fail "a later start shot the consent pop-up"
check dump "$WORK/again/03-logo.json" lacks YinSiView
check dump "$WORK/out/01-consent.json" has YinSiView
check dump "$WORK/out/03-logo.json" has LogoView
check log "$WORK/out/host.jsonl" has method='"showSplash"'
check dump "$WORK/out/05-home.json" has HomeView
check dump "$WORK/out/07-back.json" has TuiChuView
check dump "$WORK/out/08-girls.json" has SelectGirlView
check dump "$WORK/out/09-map.json" has MapView
check dump "$WORK/out/10-trophies.json" has TrophyView
for name in 03-logo:LogoView 05-home:HomeView 07-back:TuiChuView 08-girls:SelectGirlView 09-map:MapView \
    10-trophies:TrophyView; do
    check dump "$WORK/again/${name%%:*}.json" has "${name#*:}"
done
