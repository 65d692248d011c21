#pragma once

#include "GameConfig.h"

// A static method of the host's bridge class that ZelkSDKManager calls: the calls and the host's registry
// both take it from here, so that neither can name a method or signature the other does not.
struct HostMethod {
    const char* classPath;
    const char* name;
    const char* signature;
};

namespace hostmethods {
inline constexpr HostMethod kShowBanner{GLIMMEROVA_BRIDGE_CLASS, "showBanner", "()V"};
inline constexpr HostMethod kHideBanner{GLIMMEROVA_BRIDGE_CLASS, "hideBanner", "()V"};
inline constexpr HostMethod kGetBannerHeight{GLIMMEROVA_BRIDGE_CLASS, "getBannerHeight",
                                             "()Ljava/lang/String;"};
inline constexpr HostMethod kSetBannerY{GLIMMEROVA_BRIDGE_CLASS, "setBannerY", "(Ljava/lang/String;)V"};
inline constexpr HostMethod kShowInterstitial{GLIMMEROVA_BRIDGE_CLASS, "showInterstitial", "()V"};
inline constexpr HostMethod kShowSplash{GLIMMEROVA_BRIDGE_CLASS, "showSplash", "()V"};
inline constexpr HostMethod kShowRewardVideo{GLIMMEROVA_BRIDGE_CLASS, "showRewardVideo", "()V"};
inline constexpr HostMethod kOnExit{GLIMMEROVA_BRIDGE_CLASS, "onExit", "()V"};
inline constexpr HostMethod kOnYinSiZhengCe{GLIMMEROVA_BRIDGE_CLASS, "onYinSiZhengCe", "()V"};
inline constexpr HostMethod kOnApp{GLIMMEROVA_BRIDGE_CLASS, "onApp", "(Ljava/lang/String;)V"};
inline constexpr HostMethod kOnCommon{GLIMMEROVA_BRIDGE_CLASS, "onCommon", "()V"};
inline constexpr HostMethod kOnAllInit{GLIMMEROVA_BRIDGE_CLASS, "onAllInit", "()V"};
inline constexpr HostMethod kGetSDPictures{GLIMMEROVA_BRIDGE_CLASS, "getSDPictures", "()Ljava/lang/String;"};
inline constexpr HostMethod kSavePrintScreen{GLIMMEROVA_BRIDGE_CLASS, "savePrintScreen", "()V"};
inline constexpr HostMethod kSharePrintScreen{GLIMMEROVA_BRIDGE_CLASS, "sharePrintScreen", "()V"};
inline constexpr HostMethod kSendEmailPrintScreen{GLIMMEROVA_BRIDGE_CLASS, "sendEmailPrintScreen", "()V"};
} // namespace hostmethods

// Every method of the host's bridge class, in the order of the contract.
inline constexpr HostMethod kHostMethods[] = {
    hostmethods::kShowBanner,       hostmethods::kHideBanner,
    hostmethods::kGetBannerHeight,  hostmethods::kSetBannerY,
    hostmethods::kShowInterstitial, hostmethods::kShowSplash,
    hostmethods::kShowRewardVideo,  hostmethods::kOnExit,
    hostmethods::kOnYinSiZhengCe,   hostmethods::kOnApp,
    hostmethods::kOnCommon,         hostmethods::kOnAllInit,
    hostmethods::kGetSDPictures,    hostmethods::kSavePrintScreen,
    hostmethods::kSharePrintScreen, hostmethods::kSendEmailPrintScreen,
};
