// Particle files through the reader, then the system run and drawn for a few frames.
#include "FuzzSupport.h"

#include "fw/particles/ParticleConfig.h"
#include "fw/particles/ParticleSystem.h"

namespace {
fuzz::Stage* stage = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    stage = new fuzz::Stage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::optional<fw::ParticleConfig> config = fw::ParticleConfig::parse(
        std::string(reinterpret_cast<const char*>(data), size), "fuzz.plist", error);
    if (!config) return 0;
    if (fw::ParticleSystem* system = fw::ParticleSystem::createWithConfig(*config, "fuzz.plist"))
        stage->playFrames(system, 3);
    return 0;
}
