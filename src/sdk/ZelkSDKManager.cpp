/*
 * Connects the game with the host's bridge class. Outgoing calls pass through callHost or
 * callHostString with an entry of HostMethods.h. onBannerSuccess, onBannerClose,
 * onRewardVideoSuccess and onRewardVideoClose take the opposite direction: they update the game
 * without calling the host. Both directions meet in the banner and reward-video flags of ZelkData,
 * which decide whether the placeholders show and whether a video counts as loaded.
 */
#include "sdk/ZelkSDKManager.h"

#include "frame/ZelkData.h"
#include "frame/ZelkHostCalls.h"
#include "frame/ZelkSoundManager.h"
#include "fw/director/Director.h"
#include "fw/jni/StaticMethod.h"
#include "fw/scene/Scene.h"
#include "sdk/HostMethods.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// A function-local static is built on first use, so setting the listener does not depend on the
// order in which static objects are initialised.
std::function<void(bool)>& rewardVideoCloseListener() {
    static std::function<void(bool)> listener;
    return listener;
}

// Lets frame code reach the host through the ZelkHostCalls interface. It holds no state; each
// override forwards to the static method of the same name.
class SdkHostCalls final : public ZelkHostCalls {
public:
    void showBanner() override { ZelkSDKManager::showBanner(); }
    void hideBanner() override { ZelkSDKManager::hideBanner(); }
    void showInterstial() override { ZelkSDKManager::showInterstial(); }
    void showSplash() override { ZelkSDKManager::showSplash(); }
    void onAllInit() override { ZelkSDKManager::onAllInit(); }
    float getBannerHeight() override { return ZelkSDKManager::getBannerHeight(); }
    void setBannerY() override { ZelkSDKManager::setBannerY(); }
};

void callHost(const HostMethod& method, const std::vector<fw::jni::Value>& arguments = {}) {
    fw::jni::callStaticVoid(method.classPath, method.name, method.signature, arguments);
}

std::optional<std::string> callHostString(const HostMethod& method) {
    return fw::jni::callStaticString(method.classPath, method.name, method.signature);
}

void setPlaceholdersVisible(bool visible) {
    // Uses a director only if one exists, so a call outside the game's running time changes
    // nothing and creates none.
    fw::Director* director = fw::Director::getInstanceIfExists();
    fw::Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene) return;
    if (fw::Node* strip = scene->getChildByName("banner_bg")) strip->setVisible(visible);
    if (fw::Node* marker = scene->getChildByName("__ads")) marker->setVisible(visible);
}

// The part of the window above the safe area (a notch), in design units.
float getTopInset() {
    fw::Director* director = fw::Director::getInstanceIfExists();
    if (!director) return 0.0f;
    const fw::Rect safeArea = director->getSafeAreaRect();
    // The y axis points up, so the safe area's top edge is its origin plus its height. In a window
    // 1024 high, a safe area from 0 to 980 gives an inset of 44.
    return director->getWinSize().height - (safeArea.origin.y + safeArea.size.height);
}

// The leading decimal integer of `text` (after optional blanks and a sign); 0 when it starts otherwise.
// Values beyond the int range are clamped rather than overflowing.
int parseLeadingInteger(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // strtol leaves end at the start when it found no digits: "px" gives 0, while "50px" gives 50.
    if (end == text.c_str()) return 0;
    // These limits matter where long is wider than int; strtol itself already stops at the range
    // of long.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

void ZelkSDKManager::showBanner() {
    ZelkData* data = ZelkData::getInstance();
    // Once onBannerClose has set this flag, later shows end here; nothing in this class clears it.
    if (data->getBannerClose()) return;
    // The placeholders need both a loaded banner and a wish to show it. If the banner loads later,
    // onBannerSuccess finds the visible flag set below and shows them then.
    if (data->getBannerSuccess()) changeBanner();
    data->setBannerVisible(true);
    callHost(hostmethods::kShowBanner);
}

void ZelkSDKManager::changeBanner() {
    setPlaceholdersVisible(true);
}

void ZelkSDKManager::hideBanner() {
    setPlaceholdersVisible(false);
    // With the flag off, a banner that loads after this call does not bring the placeholders back.
    ZelkData::getInstance()->setBannerVisible(false);
    callHost(hostmethods::kHideBanner);
}

float ZelkSDKManager::getBannerHeight() {
    float base = 15.0f;
    // An answer of "50" gives 65. No answer, or one without a leading number, leaves 15. The top
    // inset is added in each case.
    if (const std::optional<std::string> height = callHostString(hostmethods::kGetBannerHeight))
        base = static_cast<float>(parseLeadingInteger(*height)) + 15.0f;
    return base + getTopInset();
}

void ZelkSDKManager::setBannerY() {
    const float inset = std::trunc(getTopInset());
    // Converting infinity or NaN to an integer is undefined, hence the check before the cast. An
    // inset of 44.7 is sent as "44".
    const long long whole = std::isfinite(inset) ? static_cast<long long>(inset) : 0;
    callHost(hostmethods::kSetBannerY, {std::to_string(whole)});
}

void ZelkSDKManager::showInterstial() {
    callHost(hostmethods::kShowInterstitial);
}

void ZelkSDKManager::showSplash() {
    callHost(hostmethods::kShowSplash);
}

bool ZelkSDKManager::isRewardVideoLoader() {
    return ZelkData::getInstance()->getRewardVideoSuccess();
}

void ZelkSDKManager::showRewardVideo() {
    // Used up before the video starts: isRewardVideoLoader answers false until
    // onRewardVideoSuccess sets the flag again.
    ZelkData::getInstance()->setRewardVideoSuccess(false);
    callHost(hostmethods::kShowRewardVideo);
}

void ZelkSDKManager::onExit() {
    callHost(hostmethods::kOnExit);
}

void ZelkSDKManager::onYinSiZhengCe() {
    callHost(hostmethods::kOnYinSiZhengCe);
}

void ZelkSDKManager::onApp(const std::string& link) {
    callHost(hostmethods::kOnApp, {link});
}

void ZelkSDKManager::onCommon() {
    callHost(hostmethods::kOnCommon);
}

void ZelkSDKManager::onAllInit() {
    callHost(hostmethods::kOnAllInit);
}

std::optional<std::string> ZelkSDKManager::getSDPictures() {
    return callHostString(hostmethods::kGetSDPictures);
}

void ZelkSDKManager::savePrintScreen() {
    callHost(hostmethods::kSavePrintScreen);
}

void ZelkSDKManager::sharePrintScreen() {
    callHost(hostmethods::kSharePrintScreen);
}

void ZelkSDKManager::sendEmailPrintScreen() {
    callHost(hostmethods::kSendEmailPrintScreen);
}

void ZelkSDKManager::onRewardVideoClose(bool done) {
    // Runs before the listener, and also when none is set or the video was not finished.
    ZelkSoundManager::getInstance()->onPlaySound();
    if (rewardVideoCloseListener()) rewardVideoCloseListener()(done);
}

void ZelkSDKManager::setRewardVideoCloseListener(std::function<void(bool done)> listener) {
    // Replaces the former listener, which otherwise stays in place from one video to the next. An
    // empty function removes it.
    rewardVideoCloseListener() = std::move(listener);
}

void ZelkSDKManager::installHostCalls() {
    // Ownership of the adapter passes to ZelkHostCalls.
    ZelkHostCalls::install(std::make_unique<SdkHostCalls>());
}

void ZelkSDKManager::onRewardVideoSuccess() {
    ZelkData::getInstance()->setRewardVideoSuccess(true);
}

void ZelkSDKManager::onBannerSuccess() {
    ZelkData* data = ZelkData::getInstance();
    data->setBannerSuccess(true);
    if (data->getBannerVisible()) changeBanner();
}

void ZelkSDKManager::onBannerClose() {
    setPlaceholdersVisible(false);
    ZelkData* data = ZelkData::getInstance();
    // The three flags change together: visible off keeps a late onBannerSuccess from showing the
    // placeholders, success off forgets the loaded banner, and close on makes showBanner return at
    // once.
    data->setBannerVisible(false);
    data->setBannerSuccess(false);
    data->setBannerClose(true);
}
