#pragma once

#include "sounds/Synth.h"

namespace content {

// The sounds of the facial and spa steps. The loops (shower, dryer, steamer, clock) are steady from the
// first sample to the last, so that they repeat without a seam.
void playBrush(Synth& synth);
void playSqueeze(Synth& synth);
void playPluck(Synth& synth);
void playShowerLoop(Synth& synth);
void playDryerLoop(Synth& synth);
void playSteamerLoop(Synth& synth);
void playClockLoop(Synth& synth);

} // namespace content
