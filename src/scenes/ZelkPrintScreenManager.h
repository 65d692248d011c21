#pragma once

#include "fw/base/RefPtr.h"

#include <cstdint>
#include <vector>

namespace fw {
class RenderTexture;
}

// The last capture of the screen and its hand-over to the host. A capture is written at most once, to the
// path the host answers; each photo or e-mail request carries its own mode and is passed to the host 0.3 s
// after it was made, and never before the file is completely on disk.
class ZelkPrintScreenManager {
public:
    // What the host is asked to do with the file.
    static constexpr int PRINT_MODE_PHOTO = 1;
    static constexpr int PRINT_MODE_EMAIL = 3;

    // Created on first use; never freed by the game.
    static ZelkPrintScreenManager* getInstance();
    // For test harnesses that boot the game several times in one process.
    static void destroyInstance();

    ZelkPrintScreenManager(const ZelkPrintScreenManager&) = delete;
    ZelkPrintScreenManager& operator=(const ZelkPrintScreenManager&) = delete;

    // Captures the background, main and effects layers (not the button bar, the pop-ups or the banner) into
    // the picture, made on first use at the window's size; clears isSaved. Null when no picture can be made.
    fw::RenderTexture* printScreen();
    void savePrintScreen();
    void sendEmailPrintScreen();
    // The first request on a capture asks the host for a path ("" cancels) and starts the write; a host
    // without getSDPictures gets no file and is still told. A failed write tells the host nothing and
    // leaves the capture unsaved, so the next request asks again.
    void beginSavePrintScreen(int printMode);
    // Tells the host what to do with the written file.
    void savePrintScreening(int printMode);

    [[nodiscard]] fw::RenderTexture* getPicture() const { return m_picture.get(); }
    // The current capture is completely written to the host's path.
    [[nodiscard]] bool getIsSaved() const { return m_isSaved; }
    // The mode of the latest request.
    [[nodiscard]] int getPrintMode() const { return m_printMode; }

private:
    ZelkPrintScreenManager() = default;

    struct Request {
        uint64_t id = 0;
        int printMode = 0;
        // The write this request waits for; 0 once there is none to wait for.
        uint64_t write = 0;
        bool waited = false;
    };

    void onWaited(uint64_t request);
    void onWritten(uint64_t write, bool saved);
    // Tells the host of every request that has waited its 0.3 s and has no write to wait for, in order.
    void tellReady();

    fw::RefPtr<fw::RenderTexture> m_picture;
    bool m_isSaved = false;
    int m_printMode = 0;
    // The write of the current capture under way; 0 when none.
    uint64_t m_writing = 0;
    std::vector<Request> m_requests;
};
