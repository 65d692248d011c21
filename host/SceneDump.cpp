/*
 * Builds one JSON object from the clock, the current scene number and the harness's dump of the
 * running scene, then prints it indented by two spaces. The harness returns text, which is parsed
 * into one document and copied into another.
 */
#include "SceneDump.h"

#include "fw/director/Director.h"
#include "frame/ZelkScreenManager.h"
#include "fw/scene/Scene.h"
#include "fw/testing/Harness.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <fstream>

bool writeSceneDump(const std::string& path, const HostClock& clock) {
    fw::Director* director = fw::Director::getInstanceIfExists();
    // Without a director the scene is null, and the dump is still asked for.
    fw::Scene* scene = director ? director->getRunningScene() : nullptr;

    rapidjson::Document root;
    root.Parse(fw::testing::Harness::dumpScene(scene, false).c_str());
    if (root.HasParseError()) root.SetNull();

    rapidjson::Document dump(rapidjson::kObjectType);
    auto& allocator = dump.GetAllocator();
    dump.AddMember("time", clock.getTime(), allocator);
    dump.AddMember("frame", static_cast<uint64_t>(clock.getFrame()), allocator);
    dump.AddMember("currentScene", static_cast<int>(ZelkScreenManager::getInstance()->getCurrentScene()),
                   allocator);
    // Each document owns its memory, so the tree is copied into dump's allocator before it is
    // attached.
    dump.AddMember("root", rapidjson::Value(root, allocator), allocator);

    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    dump.Accept(writer);

    std::ofstream out(path, std::ios::out | std::ios::trunc);
    out << buffer.GetString() << '\n';
    return static_cast<bool>(out);
}
