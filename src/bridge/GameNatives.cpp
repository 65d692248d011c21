/*
 * Runs one game at a time for its host, as plain C++ calls with exported JNI functions around them
 * that convert Java arguments and results. Starting builds the director, its view, the content
 * root and the settings store before the application launches; stopping takes the run apart again,
 * and a start begins with a stop. Between the two, touches and keys are queued on the director and
 * frames are stepped through it. Reports about reward videos and banners may come from another
 * thread, so they hop to the main-loop thread before they reach ZelkSDKManager. Inspection calls
 * find nodes of the running scene by name path.
 */
#include "bridge/GameNatives.h"

#include "GameConfig.h"
#include "fw/audio/AudioEngine.h"
#include "fw/base/Log.h"
#include "bridge/ZelkSDKManager.h"
#include "fw/director/Director.h"
#include "fw/render/GLView.h"
#include "frame/ZelkApplication.h"
#include "frame/ZelkData.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/io/FileUtils.h"
#include "locks/ZelkLockManager.h"
#include "scenes/CollectionManager.h"
#include "scenes/TrophyManager.h"
#include "fw/jni/JavaString.h"
#include "fw/jni/JavaVmBackend.h"
#include "fw/render/Surface.h"
#include "fw/scene/Scene.h"
#include "fw/scheduler/Scheduler.h"
#include "fw/storage/SettingsStore.h"

#include <jni.h>

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <memory>
#include <thread>
#include <typeinfo>

namespace {

// Owned here: init creates it and shutdown deletes it. It is null between runs, which is what
// pause and resume test.
ZelkApplication* s_application = nullptr;
bool s_running = false;
// Atomic because deliverOnMainThread may read it on a host thread while step writes it. A
// default-constructed id stands for "no thread has driven the game yet".
std::atomic<std::thread::id> s_mainThread{std::thread::id()};

void markMainThread() {
    s_mainThread.store(std::this_thread::get_id());
}

// Runs `callback` on the main-loop thread: now when we are on it (or no game runs), else at the start of the
// next frame.
void deliverOnMainThread(std::function<void()> callback) {
    // Looks the director up without creating one, so a late host report after shutdown does not
    // bring a new director to life.
    fw::Director* director = fw::Director::getInstanceIfExists();
    const std::thread::id mainThread = s_mainThread.load();
    // With no director there is no scheduler to queue on, and before a thread is marked there is
    // none to hop to, so the callback then runs at once on the calling thread.
    if (!director || mainThread == std::thread::id() || mainThread == std::this_thread::get_id()) {
        callback();
        return;
    }
    director->getScheduler().performFunctionInMainThread(std::move(callback));
}

// Game state that outlives a scene: a new run starts from the defaults, as a new process would.
void resetGameSingletons() {
    ZelkScreenManager::destroyInstance();
    ZelkSoundManager::destroyInstance();
    ZelkData::destroyInstance();
    ZelkLockManager::destroyInstance();
    CollectionManager::destroyInstance();
    TrophyManager::destroyInstance();
}

// Depth first, testing a child before its own subtree and that subtree before the next sibling.
// With children A (holding a grandchild "x") and "x", the grandchild under A is found first. The
// start node itself is not tested; null when nothing matches.
fw::Node* findDescendant(fw::Node* node, const std::string& name) {
    for (fw::Node* child : node->getChildren()) {
        if (child->getName() == name) return child;
        if (fw::Node* found = findDescendant(child, name)) return found;
    }
    return nullptr;
}

// Each segment may match at any depth below the previous match, so "menu/play" also finds a "play"
// nested several levels under "menu". The first match of a segment is final: if that "menu" has no
// "play", the result is null even when another "menu" has one.
fw::Node* findNodeByPath(fw::Node* root, const std::string& path) {
    fw::Node* node = root;
    std::size_t start = 0;
    while (node && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty segments are skipped, so "/a//b" resolves like "a/b". For "a/", start becomes 2,
        // the length of the path, where substr still gives an empty string rather than throwing.
        if (!name.empty()) node = findDescendant(node, name);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // Still at the root means the path held no name, which counts as not found.
    return node == root ? nullptr : node;
}

// typeid on a reference to a polymorphic type gives the class of the actual object, not fw::Node.
std::string demangledClassName(const fw::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer that the caller owns, hence std::free as the
    // deleter. On failure the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    // Keeps what follows the last "::": for "game::MenuLayer" rfind gives 4, and the text from
    // index 6 is "MenuLayer".
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

} // namespace

bool GameNatives::init(const fw::Size& windowSize, const fw::Rect& safeArea, const std::string& dataDirectory,
                       const std::string& contentDirectory, GameRendering rendering) {
    fw::log("main", "init: window %gx%g, data \"%s\", content \"%s\"", windowSize.width, windowSize.height,
            dataDirectory.c_str(), contentDirectory.c_str());
    // Comes before anything is set up, because it destroys the director and closes the settings
    // store that the lines below prepare anew.
    shutdown();
    markMainThread();

    fw::Director& director = fw::Director::getInstance();
    auto view = std::make_unique<fw::GLView>("glimmerova", windowSize);
    // Must be set before the view is moved into the director, as the local pointer is empty
    // afterwards.
    view->setSafeAreaRect(safeArea);
    director.setOpenGLView(std::move(view));
    director.setRenderingEnabled(rendering == GameRendering::On);

    fw::FileUtils& files = fw::FileUtils::getInstance();
    files.setContentRoot(contentDirectory);
    // Search paths and cached entries of an earlier run could refer to another content directory,
    // so both are dropped along with the change of root.
    files.setSearchPaths({});
    files.purgeCachedEntries();

    // Opened before the application is created, so that the launch code finds the store ready.
    fw::SettingsStore::getInstance().open(dataDirectory);

    s_application = new ZelkApplication();
    s_application->initGLContextAttrs();
    // Set before the launch, so that entry points called from within it are not turned away by
    // their s_running test.
    s_running = true;
    return s_application->applicationDidFinishLaunching();
}

// Can be called with no game running, as init does on a first start: deleting a null application
// does nothing. The application goes first, then the director, then the game singletons; the
// settings store closes last, so it is still open while the others are destroyed.
void GameNatives::shutdown() {
    delete s_application;
    s_application = nullptr;
    s_running = false;
    fw::Director::destroyInstance();
    resetGameSingletons();
    fw::AudioEngine& audio = fw::AudioEngine::getInstance();
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
    fw::SettingsStore::getInstance().close();
}

bool GameNatives::isRunning() {
    return s_running;
}

void GameNatives::step(float dt) {
    // Returns before marking the thread, so a step without a game does not change which thread
    // counts as the main loop. While a game runs the mark follows the caller, so the host may move
    // its loop to another thread.
    if (!s_running) return;
    markMainThread();
    fw::Director::getInstance().mainLoop(dt);
}

// Input is only queued here, and dropped while no game runs. The s_running test also keeps
// getInstance from creating a director between runs; the other touch calls and key work the same
// way.
void GameNatives::touchBegan(int id, float x, float y) {
    if (s_running) fw::Director::getInstance().queueTouchBegan(id, fw::Vec2(x, y));
}

void GameNatives::touchMoved(int id, float x, float y) {
    if (s_running) fw::Director::getInstance().queueTouchMoved(id, fw::Vec2(x, y));
}

void GameNatives::touchEnded(int id, float x, float y) {
    if (s_running) fw::Director::getInstance().queueTouchEnded(id, fw::Vec2(x, y));
}

void GameNatives::touchCancelled(int id, float x, float y) {
    if (s_running) fw::Director::getInstance().queueTouchCancelled(id, fw::Vec2(x, y));
}

void GameNatives::key(int code, bool pressed) {
    // The code is cast without a range check, so the host must send the numeric values of
    // fw::KeyCode.
    if (s_running) fw::Director::getInstance().queueKey(static_cast<fw::KeyCode>(code), pressed);
}

void GameNatives::pause() {
    if (s_application) s_application->applicationDidEnterBackground();
}

void GameNatives::resume() {
    if (s_application) s_application->applicationWillEnterForeground();
}

void GameNatives::setRendering(GameRendering rendering) {
    // Has no effect between runs and is not remembered: the next init sets rendering from its own
    // argument.
    if (s_running) fw::Director::getInstance().setRenderingEnabled(rendering == GameRendering::On);
}

bool GameNatives::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    fw::Director* director = fw::Director::getInstanceIfExists();
    const fw::Surface* frame = director ? director->getFrameBuffer() : nullptr;
    // The outputs are first written below this point, so the caller's values survive a false
    // return.
    if (!frame) return false;
    frame->readRGBA(rgba);
    width = frame->getWidth();
    height = frame->getHeight();
    return true;
}

std::optional<fw::Vec2> GameNatives::getNodeWindowCenter(const std::string& path) {
    fw::Director* director = fw::Director::getInstanceIfExists();
    fw::Scene* scene = director ? director->getRunningScene() : nullptr;
    fw::Node* node = scene ? findNodeByPath(scene, path) : nullptr;
    if (!node) return std::nullopt;
    // The box is taken in the parent's space, which is why the parent, not the node, converts the
    // centre. A box at (10, 20) of size 40 by 60 has its centre at (30, 50) before conversion.
    const fw::Rect box = node->getBoundingBox();
    const fw::Vec2 centre(box.getMidX(), box.getMidY());
    return node->getParent() ? node->getParent()->convertToWorldSpace(centre) : centre;
}

NodeVisibility GameNatives::getNodeVisibility(const std::string& path) {
    fw::Director* director = fw::Director::getInstanceIfExists();
    fw::Scene* scene = director ? director->getRunningScene() : nullptr;
    fw::Node* node = scene ? findNodeByPath(scene, path) : nullptr;
    if (!node) return NodeVisibility::Missing;
    // Climbs through the scene itself, since one hidden ancestor hides the node. Only visibility
    // flags count, so a node outside the window can still be Shown.
    for (; node; node = node->getParent())
        if (!node->isVisible()) return NodeVisibility::Hidden;
    return NodeVisibility::Shown;
}

std::string GameNatives::getUINodeClassName() {
    fw::Director* director = fw::Director::getInstanceIfExists();
    fw::Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene) return {};
    // Looks at direct children of the scene, and the first ZelkMainLayer decides: if it has no UI
    // node the answer is empty, and later layers are not tried.
    for (fw::Node* child : scene->getChildren()) {
        auto* mainLayer = dynamic_cast<ZelkMainLayer*>(child);
        if (!mainLayer) continue;
        fw::Node* view = mainLayer->getUINode();
        return view ? demangledClassName(*view) : std::string();
    }
    return {};
}

void GameNatives::onRewardVideoClose() {
    // The lambda captures nothing, so it can wait for the next frame without holding on to
    // anything of the caller's. False means the video was closed before its end;
    // onRewardVideoCloseComplete passes true.
    deliverOnMainThread([] { ZelkSDKManager::onRewardVideoClose(false); });
}

void GameNatives::onRewardVideoCloseComplete() {
    deliverOnMainThread([] { ZelkSDKManager::onRewardVideoClose(true); });
}

void GameNatives::onRewardVideoSuccess() {
    deliverOnMainThread([] { ZelkSDKManager::onRewardVideoSuccess(); });
}

void GameNatives::onBannerSuccess() {
    deliverOnMainThread([] { ZelkSDKManager::onBannerSuccess(); });
}

void GameNatives::onBannerClose() {
    deliverOnMainThread([] { ZelkSDKManager::onBannerClose(); });
}

// ---- the exported JNI functions

extern "C" {

// The JVM calls this while loading the library and expects the JNI version it needs; a version the
// JVM does not support makes the load fail.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    return fw::jni::onLoad(vm, GLIMMEROVA_BRIDGE_CLASS);
}

// Java has no rendering argument here, so a game started this way begins with rendering on;
// setRendering can turn it off afterwards.
JNIEXPORT jboolean JNICALL GLIMMEROVA_JNI_NATIVES(init)(JNIEnv* env, jclass, jint width, jint height,
                                                        jfloat safeX, jfloat safeY, jfloat safeWidth,
                                                        jfloat safeHeight, jstring dataDirectory,
                                                        jstring contentDirectory) {
    const std::string data = fw::jni::toStdString(env, dataDirectory);
    const std::string content = fw::jni::toStdString(env, contentDirectory);
    const bool launched =
        GameNatives::init(fw::Size(static_cast<float>(width), static_cast<float>(height)),
                          fw::Rect(safeX, safeY, safeWidth, safeHeight), data, content, GameRendering::On);
    return launched ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(shutdown)(JNIEnv*, jclass) {
    GameNatives::shutdown();
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(step)(JNIEnv*, jclass, jfloat dt) {
    GameNatives::step(dt);
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(touchBegan)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    GameNatives::touchBegan(id, x, y);
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(touchMoved)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    GameNatives::touchMoved(id, x, y);
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(touchEnded)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    GameNatives::touchEnded(id, x, y);
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(touchCancelled)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    GameNatives::touchCancelled(id, x, y);
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(key)(JNIEnv*, jclass, jint code, jboolean pressed) {
    GameNatives::key(code, pressed == JNI_TRUE);
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(pause)(JNIEnv*, jclass) {
    GameNatives::pause();
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(resume)(JNIEnv*, jclass) {
    GameNatives::resume();
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_NATIVES(setRendering)(JNIEnv*, jclass, jboolean enabled) {
    GameNatives::setRendering(enabled == JNI_TRUE ? GameRendering::On : GameRendering::Off);
}

// Straight RGBA rows top first, or null while no frame has been drawn.
JNIEXPORT jbyteArray JNICALL GLIMMEROVA_JNI_NATIVES(readPixels)(JNIEnv* env, jclass) {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    if (!GameNatives::readPixels(rgba, width, height)) return nullptr;
    // A null array means the JVM has an OutOfMemoryError pending, so the function returns at once
    // and Java sees the exception.
    jbyteArray array = env->NewByteArray(static_cast<jsize>(rgba.size()));
    if (!array) return nullptr;
    // Copies the bits unchanged. Java bytes are signed, so a channel value of 255 arrives as -1
    // and needs "& 0xFF" to be read back.
    env->SetByteArrayRegion(array, 0, static_cast<jsize>(rgba.size()),
                            reinterpret_cast<const jbyte*>(rgba.data()));
    return array;
}

// {x, y} in window coordinates, or null when there is no such node.
JNIEXPORT jfloatArray JNICALL GLIMMEROVA_JNI_NATIVES(getNodeWindowCenter)(JNIEnv* env, jclass, jstring path) {
    const std::optional<fw::Vec2> centre = GameNatives::getNodeWindowCenter(fw::jni::toStdString(env, path));
    if (!centre) return nullptr;
    jfloatArray array = env->NewFloatArray(2);
    if (!array) return nullptr;
    const jfloat values[2] = {centre->x, centre->y};
    env->SetFloatArrayRegion(array, 0, 2, values);
    return array;
}

// -1: no such node, 0: hidden (itself or an ancestor), 1: shown.
JNIEXPORT jint JNICALL GLIMMEROVA_JNI_NATIVES(getNodeVisibility)(JNIEnv* env, jclass, jstring path) {
    // The enumerator values go to Java as they are, so renumbering NodeVisibility changes what the
    // host receives.
    return static_cast<jint>(GameNatives::getNodeVisibility(fw::jni::toStdString(env, path)));
}

JNIEXPORT jstring JNICALL GLIMMEROVA_JNI_NATIVES(getUINodeClassName)(JNIEnv* env, jclass) {
    return fw::jni::newJavaString(env, GameNatives::getUINodeClassName());
}

// This and the four exports below do not switch threads themselves; the GameNatives calls do, so
// the host may call them from any attached thread.
JNIEXPORT void JNICALL GLIMMEROVA_JNI_REWARD(onRewardVideoClose)(JNIEnv*, jclass) {
    GameNatives::onRewardVideoClose();
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_REWARD(onRewardVideoCloseComplete)(JNIEnv*, jclass) {
    GameNatives::onRewardVideoCloseComplete();
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_REWARD(onRewardVideoSuccess)(JNIEnv*, jclass) {
    GameNatives::onRewardVideoSuccess();
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_BANNER(onBannerSuccess)(JNIEnv*, jclass) {
    GameNatives::onBannerSuccess();
}

JNIEXPORT void JNICALL GLIMMEROVA_JNI_BANNER(onBannerClose)(JNIEnv*, jclass) {
    GameNatives::onBannerClose();
}

} // extern "C"
