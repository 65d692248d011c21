/*
 * Holds the single state object, made on the first request and freed by destroyInstance, which
 * also clears the pointer so that a later request starts afresh.
 */
#include "frame/ZelkData.h"

#include "fw/scene/RenderTexture.h"

namespace {
ZelkData* s_instance = nullptr;
}

ZelkData* ZelkData::getInstance() {
    if (!s_instance) s_instance = new ZelkData();
    return s_instance;
}

void ZelkData::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

ZelkData::ZelkData() = default;

ZelkData::~ZelkData() = default;

fw::RenderTexture* ZelkData::getSaveFace() const {
    return m_saveFace.get();
}

void ZelkData::setSaveFace(fw::RenderTexture* value) {
    m_saveFace = value;
}
