#include "fw/audio/AudioBackend.h"

namespace fw {

AudioBackend::~AudioBackend() = default;

} // namespace fw
