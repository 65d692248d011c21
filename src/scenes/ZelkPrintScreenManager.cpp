/*
 * Renders the layers into a picture, writes it to a file and passes photo and e-mail requests to
 * the host. printScreen comes first, as a write needs its picture. Both request methods go through
 * beginSavePrintScreen, which queues a Request, starts or joins a write where needed and starts
 * the delay. onWaited and onWritten may arrive in either order; tellReady sends the requests that
 * wait for neither.
 */
#include "scenes/ZelkPrintScreenManager.h"

#include "frame/ZelkBgLayer.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkMainLayer.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "fw/image/PngEncoder.h"
#include "fw/scene/RenderTexture.h"
#include "fw/scene/Scene.h"
#include "sdk/ZelkSDKManager.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {
// Callbacks look the instance up here instead of capturing it, so one that fires after
// destroyInstance finds null.
ZelkPrintScreenManager* s_instance = nullptr;
// Ids of requests and writes, unique for the whole process so that a callback meant for an instance that is
// gone can never match the next one.
uint64_t s_lastId = 0;

constexpr float kHandOverDelay = 0.3f;

// The first id is 1, which leaves 0 free to mean "no write".
uint64_t nextId() {
    return ++s_lastId;
}
} // namespace

ZelkPrintScreenManager* ZelkPrintScreenManager::getInstance() {
    if (!s_instance) s_instance = new ZelkPrintScreenManager();
    return s_instance;
}

void ZelkPrintScreenManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

fw::RenderTexture* ZelkPrintScreenManager::printScreen() {
    m_isSaved = false;
    // A write still under way belongs to the previous capture: its requests get it, this capture does not.
    m_writing = 0;
    // Made once and reused, so it keeps the window size of the first capture. m_picture holds the
    // reference behind the pointer that is returned.
    if (!m_picture) {
        const fw::Size win = fw::Director::getInstance().getWinSize();
        m_picture = fw::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
        if (!m_picture) return nullptr;
    }
    // Still shown by an earlier view, it would be drawn into itself.
    m_picture->removeFromParent();
    m_picture->beginWithClear(fw::Color4B(0, 0, 0, 0));
    // Drawn from back to front, since later layers cover earlier ones.
    m_picture->drawNode(ZelkBgLayer::getInstance());
    m_picture->drawNode(ZelkMainLayer::getInstance());
    m_picture->drawNode(ZelkEffectLayer::getInstance());
    m_picture->end();
    return m_picture.get();
}

void ZelkPrintScreenManager::savePrintScreen() {
    beginSavePrintScreen(PRINT_MODE_PHOTO);
}

void ZelkPrintScreenManager::sendEmailPrintScreen() {
    beginSavePrintScreen(PRINT_MODE_EMAIL);
}

void ZelkPrintScreenManager::beginSavePrintScreen(int printMode) {
    m_printMode = printMode;
    fw::Scene* scene = fw::Director::getInstance().getRunningScene();
    if (!scene) return;
    Request request{nextId(), printMode, 0, false};
    // A saved capture needs no write, and a write under way is shared: an e-mail request made
    // while a photo's file is being written takes the same write id. Only otherwise is the host
    // asked for a path.
    if (!m_isSaved) {
        if (m_writing != 0) {
            request.write = m_writing;
        } else if (const std::optional<std::string> path = ZelkSDKManager::getSDPictures()) {
            // Returns before the request is queued, so nothing is handed over.
            if (path->empty() || !m_picture) return;
            const uint64_t write = nextId();
            m_writing = write;
            request.write = write;
            m_picture->saveToFile(
                *path,
                [write](bool saved) {
                    if (s_instance) s_instance->onWritten(write, saved);
                },
                fw::PngOptions::fast());
        }
    }
    m_requests.push_back(request);
    // The callback carries the id, because a pointer into m_requests would not survive the vector
    // growing or erasing.
    const uint64_t id = request.id;
    scene->runAction(fw::Sequence::create(fw::DelayTime::create(kHandOverDelay), fw::CallFunc::create([id] {
                                              if (s_instance) s_instance->onWaited(id);
                                          })));
}

void ZelkPrintScreenManager::savePrintScreening(int printMode) {
    if (printMode == PRINT_MODE_PHOTO)
        ZelkSDKManager::savePrintScreen();
    else if (printMode == PRINT_MODE_EMAIL)
        ZelkSDKManager::sendEmailPrintScreen();
}

void ZelkPrintScreenManager::onWaited(uint64_t request) {
    // The id of a request that was dropped after a failed write matches nothing here.
    for (Request& pending : m_requests)
        if (pending.id == request) pending.waited = true;
    tellReady();
}

void ZelkPrintScreenManager::onWritten(uint64_t write, bool saved) {
    // Only the current capture's write may change m_isSaved. The late result of an earlier capture
    // has another id and serves just the requests that wait for it.
    if (write == m_writing) {
        m_writing = 0;
        m_isSaved = saved;
    }
    if (!saved) {
        m_requests.erase(std::remove_if(m_requests.begin(), m_requests.end(),
                                        [write](const Request& pending) { return pending.write == write; }),
                         m_requests.end());
        return;
    }
    for (Request& pending : m_requests)
        if (pending.write == write) pending.write = 0;
    tellReady();
}

void ZelkPrintScreenManager::tellReady() {
    // Modes are collected and their requests erased before the host is called, so a call that
    // leads back into this class cannot disturb the loop or send a request twice. A request whose
    // file is done after 0.1 s goes out at 0.3 s; one whose file takes 0.5 s goes out at 0.5 s.
    std::vector<int> modes;
    auto ready = [](const Request& pending) { return pending.waited && pending.write == 0; };
    for (const Request& pending : m_requests)
        if (ready(pending)) modes.push_back(pending.printMode);
    m_requests.erase(std::remove_if(m_requests.begin(), m_requests.end(), ready), m_requests.end());
    for (int mode : modes)
        savePrintScreening(mode);
}
