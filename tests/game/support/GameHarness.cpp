#include "GameHarness.h"

#include "GameConfig.h"
#include "bridge/GameNatives.h"
#include "fw/audio/AudioEngine.h"
#include "fw/base/Log.h"
#include "fw/director/Director.h"
#include "fw/image/Texture.h"
#include "fw/inspect/NodePath.h"
#include "fw/inspect/SceneDump.h"
#include "fw/inspect/WindowCenter.h"
#include "fw/jni/Backend.h"
#include "fw/jni/HostRegistry.h"
#include "fw/render/Surface.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/storage/SettingsStore.h"
#include "fw/ui/TableView.h"
#include "sdk/HostMethods.h"
#include "services/AppManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Lets the two short constructors share the one that takes options. A missing safe area stays
// empty until boot() replaces it with the whole window.
GameHarnessOptions optionsFor(const fw::Size& windowSize, std::optional<fw::Rect> safeArea, Consent consent) {
    GameHarnessOptions options;
    options.windowSize = windowSize;
    options.safeArea = safeArea;
    options.consent = consent;
    return options;
}

} // namespace

GameHarness::GameHarness(const fw::Size& windowSize, Consent consent)
    : GameHarness(optionsFor(windowSize, std::nullopt, consent)) {}

GameHarness::GameHarness(const fw::Size& windowSize, const fw::Rect& safeArea, Consent consent)
    : GameHarness(optionsFor(windowSize, safeArea, consent)) {}

// The order matters: the host methods are in place before boot(), so calls the game makes while
// starting are recorded too.
GameHarness::GameHarness(const GameHarnessOptions& options) : m_options(options) {
    if (!m_dataFolder.isValid()) ADD_FAILURE() << "cannot create a temporary data directory";
    m_dataDirectory = m_dataFolder.path().string();
    // The default answer to getSDPictures. The folder is created below, but the picture itself is
    // not.
    m_sdPicturesAnswer = m_dataDirectory + "/pictures/screenshot.png";
    std::filesystem::create_directories(m_dataDirectory + "/pictures");

    fw::jni::setBackend(nullptr);
    // Functions registered by an earlier harness hold a pointer to it, so they are cleared before
    // this one adds its own.
    fw::jni::HostRegistry::getInstance().clear();
    registerHostMethods();

    // The seeds go into the directory the game is about to use, and the store is closed again
    // before boot(). Consent is written first, so beforeBoot can still change it.
    if (m_options.consent == Consent::Agreed || m_options.beforeBoot) {
        fw::SettingsStore& store = fw::SettingsStore::getInstance();
        store.open(m_dataDirectory);
        if (m_options.consent == Consent::Agreed) store.setBoolForKey("yinsi_agree", true);
        if (m_options.beforeBoot) m_options.beforeBoot(store);
        store.close();
    }
    boot();
}

// The game stops first, while the host functions it may call still exist. They capture this
// harness, so the registry must be emptied before it is gone.
GameHarness::~GameHarness() {
    GameNatives::shutdown();
    fw::AudioEngine::getInstance().setBackend(nullptr);
    fw::jni::HostRegistry::getInstance().clear();
}

std::string GameHarness::getContentDirectory() {
    return GLIMMEROVA_CONTENT_DIR;
}

void GameHarness::boot() {
    auto backend = std::make_unique<fw::RecordingAudioBackend>();
    // The engine takes ownership in the next step, so the plain pointer is kept for reading the
    // record. Each boot makes a new recorder, and what audio() returned before a restart should
    // not be kept.
    m_audio = backend.get();
    fw::AudioEngine::getInstance().setBackend(std::move(backend));
    const fw::Rect safeArea = m_options.safeArea.value_or(
        fw::Rect(0.0f, 0.0f, m_options.windowSize.width, m_options.windowSize.height));
    // Set before init(), so that the game starts with this address.
    AppManager::setCatalogueUrl(m_options.catalogueUrl);
    const std::string content =
        m_options.contentDirectory.empty() ? getContentDirectory() : m_options.contentDirectory;
    m_booted =
        GameNatives::init(m_options.windowSize, safeArea, m_dataDirectory, content, GameRendering::Off);
}

// The data directory and the host-call log carry over, so saved settings survive as they do when
// an app is reopened. The consent and beforeBoot seeds are not applied again.
void GameHarness::restart() {
    GameNatives::shutdown();
    boot();
}

void GameHarness::registerHostMethods() {
    fw::jni::HostRegistry& registry = fw::jni::HostRegistry::getInstance();
    for (const HostMethod& method : kHostMethods) {
        {
            // The lock ends with this block, before the registry is called; methods marked missing
            // are passed over.
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_missing.count(method.name)) continue;
        }
        const std::string name = method.name;
        const std::string signature = method.signature;
        registry.add(method.classPath, name, signature,
                     [this, name, signature](const std::vector<fw::jni::Value>& arguments) -> fw::jni::Value {
                         // record() takes m_mutex itself, so it has to run before the lock below
                         // or the thread would block on itself. An observer can therefore still
                         // change the answer given to this very call.
                         record(name, signature, arguments);
                         std::lock_guard<std::mutex> lock(m_mutex);
                         if (name == "getBannerHeight") return m_bannerHeightAnswer;
                         if (name == "getSDPictures") return m_sdPicturesAnswer;
                         // Every other method answers with an empty value.
                         return {};
                     });
    }
}

void GameHarness::record(const std::string& name, const std::string& signature,
                         const std::vector<fw::jni::Value>& arguments) {
    // The host can be called while no director exists; such a call is stamped with frame 0.
    fw::Director* director = fw::Director::getInstanceIfExists();
    HostCall call{name, signature, arguments, director ? director->getTotalFrames() : 0};
    std::function<void(const HostCall&)> observer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(call);
        // The observer is copied under the lock and run after it, so it may read the log or even
        // replace itself without blocking.
        observer = m_observer;
    }
    if (observer) observer(call);
}

void GameHarness::setHostCallObserver(std::function<void(const HostCall&)> observer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_observer = std::move(observer);
}

// ---- time

void GameHarness::stepFrames(int frames) {
    // Each step advances the game by the same fixed time, which keeps runs repeatable. Zero or a
    // negative count does nothing.
    for (int i = 0; i < frames; ++i)
        GameNatives::step(kFrame);
}

void GameHarness::stepSeconds(double seconds) {
    stepFrames(fw::wholeFramesIn(seconds));
}

uint64_t GameHarness::getFrameCount() const {
    fw::Director* director = fw::Director::getInstanceIfExists();
    return director ? director->getTotalFrames() : 0;
}

// ---- input

void GameHarness::touchDown(const fw::Vec2& location, int id) {
    // Only passes the touch on; the caller steps the frames. The same holds for the move, lift and
    // cancel below.
    GameNatives::touchBegan(id, location.x, location.y);
}

void GameHarness::touchMove(const fw::Vec2& location, int id) {
    GameNatives::touchMoved(id, location.x, location.y);
}

void GameHarness::touchUp(const fw::Vec2& location, int id) {
    GameNatives::touchEnded(id, location.x, location.y);
}

void GameHarness::touchCancel(const fw::Vec2& location, int id) {
    GameNatives::touchCancelled(id, location.x, location.y);
}

void GameHarness::tap(const fw::Vec2& location, int id) {
    touchDown(location, id);
    // A frame passes between press and lift, so the game has one frame in the pressed state.
    stepFrames(1);
    touchUp(location, id);
    stepFrames(1);
}

void GameHarness::drag(const fw::Vec2& from, const fw::Vec2& to, int moves, int id) {
    touchDown(from, id);
    stepFrames(1);
    for (int i = 1; i <= moves; ++i) {
        // With 4 moves from x = 0 to 100 the finger goes to 25, 50, 75 and 100, so the last move
        // lands on the end point. With no moves the loop is skipped, and the finger just lifts at
        // the end point.
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        touchMove(fw::Vec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t), id);
        stepFrames(1);
    }
    touchUp(to, id);
    stepFrames(1);
}

// When the path finds no node, false comes back with no touch sent and no frame stepped.
bool GameHarness::tapNode(const std::string& path, int id) {
    const std::optional<fw::Vec2> centre = getNodeCenter(path);
    if (centre) tap(*centre, id);
    return centre.has_value();
}

bool GameHarness::touchDownNode(const std::string& path, int id) {
    const std::optional<fw::Vec2> centre = getNodeCenter(path);
    if (centre) touchDown(*centre, id);
    return centre.has_value();
}

// The node is looked up again here, so the finger follows one that has moved since the press.
bool GameHarness::touchMoveNode(const std::string& path, int id) {
    const std::optional<fw::Vec2> centre = getNodeCenter(path);
    if (centre) touchMove(*centre, id);
    return centre.has_value();
}

bool GameHarness::touchUpNode(const std::string& path, int id) {
    const std::optional<fw::Vec2> centre = getNodeCenter(path);
    if (centre) touchUp(*centre, id);
    return centre.has_value();
}

// Press and release both arrive before the one frame is stepped.
void GameHarness::key(fw::KeyCode code) {
    GameNatives::key(static_cast<int>(code), true);
    GameNatives::key(static_cast<int>(code), false);
    stepFrames(1);
}

void GameHarness::background() {
    GameNatives::pause();
}

void GameHarness::foreground() {
    GameNatives::resume();
}

// ---- callbacks

void GameHarness::deliverRewardVideoClose() {
    GameNatives::onRewardVideoClose();
}

void GameHarness::deliverRewardVideoCloseComplete() {
    GameNatives::onRewardVideoCloseComplete();
}

void GameHarness::deliverRewardVideoSuccess() {
    GameNatives::onRewardVideoSuccess();
}

void GameHarness::deliverBannerSuccess() {
    GameNatives::onBannerSuccess();
}

void GameHarness::deliverBannerClose() {
    GameNatives::onBannerClose();
}

// ---- host-call log

std::vector<HostCall> GameHarness::getHostCalls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

std::vector<std::string> GameHarness::getHostCallNames() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> names;
    names.reserve(m_calls.size());
    for (const HostCall& call : m_calls)
        names.push_back(call.name);
    return names;
}

int GameHarness::countHostCalls(const std::string& name) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    int count = 0;
    for (const HostCall& call : m_calls)
        if (call.name == name) ++count;
    return count;
}

// A negative start counts as 0, and one past the end finds nothing. To find the next call, pass
// the last index plus one: in a log of A, B, A, searching for A from 1 gives 2.
int GameHarness::indexOfHostCall(const std::string& name, int from) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (std::size_t i = from < 0 ? 0 : static_cast<std::size_t>(from); i < m_calls.size(); ++i)
        if (m_calls[i].name == name) return static_cast<int>(i);
    return -1;
}

void GameHarness::clearHostCalls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

void GameHarness::setBannerHeightAnswer(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bannerHeightAnswer = text;
}

void GameHarness::setSDPicturesAnswer(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sdPicturesAnswer = path;
}

void GameHarness::setHostMethodMissing(const std::string& name) {
    for (const HostMethod& method : kHostMethods) {
        if (name != method.name) continue;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Remembered as well as removed, because registerHostMethods() would otherwise add it
            // again when another method is restored.
            m_missing.insert(name);
        }
        fw::jni::HostRegistry::getInstance().remove(method.classPath, method.name, method.signature);
        return;
    }
    // A misspelt name fails the test rather than passing unnoticed.
    ADD_FAILURE() << "the host's bridge class has no method " << name;
}

void GameHarness::restoreHostMethod(const std::string& name) {
    {
        // This lock must end before registerHostMethods(), which takes the same one. Other methods
        // still marked missing stay out.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_missing.erase(name);
    }
    registerHostMethods();
}

// ---- audio and log

fw::RecordingAudioBackend& GameHarness::audio() const {
    return *m_audio;
}

std::vector<std::string> GameHarness::getPlayedEffects() const {
    std::vector<std::string> files;
    for (const fw::AudioCallRecord& call : m_audio->getCalls())
        if (call.call == fw::AudioCall::PlayEffect) files.push_back(call.file);
    return files;
}

std::vector<std::string> GameHarness::getLogLines() const {
    return m_log.lines();
}

// Looks for the text anywhere in a line of the given tag, so an empty text matches any line of it.
bool GameHarness::hasLogLine(const std::string& tag, const std::string& text) const {
    for (const std::string& line : m_log.texts(tag))
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// ---- state

fw::SettingsStore& GameHarness::settings() const {
    return fw::SettingsStore::getInstance();
}

fw::Scene* GameHarness::scene() const {
    fw::Director* director = fw::Director::getInstanceIfExists();
    return director ? director->getRunningScene() : nullptr;
}

fw::Node* GameHarness::findNode(const std::string& path) const {
    fw::Scene* running = scene();
    return running ? findNode(running, path) : nullptr;
}

fw::Node* GameHarness::findNode(fw::Node* root, const std::string& path) {
    return fw::inspect::findNode(root, path);
}

std::string GameHarness::getTextureName(const fw::Node* node) {
    // A null node, a node that is no sprite and a sprite without a texture all give an empty name.
    const auto* sprite = dynamic_cast<const fw::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getFileName() : std::string();
}

std::vector<std::string> GameHarness::getChildTextures(const fw::Node* node) {
    std::vector<std::string> files;
    if (!node) return files;
    // One entry per child, empty where there is no picture, so positions match the child list.
    for (const fw::Node* child : node->getChildren())
        files.push_back(getTextureName(child));
    return files;
}

fw::Vec2 GameHarness::getWorldCenter(const fw::Node& node) {
    return fw::inspect::getWindowCenter(node);
}

std::optional<fw::Vec2> GameHarness::getNodeCenter(const std::string& path) const {
    fw::Node* node = findNode(path);
    if (!node) return std::nullopt;
    return getWorldCenter(*node);
}

// Tries 21 evenly spaced offsets from one end of the table to the other and keeps the one that
// brings the cell nearest the middle of the table's region; step 10 is halfway.
fw::Vec2 GameHarness::scrollIntoView(fw::TableView& table, const fw::Node& cell) {
    constexpr int kSteps = 20;
    const fw::Vec2 first = table.maxContainerOffset();
    const fw::Vec2 last = table.minContainerOffset();
    // A cell can be off the table while it is scrolled away, so one without a parent counts as out
    // of view and its position is not used.
    auto inView = [&] { return cell.getParent() && table.containsWindowPoint(getWorldCenter(cell)); };
    // The table's region is its parent; the cell is best tapped nearest its middle.
    const fw::Vec2 middle = table.getParent() ? getWorldCenter(*table.getParent()) : getWorldCenter(table);
    std::optional<fw::Vec2> best;
    float bestDistance = 0.0f;
    for (int step = 0; step <= kSteps; ++step) {
        const fw::Vec2 offset = first + (last - first) * (float(step) / kSteps);
        table.setContentOffset(offset);
        // The table gets a frame to place its cells at the new offset before the cell is measured.
        stepFrames(1);
        // A negative distance marks a cell out of view, as a real distance is never below zero.
        const float distance = inView() ? getWorldCenter(cell).distance(middle) : -1.0f;
        if (distance >= 0.0f && (!best || distance < bestDistance)) {
            best = offset;
            bestDistance = distance;
        }
    }
    // The search ends at the far end of the table, so the best offset has to be set again.
    if (best) {
        table.setContentOffset(*best);
        stepFrames(1);
    }
    // If no offset showed the cell, the test fails here but a position is still returned.
    EXPECT_TRUE(inView()) << "the cell never scrolled into view";
    return getWorldCenter(cell);
}

std::string GameHarness::dumpScene(fw::Node* root) const {
    fw::Node* from = root ? root : scene();
    return fw::inspect::dumpScene(from);
}

// The game is booted with rendering off, so it is switched on for this picture and left on. The
// surface belongs to the director, not to the caller.
const fw::Surface& GameHarness::render() {
    fw::Director& director = fw::Director::getInstance();
    director.setRenderingEnabled(true);
    director.renderNow();
    return *director.getFrameBuffer();
}
