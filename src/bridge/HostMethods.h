#pragma once

// A static method of the host's bridge class that ZelkSDKManager calls.
struct HostMethod {
    const char* name;
    const char* signature;
};

// Every method of the host's bridge class, in the order of the contract.
inline constexpr HostMethod kHostMethods[] = {
    {"showBanner", "()V"},
    {"hideBanner", "()V"},
    {"getBannerHeight", "()Ljava/lang/String;"},
    {"setBannerY", "(Ljava/lang/String;)V"},
    {"showInterstitial", "()V"},
    {"showSplash", "()V"},
    {"showRewardVideo", "()V"},
    {"onExit", "()V"},
    {"onYinSiZhengCe", "()V"},
    {"onApp", "(Ljava/lang/String;)V"},
    {"onCommon", "()V"},
    {"onAllInit", "()V"},
    {"getSDPictures", "()Ljava/lang/String;"},
    {"savePrintScreen", "()V"},
    {"sharePrintScreen", "()V"},
    {"sendEmailPrintScreen", "()V"},
};
