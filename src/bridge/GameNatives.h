#pragma once

#include "bridge/GameInput.h"
#include "bridge/GameInspection.h"
#include "bridge/GameLifecycle.h"

// The host's side of the library as plain C++, under one name: lifecycle, input and inspection. The desktop
// host and the tests call these; the exported JNI functions (GameExports.cpp) wrap them.
class GameNatives : public GameLifecycle, public GameInput, public GameInspection {
public:
    GameNatives() = delete;
};
