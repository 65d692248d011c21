// Synthesizes every sound of the content pack and writes it as MP3.
#include "common/PackWriter.h"
#include "sounds/CareSounds.h"
#include "sounds/Synth.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using content::Synth;

struct SoundRecipe {
    std::string name;
    double seconds;
    std::function<void(Synth&)> play;
};

double note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A button press: a short falling pop with a tick on top.
void playClick(Synth& synth) {
    synth.tone(0.0, 0.1, 900, 1.0, 40, 2, 0.7);
    synth.noise(0.0, 0.02, 0.3, 0.6, 200, 3);
}

// A bouncy double blip.
void playDouDou(Synth& synth) {
    synth.tone(0.0, 0.12, 520, 1.0, 25, 2, 1.3);
    synth.tone(0.11, 0.16, 780, 1.0, 20, 2, 1.3);
}

// A bright rising chime.
void playLingLing(Synth& synth) {
    const int steps[] = {15, 19, 22, 27};
    for (int i = 0; i < 4; ++i)
        synth.tone(i * 0.09, 0.8, note(steps[i]), 0.7, 5, 4);
}

// A camera shutter: two clicks of bright noise and a soft thump.
void playShutter(Synth& synth) {
    synth.noise(0.0, 0.05, 1.0, 0.9, 90, 17);
    synth.tone(0.0, 0.06, 140, 0.6, 60);
    synth.noise(0.09, 0.07, 0.8, 0.7, 70, 29);
    synth.tone(0.09, 0.06, 110, 0.5, 60);
}

// A dialog popping open: a quick upward sweep and a small chime.
void playPopUp(Synth& synth) {
    synth.tone(0.0, 0.18, 380, 1.0, 8, 2, 2.4);
    synth.tone(0.15, 0.4, note(24), 0.5, 9, 4);
}

// The music: two bars at 100 beats a minute in C major pentatonic, a bell melody over a plucked bass, made to
// loop (every note has faded before the end).
void playMusic(Synth& synth) {
    const double beat = 0.6;
    const int melody[] = {3, 7, 10, 7, 15, 12, 10, 7, 5, 10, 12, 15, 12, 10, 7, 3};
    for (int i = 0; i < 16; ++i)
        synth.tone(i * beat / 2, beat * 1.4, note(melody[i]), 0.55, 4.5, 4);
    const int bass[] = {-21, -14, -16, -19, -21, -14, -16, -9};
    for (int i = 0; i < 8; ++i)
        synth.tone(i * beat, beat * 0.95, note(bass[i]), 0.6, 3.5, 3);
    for (int i = 0; i < 8; ++i)
        synth.noise(i * beat + beat / 2, 0.05, 0.08, 0.8, 80, 100 + i);
}

// A trophy fanfare: a rising major arpeggio landing on a held, shimmering chord.
void playHeCai(Synth& synth) {
    const int steps[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i)
        synth.tone(i * 0.12, 0.35, note(steps[i]), 0.7, 6, 3);
    for (int step : {15, 19, 22})
        synth.tone(0.5, 1.0, note(step), 0.45, 2.5, 4);
}

// Confetti bursting: a soft pop and a spray of bright crackles.
void playSanHua(Synth& synth) {
    synth.noise(0.0, 0.08, 0.9, 0.5, 40, 41);
    synth.tone(0.0, 0.1, 300, 0.6, 35, 1, 2.0);
    for (int i = 0; i < 6; ++i)
        synth.noise(0.08 + i * 0.06, 0.04, 0.4, 0.95, 90, 43 + i);
}

// A choice made: a soft harp sweep up to a bright two-note chime.
void playSelect(Synth& synth) {
    const int sweep[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i)
        synth.tone(i * 0.045, 0.35, note(sweep[i]), 0.45, 9, 3);
    synth.tone(0.2, 0.6, note(22), 0.8, 5, 4);
    synth.tone(0.32, 0.7, note(27), 0.7, 4.5, 4);
}

// The card's trail: a soft shimmer of high bells made to loop (every note has faded before the end).
void playLiZiLingLing(Synth& synth) {
    const int steps[] = {27, 31, 34, 31, 29, 34};
    for (int i = 0; i < 6; ++i)
        synth.tone(i * 0.15, 0.35, note(steps[i]), 0.35, 14, 3);
}

} // namespace

int main(int argc, char** argv) {
    const content::Arguments arguments(argc, argv);
    const std::string out = arguments.get("out");
    if (!arguments.isValid() || out.empty()) {
        std::fprintf(stderr, "usage: content_sounds --out PACK [--stamp FILE]\n");
        return 2;
    }
    const std::vector<SoundRecipe> recipes = {
        {"sound/click_btn.mp3", 0.15, playClick},
        {"sound/doudou.mp3", 0.32, playDouDou},
        {"sound/lingling.mp3", 1.1, playLingLing},
        {"sound/xiangji.mp3", 0.3, playShutter},
        {"sound/hecai.mp3", 1.6, playHeCai},
        {"sound/sanhua.mp3", 0.5, playSanHua},
        {"sound/bg.mp3", 4.8, playMusic},
        {"yinsizhengce_res/tanjinkuang.mp3", 0.6, playPopUp},
        {"sound/lizilingling.mp3", 0.95, playLiZiLingLing},
        {"sound/selectgirl.mp3", 1.05, playSelect},
        {"sound/shua.mp3", 0.32, content::playBrush},
        {"sound/qubanshuang.mp3", 0.2, content::playSqueeze},
        {"sound/jiandao.mp3", 0.16, content::playPluck},
        {"sound/pentou.mp3", 1.6, content::playShowerLoop},
        {"sound/chuifengji.mp3", 1.5, content::playDryerLoop},
        {"sound/zhenglianqi.mp3", 2.0, content::playSteamerLoop},
        {"sound/biao.mp3", 1.0, content::playClockLoop},
    };
    content::PackWriter writer(out);
    for (const SoundRecipe& recipe : recipes) {
        Synth synth(recipe.seconds);
        recipe.play(synth);
        const std::vector<uint8_t> mp3 = content::encodeMp3(synth.toPcm(0.8));
        if (mp3.empty()) {
            std::fprintf(stderr, "content: cannot encode %s\n", recipe.name.c_str());
            return 1;
        }
        if (!writer.write(recipe.name, mp3)) return 1;
    }
    std::printf("sounds: %d written, %d unchanged\n", writer.getWrittenCount(), writer.getUnchangedCount());
    const std::string stamp = arguments.get("stamp");
    if (!stamp.empty() && !content::touchStamp(stamp)) return 1;
    return 0;
}
