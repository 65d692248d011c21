#include "RunnerDump.h"

#include "frame/ZelkScreenManager.h"
#include "fw/director/Director.h"
#include "fw/inspect/SceneDump.h"
#include "fw/scene/Scene.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <fstream>

bool writeRunnerDump(const std::string& path, const HostClock& clock) {
    fw::Director* director = fw::Director::getInstanceIfExists();
    fw::Scene* scene = director ? director->getRunningScene() : nullptr;

    // At full precision every number reads back as the double that was written, on every processor (the quick
    // reading is a last bit off at times, and not the same bit on 32-bit ARM).
    rapidjson::Document root;
    root.Parse<rapidjson::kParseFullPrecisionFlag>(
        fw::inspect::dumpScene(scene, fw::inspect::DumpLayout::Compact).c_str());
    if (root.HasParseError()) root.SetNull();

    rapidjson::Document dump(rapidjson::kObjectType);
    auto& allocator = dump.GetAllocator();
    dump.AddMember("time", clock.getTime(), allocator);
    dump.AddMember("frame", static_cast<uint64_t>(clock.getFrame()), allocator);
    dump.AddMember("currentScene", static_cast<int>(ZelkScreenManager::getInstance()->getCurrentScene()),
                   allocator);
    dump.AddMember("root", rapidjson::Value(root, allocator), allocator);

    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    dump.Accept(writer);

    std::ofstream out(path, std::ios::out | std::ios::trunc);
    out << buffer.GetString() << '\n';
    return static_cast<bool>(out);
}
