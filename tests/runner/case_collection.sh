# The album shows the cards found in an earlier session face up and the others as the card back; a found card
# enlarges and closes again; a reward video closing with no lock waiting changes nothing.
source "$(dirname "$0")/lib.sh"

seed_store "('yinsi_agree', 'bool', 1), ('collection3', 'bool', 1)"

out=$WORK/run
run_host 0 run --headless --data "$WORK/data" --out "$out" --script "$SCRIPTS/collection.script"
check dump "$out/album.json" scene 4
check dump "$out/album.json" has CollectionView
check dump "$out/album.json" node card texture '"collect/card_0.png"'
check text "$out/album.json" contains collect/card_3.png
# Found card 3 is yellow, card 0 shows the purple back, the panel is pale pink over the dimmed map.
check png "$out/album.png" 768x1024 520,330,10,10=#ffd23f 170,250,10,10=#9b6bff 120,600,10,10=#fff6fa \
    740,10,20,20=#606b7e
check log "$out/audio.jsonl" has op='"playEffect"' file='"click_btn.mp3"'

grep -q selectView "$out/back.json" && fail "a card back opened"
check dump "$out/enlarged.json" node selectView texture '"collect/card_3.png"'
check dump "$out/enlarged.json" node selectView position '[340, 440]'
check dump "$out/enlarged.json" node selectView scale '[0.6, 0.6]'
check text "$out/enlarged.json" contains huiceng

check dump "$out/closed.json" lacks CollectionView
check dump "$out/closed.json" scene 4
check dump "$out/video.json" lacks VideoLoadingView
check dump "$out/video.json" has MapView
exit 0
