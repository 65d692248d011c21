#include "sounds/CareSounds.h"

namespace content {

// A soft swish of a brush or a towel: two overlapping breaths of filtered noise.
void playBrush(Synth& synth) {
    synth.noise(0.0, 0.26, 0.8, 0.3, 9, 201);
    synth.noise(0.07, 0.2, 0.5, 0.55, 14, 202);
}

// A squeeze that pops: a quick falling blip and a wet click.
void playSqueeze(Synth& synth) {
    synth.tone(0.0, 0.12, 640, 1.0, 30, 2, 0.35);
    synth.noise(0.05, 0.05, 0.6, 0.8, 80, 203);
}

// Tweezers plucking a hair: a bright snip and a tiny high ping.
void playPluck(Synth& synth) {
    synth.noise(0.0, 0.03, 1.0, 0.95, 160, 204);
    synth.tone(0.01, 0.12, 2600, 0.35, 40, 2);
}

// Running water: layers of steady noise with a few drops splashing.
void playShowerLoop(Synth& synth) {
    synth.noise(0.0, 1.6, 0.6, 0.55, 0, 205);
    synth.noise(0.0, 1.6, 0.35, 0.9, 0, 206);
    for (int i = 0; i < 8; ++i)
        synth.tone(0.1 + i * 0.18, 0.06, 900 + (i % 3) * 260, 0.12, 50, 1, 1.4);
}

// A hair dryer: rushing air over the motor's hum.
void playDryerLoop(Synth& synth) {
    synth.noise(0.0, 1.5, 0.7, 0.45, 0, 207);
    synth.tone(0.0, 1.5, 180, 0.25, 0, 4);
}

// A facial steamer: a soft hiss with slow bubbling.
void playSteamerLoop(Synth& synth) {
    synth.noise(0.0, 2.0, 0.5, 0.2, 0, 208);
    for (int i = 0; i < 10; ++i)
        synth.tone(0.08 + i * 0.19, 0.08, 220 + (i % 4) * 40, 0.3, 40, 1, 1.6);
}

// A clock ticking twice a second.
void playClockLoop(Synth& synth) {
    for (double start : {0.0, 0.5}) {
        synth.noise(start, 0.02, 0.8, 0.9, 200, start > 0 ? 209 : 210);
        synth.tone(start, 0.05, start > 0 ? 1500 : 1900, 0.5, 90, 2);
    }
}

} // namespace content
