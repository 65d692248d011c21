#pragma once

// A throw-away content root for the frame tests: real PNG pictures, sound files and particle files written
// into a temporary directory, found through the same search paths as the game's, with a fresh recording
// audio backend and fresh sound and screen managers. Construct it after the fw::testing::Harness; the
// previous content root and search paths come back when it goes.

#include "frame/ZelkScreenManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/audio/AudioEngine.h"
#include "fw/audio/RecordingAudioBackend.h"
#include "fw/base/RefPtr.h"
#include "fw/image/Image.h"
#include "fw/io/FileUtils.h"
#include "fw/testing/ContentRootScope.h"
#include "fw/testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class FrameTestContent {
public:
    FrameTestContent() {
        EXPECT_TRUE(m_root.isValid()) << "no temporary content root";
        auto backend = std::make_unique<fw::RecordingAudioBackend>();
        m_audio = backend.get();
        fw::AudioEngine::getInstance().setBackend(std::move(backend));
        ZelkSoundManager::destroyInstance();
        ZelkScreenManager::destroyInstance();
    }

    ~FrameTestContent() { fw::AudioEngine::getInstance().setBackend(nullptr); }

    FrameTestContent(const FrameTestContent&) = delete;
    FrameTestContent& operator=(const FrameTestContent&) = delete;

    // A solid picture of w × h under `name` (relative to the content root).
    void writePicture(const std::string& name, int w, int h, uint8_t r = 200, uint8_t g = 120, uint8_t b = 40,
                      uint8_t a = 255) {
        fw::RefPtr<fw::Image> image = fw::Image::create();
        ASSERT_TRUE(image->initWithSize(w, h));
        for (int i = 0; i < w * h; ++i) {
            uint8_t* p = image->getData() + i * 4;
            p[0] = r, p[1] = g, p[2] = b, p[3] = a;
        }
        const std::filesystem::path path = m_root.path() / name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(image->saveToPNG(path.string()));
        fw::FileUtils::getInstance().purgeCachedEntries();
    }

    void writeFile(const std::string& name, const std::string& contents) {
        EXPECT_TRUE(m_root.writeFile(name, contents));
        fw::FileUtils::getInstance().purgeCachedEntries();
    }

    // A sound file; the recording backend plays nothing, so any bytes serve.
    void writeSound(const std::string& name) { writeFile(name, "ID3-test-sound"); }

    // A particle file emitting for ever from the system's anchor.
    void writeParticle(const std::string& name) {
        writeFile(name,
                  R"({"version": 1, "emissionRate": 20, "maxParticles": 10, "duration": -1, "life": 0.5})");
    }

    // The file names of the effects played so far, in order.
    [[nodiscard]] std::vector<std::string> playedEffects() const {
        std::vector<std::string> names;
        for (const fw::AudioCallRecord& call : m_audio->getCalls())
            if (call.call == fw::AudioCall::PlayEffect) names.push_back(call.file);
        return names;
    }

    [[nodiscard]] fw::RecordingAudioBackend& audio() const { return *m_audio; }
    [[nodiscard]] const std::filesystem::path& root() const { return m_root.path(); }

private:
    fw::testing::TemporaryDirectory m_root{"glimmerova-frame"};
    fw::testing::ContentRootScope m_contentRoot{m_root.path().string(), {"common", "sound", "particle"}};
    fw::RecordingAudioBackend* m_audio = nullptr;
};
