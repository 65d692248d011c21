// The catalogue client against real servers on 127.0.0.1: catalogue-server on catalogues written here for
// every edge of the lists, and a test server that refuses, stalls, answers 500, truncates or floods; and the
// reader of list bodies and picture headers on its own.

#include "support/GameHarness.h"

#include "catalogue/CatalogueServerProcess.h"
#include "frame/ZelkData.h"
#include "fw/image/Image.h"
#include "fw/storage/SettingsStore.h"
#include "services/AppListReader.h"
#include "services/AppManager.h"
#include "services/AppPicture.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <pthread.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Fills the whole buffer with 255, which leaves every pixel opaque, and then overwrites the first
// byte of each pixel. A red of 255 is therefore white and a red of 0 is cyan. The tests tell
// pictures apart by that first byte alone, so the "red" and "green" of the file names are labels,
// not colours.
std::vector<uint8_t> pngOf(int width, int height, uint8_t red) {
    // The cast comes first so that the product is worked out in size_t. At 1024 a side it is 1024
    // * 1024 * 4 = 4,194,304 bytes.
    std::vector<uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 255);
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = red;
    fw::RefPtr<fw::Image> image(fw::Image::create());
    image->initWithRawData(rgba.data(), width, height);
    return image->encodePNG();
}

// Makes missing folders first, then replaces whatever the file held. The stream is a temporary, so
// the file is flushed and closed when the statement ends and a server may read it straight
// afterwards.
void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string asText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::string entry(const std::string& name, const std::string& picture, const std::string& extra = "") {
    return R"({"app_id": 11, "app_name": ")" + name + R"(", "app_link": "market://details?id=)" + name +
           R"(", "app_image": ")" + picture + R"(", "ac_image1": ")" + picture + R"(", "ac_image2": ""})" +
           extra;
}

// Joins the entries with commas inside the envelope that the list reader expects. No entries gives
// "apps": [], which is still valid JSON and stands for an empty list rather than a broken one.
std::string listOf(const std::vector<std::string>& entries) {
    std::string apps;
    for (const std::string& e : entries)
        apps += (apps.empty() ? "" : ",") + e;
    return R"({"code": 0, "data": {"apps": [)" + apps + "]}}";
}

// A catalogue folder of the test's own, removed at the end.
class CatalogueFolder {
public:
    CatalogueFolder() {
        // The process id and the test name keep test processes that run side by side out of each
        // other's folders. current_test_info() is null outside a running test, so this class can
        // only be built inside one.
        m_root =
            fs::temp_directory_path() / ("glimmerova-client-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id and test name may have left
        // behind.
        fs::remove_all(m_root);
        writeBytes(m_root / "pictures" / "red.png", asText(pngOf(8, 8, 255)));
        writeBytes(m_root / "pictures" / "green.png", asText(pngOf(8, 8, 0)));
        // Every list starts with the same two good entries, so a test overwrites just the lists it
        // is about. appList-1 feeds the TuiChu list, appList-2 the Xin list, appList-5 the HuoBao
        // list and activityList the ChaPin list.
        for (const char* list : {"appList-1.json", "appList-2.json", "appList-5.json", "activityList.json"})
            set(list, listOf({entry("Red", "pictures/red.png"), entry("Green", "pictures/green.png")}));
    }
    ~CatalogueFolder() { fs::remove_all(m_root); }
    // May also be called while a server runs on this folder: the tests swap a list this way and
    // expect the next request to get the new text.
    void set(const std::string& file, const std::string& json) { writeBytes(m_root / file, json); }
    void setPicture(const std::string& file, const std::string& bytes) {
        writeBytes(m_root / "pictures" / file, bytes);
    }
    [[nodiscard]] std::string path() const { return m_root.string(); }

private:
    fs::path m_root;
};

// Steps frames, sleeping a little between them so that responses can arrive, until `done` or 10 s.
bool stepUntil(GameHarness& game, const std::function<bool()>& done) {
    // The limit is real time, not game time, because the answers come from real sockets. `done` is
    // looked at before the deadline, so a condition that already holds returns true without
    // stepping a frame.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        game.stepFrames(1);
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// True once all four lists were read with at least one entry. An empty or failed list keeps this
// false, so waiting on it in such a test would run into the ten seconds.
bool allListsIn(AppManager* apps) {
    return apps->getIsTuiChuLoad() && apps->getIsXinLoad() && apps->getIsHuoBaoLoad() &&
           apps->getIsChaPinLoad();
}

// Says that each list request has ended, well or badly. That makes it the right thing to wait for
// when a server may fail, where allListsIn would not come true.
bool noRequestUnderWay(AppManager* apps) {
    for (auto list :
         {AppManager::LIST_TUICHU, AppManager::LIST_XIN, AppManager::LIST_HUOBAO, AppManager::LIST_CHAPIN})
        if (apps->getIsRequestUnderWay(list)) return false;
    return true;
}

// The three app lists keep their picture in `icon`, the ChaPin list in `activity`, hence two
// loops. Lists without entries count as complete, so check allListsIn first when the lists
// themselves matter.
bool allPicturesIn(AppManager* apps) {
    for (auto list : {AppManager::LIST_TUICHU, AppManager::LIST_XIN, AppManager::LIST_HUOBAO})
        for (const APP_TYPE& app : apps->getList(list))
            if (!app.icon) return false;
    for (const APP_TYPE& app : apps->getChaPinList())
        if (!app.activity) return false;
    return true;
}

GameHarnessOptions against(const std::string& url, Consent consent = Consent::Agreed) {
    GameHarnessOptions options;
    options.catalogueUrl = url;
    options.consent = consent;
    return options;
}

// Lets the first home visit ask for the lists, then waits for every answer.
AppManager* reachHome(GameHarness& game) {
    // These two seconds let the game get as far as sending the requests. Without them the wait
    // below could end at once, since nothing is under way before the first request either.
    game.stepSeconds(2.0);
    AppManager* apps = AppManager::getInstance();
    // An EXPECT, because the fatal ASSERT forms cannot be used in a function that returns a value.
    // The wait also ends when requests fail, so callers check for themselves which lists were
    // loaded.
    EXPECT_TRUE(stepUntil(game, [apps] { return noRequestUnderWay(apps); }));
    return apps;
}

// A misbehaving catalogue server: every list request gets `respond`; requests are counted by path.
class RogueServer {
public:
    // `respond` runs on the server's own threads, possibly several at a time, so whatever it
    // captures must outlive the server and be fit for use from other threads. The constructor
    // returns once the server is running.
    explicit RogueServer(std::function<void(const httplib::Request&, httplib::Response&)> respond)
        : m_respond(std::move(respond)) {
        m_server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Only the "type" parameter goes into the key, and any other is dropped. A list
                // request counts as "/port/api/appList?type=1", a request without a type as its
                // bare path.
                ++m_hits[request.path +
                         (request.has_param("type") ? "?type=" + request.get_param_value("type") : "")];
            }
            // Called after the lock is released, so a handler that stalls for seconds blocks
            // neither hits() nor the counting of other requests.
            m_respond(request, response);
        });
        // Binding happens here, before the thread starts, so that the port is known and url() is
        // right as soon as the constructor returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Waits for the listening loop, so that neither a request nor the destructor's stop() can
        // come before it has begun.
        while (!m_server.is_running())
            std::this_thread::sleep_for(1ms);
    }
    ~RogueServer() {
        // Must come before stop() and join(): a stalling handler watches this flag, and the join
        // would otherwise last until its stall runs out.
        m_released = true;
        m_server.stop();
        m_thread.join();
    }
    [[nodiscard]] std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    [[nodiscard]] int hits(const std::string& target) {
        // The server threads write the map while the test thread reads it. The lookup adds a zero
        // for a target that was not asked for, which is why this method is not const.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_hits[target];
    }
    [[nodiscard]] bool isReleased() const { return m_released; }

private:
    std::function<void(const httplib::Request&, httplib::Response&)> m_respond;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::map<std::string, int> m_hits;
    // Atomic because the destructor sets it on the test's thread while handlers poll it on the
    // server's.
    std::atomic<bool> m_released{false};
};

// Counts lines, not occurrences: a line that holds the text twice adds one. The tests use it to
// show that a message is logged once and not on each attempt.
int countLines(GameHarness& game, const std::string& text) {
    int count = 0;
    for (const std::string& line : game.getLogLines())
        if (line.find(text) != std::string::npos) ++count;
    return count;
}

} // namespace

// Follows the good path from the first requests to the decoded pictures, including which entries
// share a picture and what a repeated request for a loaded list does.
TEST(CatalogueClient, TheFirstHomeVisitFetchesTheFourListsThenOnePicturePerEntry) {
    CatalogueFolder folder;
    // Two entries share the name "Twin", for the check below that they end up with one and the
    // same picture object.
    folder.set("appList-2.json", listOf({entry("Twin", "pictures/red.png"), entry("Twin", "pictures/red.png"),
                                         entry("Green", "pictures/green.png")}));
    // Declared before the game, so it is destroyed after it: the client does not lose its server
    // while it is still running.
    CatalogueServerProcess server(folder.path());
    ASSERT_GT(server.getPort(), 0);
    GameHarness game(against(server.getBaseUrl()));
    AppManager* apps = reachHome(game);
    ASSERT_TRUE(allListsIn(apps));
    // This flag covers all four lists together; the next test shows it staying false while two of
    // them are missing.
    EXPECT_TRUE(ZelkData::getInstance()->getISAPPQUEST());
    ASSERT_EQ(apps->getTuiChuList().size(), 2u);
    const APP_TYPE& red = apps->getTuiChuList()[0];
    EXPECT_EQ(red.name, "Red");
    EXPECT_EQ(red.id, 11);
    EXPECT_EQ(red.link, "market://details?id=Red");
    // The catalogue says just "pictures/red.png", so the client must have put the server's base
    // URL in front of it.
    EXPECT_EQ(red.image, server.getBaseUrl() + "/pictures/red.png");
    EXPECT_TRUE(game.hasLogLine("catalogue", "http tuichu_app name:Red\niamge:" + red.image));

    ASSERT_TRUE(stepUntil(game, [apps] { return allPicturesIn(apps); }));
    EXPECT_EQ(apps->getTuiChuList()[0].icon->getData()[0], 255) << "red";
    EXPECT_EQ(apps->getTuiChuList()[1].icon->getData()[0], 0) << "green";
    // Compares pointers, not pixels: both entries must hold the same image object, decoded and
    // kept once.
    EXPECT_EQ(apps->getXinList()[0].icon, apps->getXinList()[1].icon)
        << "two entries of one name share one picture";
    EXPECT_FALSE(apps->getChaPinList()[0].icon) << "the activity list keeps its picture apart";
    EXPECT_FALSE(apps->getIsIconUnderWay(red));

    // A later answer for a loaded list adds nothing.
    apps->addTuiChuAppHttp();
    EXPECT_FALSE(apps->getIsRequestUnderWay(AppManager::LIST_TUICHU));
    EXPECT_EQ(apps->getTuiChuList().size(), 2u);
}

// Sets two kinds of lacking list against two good ones: activityList answers properly but with no
// entries, and appList-5 has no file, which the server turns into a 500. Neither may hold up the
// others, and both must be fetched again once they are in order.
TEST(CatalogueClient, AListThatIsEmptyOrMissingHoldsBackOnlyItselfAndIsAskedForAgainLater) {
    CatalogueFolder folder;
    folder.set("activityList.json", listOf({}));
    fs::remove(fs::path(folder.path()) / "appList-5.json");
    CatalogueServerProcess server(folder.path());
    ASSERT_GT(server.getPort(), 0);
    GameHarness game(against(server.getBaseUrl()));
    AppManager* apps = reachHome(game);
    EXPECT_TRUE(apps->getIsTuiChuLoad());
    EXPECT_TRUE(apps->getIsXinLoad());
    EXPECT_FALSE(apps->getIsHuoBaoLoad()) << "the server answered 500";
    EXPECT_FALSE(apps->getIsChaPinLoad()) << "an empty list stays not loaded";
    EXPECT_FALSE(ZelkData::getInstance()->getISAPPQUEST());
    // Checks the first entry of one list and the second of another, so pictures are seen to arrive
    // in both good lists while the other two are still missing.
    EXPECT_TRUE(stepUntil(game, [apps] {
        return apps->getTuiChuList()[0].icon && apps->getXinList()[1].icon;
    })) << "the lists that are there get their pictures without waiting for the others";
    EXPECT_EQ(countLines(game, "chapin_app is empty"), 1);

    folder.set("activityList.json", listOf({entry("Late", "pictures/red.png")}));
    folder.set("appList-5.json", listOf({entry("Late", "pictures/red.png")}));
    // Just past the one second that the client waits after a first failure. Asked sooner, it would
    // not send the requests below.
    game.stepSeconds(1.1);
    apps->addHuoBaoAppHttp();
    apps->addChaPinAppHttp();
    ASSERT_TRUE(stepUntil(game, [apps] { return allListsIn(apps); }));
    EXPECT_TRUE(ZelkData::getInstance()->getISAPPQUEST());
    EXPECT_TRUE(stepUntil(game, [apps] { return allPicturesIn(apps); }));
}

// Mixes elements that are dropped with fields that merely read as empty. One bad field must not
// cost the entry its good ones, and a bad entry must not cost the list the rest.
TEST(CatalogueClient, EntriesOfTheWrongShapeAreSkippedOrReadEmpty) {
    CatalogueFolder folder;
    // The raw string needs its own delimiter: the body contains alert(1)" and the plain form would
    // end at that bracket and quote.
    folder.set(
        "appList-1.json",
        R"json({"data": {"apps": [1, "x", null, [], {"app_id": "7", "app_name": 5, "app_link": "http://plain.example",
                  "app_image": "ftp://files.example/a.png"},
                  {"app_link": "javascript:alert(1)", "app_image": "pictures/red.png"},
                  {"app_id": 99999999999, "app_name": "Ok", "app_link": "https://store.example/app?id=1"}]}})json");
    CatalogueServerProcess server(folder.path());
    GameHarness game(against(server.getBaseUrl()));
    AppManager* apps = reachHome(game);
    ASSERT_TRUE(apps->getIsTuiChuLoad());
    const std::vector<APP_TYPE>& list = apps->getTuiChuList();
    // The array has seven elements. The number, the string, the null and the inner array go, which
    // leaves three objects, so the indices below count those objects.
    ASSERT_EQ(list.size(), 3u) << "the four elements that are not objects are skipped";
    // The id was the string "7" and the name the number 5. Neither is converted: a value of the
    // wrong type reads as 0 or as an empty text.
    EXPECT_EQ(list[0].id, 0);
    EXPECT_EQ(list[0].name, "");
    EXPECT_EQ(list[0].link, "") << "plain http is no link for the host";
    EXPECT_EQ(list[0].image, "") << "only http(s) pictures";
    EXPECT_EQ(list[1].link, "");
    EXPECT_EQ(list[1].image, server.getBaseUrl() + "/pictures/red.png");
    // 99999999999 does not fit in a 32-bit int, whose largest value is 2147483647. It reads as 0
    // instead of wrapping round to some other id.
    EXPECT_EQ(list[2].id, 0) << "out of range";
    EXPECT_EQ(list[2].link, "https://store.example/app?id=1");
    EXPECT_TRUE(game.hasLogLine("catalogue",
                                "4 entries that are not objects skipped; 2 links that are not "
                                "https:// or market:// left out; 1 picture URLs that are not http(s) "
                                "left out"));
    EXPECT_TRUE(stepUntil(game, [apps] { return apps->getTuiChuList()[1].icon.get() != nullptr; }))
        << "a nameless entry still gets its picture (tag: the bare prefix)";
}

// Each bad picture breaks one rule: the format, the side length, the size in bytes, or
// completeness. The good fifth entry shows that the failures before it do not stop the rest.
TEST(CatalogueClient, PicturesThatAreNotPicturesOrTooLargeStayNull) {
    CatalogueFolder folder;
    folder.setPicture("page.png", "<html><body>Not found, but 200</body></html>");
    // Small in bytes but too wide, so it is the side limit that refuses it and not the byte limit.
    folder.setPicture("wide.png", asText(pngOf(1500, 4, 255)));
    // 3 << 20 is 3,145,728 bytes, past the 2 MB limit.
    folder.setPicture("huge.png", std::string(3 << 20, 'x'));
    std::string broken = asText(pngOf(8, 8, 255));
    // The first half still begins with the PNG signature, so it passes as a PNG by its first bytes
    // although its data is incomplete.
    folder.setPicture("broken.png", broken.substr(0, broken.size() / 2));
    folder.set("appList-1.json",
               listOf({entry("Page", "pictures/page.png"), entry("Wide", "pictures/wide.png"),
                       entry("Huge", "pictures/huge.png"), entry("Broken", "pictures/broken.png"),
                       entry("Fine", "pictures/green.png")}));
    CatalogueServerProcess server(folder.path());
    GameHarness game(against(server.getBaseUrl()));
    AppManager* apps = reachHome(game);
    ASSERT_TRUE(apps->getIsTuiChuLoad());
    const std::vector<APP_TYPE>& list = apps->getTuiChuList();
    // Waits for the downloads to end rather than for icons, because four of the five entries will
    // not get one.
    ASSERT_TRUE(stepUntil(game, [&] {
        for (const APP_TYPE& app : list)
            if (apps->getIsIconUnderWay(app)) return false;
        return true;
    }));
    EXPECT_FALSE(list[0].icon) << "an HTML page answered with 200";
    EXPECT_FALSE(list[1].icon) << "wider than 1024";
    EXPECT_FALSE(list[2].icon) << "more than 2 MB";
    EXPECT_FALSE(list[3].icon) << "cut short";
    EXPECT_TRUE(list[4].icon);
    EXPECT_TRUE(game.hasLogLine("catalogue", "page.png is neither PNG nor JPEG"));
    EXPECT_TRUE(game.hasLogLine("catalogue", "is 1500x4, larger than 1024 a side"));
    EXPECT_TRUE(game.hasLogLine("catalogue", "larger than"));
}

// The most a server can send: every list at its 100 entries, each with a picture of its own at 1024 a side,
// the largest the client takes. However many entries there are, the catalogue holds at most its budget, and
// no picture is kept larger than the largest slot shows it.
TEST(CatalogueClient, PicturesHoldNoMoreThanTheBudgetAtTheWorstCaseAServerCanSend) {
    // Exactly the permitted side, so the client accepts it. Decoded, each picture takes 4,194,304
    // bytes.
    const std::vector<uint8_t> picture = pngOf(AppManager::kMaxPictureSide, AppManager::kMaxPictureSide, 255);
    struct Case {
        const char* name;
        std::size_t entries;
        // Few enough pictures for the budget to leave them at the size of the largest slot.
        bool atShownSide;
    };
    // The first case makes 4 lists of 100, so 400 different pictures, which at full size would
    // decode to about 1.6 GB. The second makes eight.
    const Case cases[] = {{"the worst case", AppListReader::kMaxEntries, false}, {"two a list", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RogueServer server([&](const httplib::Request& request, httplib::Response& response) {
            // Any path below /pictures/ gets the same bytes; the names differ only so that each
            // entry asks for a picture of its own.
            if (request.path.rfind("/pictures/", 0) == 0) {
                response.set_content(reinterpret_cast<const char*>(picture.data()), picture.size(),
                                     "image/png");
                return;
            }
            // The activity list is requested without a "type" parameter, so its entries get a
            // prefix of their own.
            const std::string list = request.has_param("type") ? request.get_param_value("type") : "activity";
            std::vector<std::string> entries;
            for (std::size_t i = 0; i < c.entries; ++i) {
                // The list and the index together make each name unique. Entries of the same name
                // would share a picture and the case would hold far fewer than it should.
                const std::string name = list + "-" + std::to_string(i);
                // The Host header is the address that the client has just used, so the handler can
                // give full picture URLs without knowing its own port.
                entries.push_back(
                    entry(name, "http://" + request.get_header_value("Host") + "/pictures/" + name));
            }
            response.set_content(listOf(entries), "application/json");
        });
        GameHarness game(against(server.url()));
        AppManager* apps = reachHome(game);
        ASSERT_TRUE(allListsIn(apps));
        ASSERT_TRUE(stepUntil(game, [apps] { return allPicturesIn(apps); }));
        EXPECT_LE(apps->getDecodedBytes(), AppManager::kPictureBudgetBytes);
        const int shown = AppManager::getShownSide();
        // Guards the test itself: if slots were as large as the pictures, the width checks below
        // would pass without any scaling down.
        ASSERT_LT(shown, AppManager::kMaxPictureSide) << "the pictures must be larger than the slots";
        for (auto list : {AppManager::LIST_TUICHU, AppManager::LIST_XIN, AppManager::LIST_HUOBAO,
                          AppManager::LIST_CHAPIN}) {
            ASSERT_EQ(apps->getList(list).size(), c.entries);
            for (const APP_TYPE& app : apps->getList(list)) {
                const fw::Image& held = list == AppManager::LIST_CHAPIN ? *app.activity : *app.icon;
                // An upper bound and not an equality, since under the budget a picture may be made
                // smaller than its slot. The exact size is checked only in the case with few
                // pictures.
                ASSERT_LE(held.getWidth(), shown);
                ASSERT_EQ(held.getWidth(), held.getHeight());
                if (c.atShownSide) {
                    ASSERT_EQ(held.getWidth(), shown);
                }
                ASSERT_EQ(held.getData()[0], 255) << "still the picture that was sent";
            }
        }
    }
}

// The server would answer every request properly, so a count of zero means that the client did not
// ask, not that it failed.
TEST(CatalogueClient, NothingGoesToTheNetworkBeforeTheConsent) {
    RogueServer server([](const httplib::Request&, httplib::Response& response) {
        response.set_content(listOf({entry("A", "pictures/a.png")}), "application/json");
    });
    GameHarness game(against(server.url(), Consent::NotYet));
    game.stepSeconds(1.0);
    game.back();
    AppManager* apps = AppManager::getInstance();
    // Thirty rounds of two requests make 60 refusals, of which the log may mention one.
    for (int i = 0; i < 30; ++i) {
        apps->addTuiChuAppHttp();
        apps->addChaPinAppHttp();
        game.stepFrames(6);
    }
    // Real time, unlike the frames above: a request that had been sent by mistake gets the chance
    // to reach the server and be counted.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(server.hits("/port/api/appList?type=1"), 0);
    EXPECT_EQ(server.hits("/port/api/activityList"), 0);
    EXPECT_EQ(countLines(game, "no catalogue request before the privacy consent"), 1);
}

// The server misbehaves in every way a list request can meet; the client keeps one request per list under
// way, waits 1, 2, 4 … s after each failure, logs each failure once, and keeps the game running.
TEST(CatalogueClient, AFailingServerIsAskedAtMostOnceAtATimeWithABackOff) {
    struct Case {
        const char* name;
        std::function<void(const httplib::Request&, httplib::Response&)> respond;
        const char* logged;
    };
    // 52,428,800 spaces. The expected log line is the one about size, so the body is refused for
    // its length before anyone tries to read it as JSON.
    const std::string big(50u << 20, ' ');
    const Case cases[] = {
        {"500", [](const httplib::Request&, httplib::Response& r) { r.status = 500; }, "HTTP 500"},
        {"truncated",
         [](const httplib::Request&, httplib::Response& r) {
             // Announces 1000 bytes, sends 19 and then returns false, which ends the connection
             // early. The client sees a broken transfer and not a short but complete body.
             r.set_content_provider(1000, "application/json",
                                    [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                        sink.write(R"({"data": {"apps": [)", 19);
                                        return false;
                                    });
         },
         "http fail"},
        {"50 MB",
         [&big](const httplib::Request&, httplib::Response& r) { r.set_content(big, "application/json"); },
         "larger than"},
        {"not JSON",
         [](const httplib::Request&, httplib::Response& r) { r.set_content("<html>", "text/html"); },
         "not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server and a new game for each case, so that the hit count and the client's
        // waiting time start afresh.
        RogueServer server(c.respond);
        GameHarness game(against(server.url()));
        AppManager* apps = reachHome(game);
        EXPECT_FALSE(apps->getIsTuiChuLoad());
        EXPECT_GE(countLines(game, c.logged), 1);
        // A pop-up polls every 0.1 s; over 3.5 s the list is asked for again after 1 s and after 2 s more.
        for (int step = 0; step < 35; ++step) {
            apps->addTuiChuAppHttp();
            // Lets a request just sent come to its end before the next poll. Its failure is then
            // on record, and the polls that follow meet the waiting time rather than an open
            // request.
            ASSERT_TRUE(
                stepUntil(game, [apps] { return !apps->getIsRequestUnderWay(AppManager::LIST_TUICHU); }));
            // Six frames are 0.1 s of game time, so the 35 rounds make up the 3.5 s.
            game.stepFrames(6);
        }
        // One request from the home visit, one after the 1 s wait and one after the 2 s wait. The
        // next is not due until 4 s after the third, which lies beyond the loop.
        EXPECT_EQ(server.hits("/port/api/appList?type=1"), 3);
    }
}

// Two servers that give no answer: one refuses the connection, which fails at once, and one
// accepts it and stays silent, which keeps the request open.
TEST(CatalogueClient, ARefusedOrStalledServerCostsOneRequest) {
    {
        // The block ends this game before the next one is built.
        GameHarness game; // nothing listens on the harness's catalogue port
        AppManager* apps = reachHome(game);
        EXPECT_GE(countLines(game, "http fail"), 4);
        // The number so far is the baseline; the five polls below cover half a second of game time
        // and must add nothing to it.
        const int failures = countLines(game, "http fail");
        for (int step = 0; step < 5; ++step) {
            apps->addTuiChuAppHttp();
            game.stepFrames(6);
        }
        EXPECT_TRUE(stepUntil(game, [apps] { return noRequestUnderWay(apps); }));
        EXPECT_EQ(countLines(game, "http fail"), failures) << "no retry inside the first second";
    }
    // The handler has to ask the server about its release, but it is written before that server
    // exists. It captures this pointer by reference, and the pointer is filled in below before any
    // game sends a request.
    RogueServer* stalling = nullptr;
    // Stalls until released at the end (at most 30 s): a busy machine may take seconds over the game's steps.
    RogueServer server([&stalling](const httplib::Request&, httplib::Response& r) {
        // 3000 waits of 10 ms make the 30 s. The check of isReleased lets the destructor end the
        // stall early.
        for (int i = 0; i < 3000 && !(stalling && stalling->isReleased()); ++i)
            std::this_thread::sleep_for(10ms);
        r.status = 503;
    });
    stalling = &server;
    GameHarness game(against(server.url()));
    // reachHome would not do here, since it waits for answers and this server holds them back.
    game.stepSeconds(2.0);
    // The request reaches the server on the client's thread, in its own time on a busy machine.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Sleeps without stepping frames. The request is already on its way, so only real time is
    // needed.
    while (server.hits("/port/api/appList?type=1") < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(server.hits("/port/api/appList?type=1"), 1);
    AppManager* apps = AppManager::getInstance();
    // Twenty polls over 2 s of game time, longer than the first waiting time after a failure. What
    // holds back a second request here is that the first one is still open.
    for (int step = 0; step < 20; ++step) {
        apps->addTuiChuAppHttp();
        game.stepFrames(6);
    }
    EXPECT_TRUE(apps->getIsRequestUnderWay(AppManager::LIST_TUICHU));
    EXPECT_EQ(server.hits("/port/api/appList?type=1"), 1);
}

// Feeds the reader whole bodies, one fault at a time from the outermost level inwards, so that
// each problem text is tied to the level at which reading stopped.
TEST(AppListReader, ReadsOnlyTheShapeItExpects) {
    struct Case {
        const char* body;
        std::size_t entries;
        // The start of the expected problem text; the reader may add details after it.
        const char* problem;
    };
    // An empty "apps" array is the right shape with nothing in it, and an empty object inside the
    // array still counts as an entry. Text after a complete object makes the whole body invalid,
    // even though the object by itself would give one entry.
    const Case cases[] = {
        {"[]", 0, "not a JSON object"},
        {"{}", 0, "no \"data\" object"},
        {R"({"data": null})", 0, "no \"data\" object"},
        {R"({"data": []})", 0, "no \"data\" object"},
        {R"({"data": {}})", 0, "no \"data\".\"apps\" array"},
        {R"({"data": {"apps": {}}})", 0, "no \"data\".\"apps\" array"},
        {R"({"data": {"apps": "x"}})", 0, "no \"data\".\"apps\" array"},
        {R"({"data": {"apps": []}})", 0, ""},
        {R"({"data": {"apps": [{}]}})", 1, ""},
        {R"({"data": {"apps": [{}]}} trailing)", 0, "not JSON"},
        {R"({"data": {"apps": [{})", 0, "not JSON"},
        {"", 0, "not JSON"},
        {"\xff\xfe", 0, "not JSON"},
    };
    for (const Case& c : cases) {
        const std::string body = c.body;
        const AppListReader::Result result =
            AppListReader::read(reinterpret_cast<const uint8_t*>(body.data()), body.size());
        EXPECT_EQ(result.apps.size(), c.entries) << body;
        // rfind with position 0 can match at the very start only, so it works as a "begins with"
        // test.
        EXPECT_EQ(result.problem.rfind(c.problem, 0), 0u) << body << " → " << result.problem;
    }

    std::string many;
    // Names run from n0 to n149. With the cap at 100 the last one kept is n99, and the remaining
    // 50 are reported as dropped.
    for (int i = 0; i < 150; ++i)
        many += std::string(many.empty() ? "" : ",") + R"({"app_name": "n)" + std::to_string(i) + "\"}";
    many = R"({"data": {"apps": [)" + many + "]}}";
    const AppListReader::Result capped =
        AppListReader::read(reinterpret_cast<const uint8_t*>(many.data()), many.size());
    ASSERT_EQ(capped.apps.size(), AppListReader::kMaxEntries);
    EXPECT_EQ(capped.apps.back().name, "n99");
    EXPECT_NE(capped.problem.find("50 entries past the first 100 dropped"), std::string::npos);
}

TEST(AppListReader, LinksAndPictureUrlsTheGameMayUse) {
    const std::pair<const char*, bool> links[] = {
        {"https://play.example.com/store/apps/details?id=a", true},
        {"market://details?id=a", true},
        {"http://play.example.com/x", false},
        {"javascript:alert(1)", false},
        {"intent://x#Intent;end", false},
        {"file:///sdcard/x", false},
        {"https://", false},
        {"", false},
        {"https://a.example/ x", false},
        {"https://a.example/\nx", false},
        {"HTTPS://a.example", false},
    };
    for (const auto& [link, allowed] : links)
        EXPECT_EQ(AppListReader::isAllowedLink(link), allowed) << link;
    // 18 characters of address and 3000 more: every character is allowed, so the length alone is
    // what gets it refused.
    EXPECT_FALSE(AppListReader::isAllowedLink("https://a.example/" + std::string(3000, 'a')));
    EXPECT_TRUE(AppListReader::isAllowedPictureUrl("http://cdn.example/a.png"));
    EXPECT_TRUE(AppListReader::isAllowedPictureUrl("https://cdn.example/a.png"));
    EXPECT_FALSE(AppListReader::isAllowedPictureUrl("market://details?id=a"));
    EXPECT_FALSE(AppListReader::isAllowedPictureUrl("file:///etc/passwd"));
}

TEST(AppListReader, PictureSizesFromTheHeaderAlone) {
    const std::vector<uint8_t> png = pngOf(1500, 7, 0);
    // 33 bytes are the 8 of the signature and the 25 of the IHDR chunk. The size must come from
    // these alone, so that an oversized picture can be refused without decoding it.
    auto size = AppListReader::readPictureSize(png.data(), 33);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 1500);
    EXPECT_EQ(size->height, 7);
    // A JPEG: SOI, an APP0 segment, then SOF0 with height 300 and width 2000.
    const std::vector<uint8_t> jpeg = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x04, 0x00, 0x00, 0xff,
                                       0xc0, 0x00, 0x11, 0x08, 0x01, 0x2c, 0x07, 0xd0, 0x03};
    // The APP0 length of 4 counts its own two bytes, so the next marker is found at 4 + 4 = 8. In
    // the frame header the height comes before the width: 0x012c is 300 and 0x07d0 is 2000.
    size = AppListReader::readPictureSize(jpeg.data(), jpeg.size());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 2000);
    EXPECT_EQ(size->height, 300);
    const std::string html = "<html>";
    EXPECT_FALSE(AppListReader::readPictureSize(reinterpret_cast<const uint8_t*>(html.data()), html.size()));
    // Twelve bytes end right after the length of the frame header, before its height and width.
    // The reader must report no size rather than read past the end.
    EXPECT_FALSE(AppListReader::readPictureSize(jpeg.data(), 12)) << "cut before the frame header";
    // A segment length includes its own two bytes, so 0 is impossible. A reader that added it to
    // its position would make no headway, so it has to give up instead.
    const std::vector<uint8_t> zeroLength = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x00, 0xff, 0xc0};
    EXPECT_FALSE(AppListReader::readPictureSize(zeroLength.data(), zeroLength.size()));
}

namespace {

AppListReader::Result readText(const std::string& body) {
    return AppListReader::read(reinterpret_cast<const uint8_t*>(body.data()), body.size());
}

// Runs `work` on a thread with a 256 KiB stack, a quarter of a phone's, so that recursion on outside bytes
// overflows it.
void onSmallStack(const std::function<void()>& work) {
    pthread_attr_t attributes;
    // A failed ASSERT leaves only this helper. The test goes on with the result it had before, and
    // the failure is still reported.
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
    pthread_t thread;
    // Captures nothing, so that it converts to the plain function pointer that pthread_create
    // takes. The work travels through the void pointer instead.
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    // The cast only serves the void* parameter. The thread uses the caller's own function object,
    // which stays alive because of the join below.
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
    // The attributes are needed only while the thread is being created, so they can go while it
    // still runs.
    pthread_attr_destroy(&attributes);
    // Waiting here makes the call synchronous: whatever `work` wrote can be read by the caller
    // once this returns.
    pthread_join(thread, nullptr);
}

// A depth of 2 gives [[]].
std::string nestedArrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// A depth of 2 gives {"a":{"a":0}}. Together with the arrays it covers both ways in which JSON can
// nest.
std::string nestedObjects(std::size_t depth) {
    std::string body;
    for (std::size_t i = 0; i < depth; ++i)
        body += R"({"a":)";
    return body + "0" + std::string(depth, '}');
}

} // namespace

TEST(AppListReader, DeepNestingIsRefusedWithoutRecursion) {
    // Opens four levels: the outer object, "data", the "apps" array and the entry. The closing
    // "}]}}" in the cases below ends those same four.
    const std::string entryWith = R"({"data": {"apps": [{"app_name": "Deep", "extra": )";
    struct Case {
        const char* name;
        std::string body;
        std::size_t entries;
    };
    // The brackets of the first case are never closed, yet the expected problem is the depth and
    // not broken JSON, so the depth is caught on the way in. The last two cases stand on either
    // side of the limit: 4 + 28 = 32 is read and 4 + 29 = 33 is refused.
    const Case cases[] = {
        {"110,000 brackets", std::string(110'000, '['), 0},
        {"deep objects in an entry", entryWith + nestedObjects(50'000) + "}]}}", 0},
        // The list takes 4 levels, the member 28 more: exactly the cap.
        {"at the cap", entryWith + nestedArrays(AppListReader::kMaxDepth - 4) + "}]}}", 1},
        {"one past the cap", entryWith + nestedArrays(AppListReader::kMaxDepth - 3) + "}]}}", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppListReader::Result result;
        // A reader that called itself for each level would overflow this stack and crash the whole
        // test program rather than fail a check.
        onSmallStack([&] { result = readText(c.body); });
        ASSERT_EQ(result.apps.size(), c.entries);
        // The message goes on with the byte at which the limit was passed; only its fixed part is
        // compared.
        if (c.entries == 0)
            EXPECT_EQ(result.problem.rfind("not read: nested deeper than 32 at byte ", 0), 0u)
                << result.problem;
        else
            EXPECT_EQ(result.apps[0].name, "Deep");
    }
}

TEST(AppListReader, TextsThatAreNotUtf8ReadAsMissing) {
    // Each pair holds the bytes placed between the JSON quotes and the name expected from them.
    // The first two show that good UTF-8 passes through unchanged and that JSON escapes become
    // UTF-8; the others must come out empty.
    const std::pair<std::string, std::string> names[] = {
        {"Caf\xc3\xa9", "Caf\xc3\xa9"},
        {"\\u00e9t\\u00e9", "\xc3\xa9t\xc3\xa9"},
        {"\xff", ""},
        {"ok\xfe", ""},
        {"\xc0\xaf", ""},         // an overlong "/"
        {"\xed\xa0\x80", ""},     // a surrogate written out
        {"\\udc00", ""},          // a lone low surrogate escaped
        {"\xe4\xb8", ""},         // cut inside a character
        {"\xf4\x90\x80\x80", ""}, // past U+10FFFF
    };
    std::string apps;
    for (const auto& name : names)
        apps += std::string(apps.empty() ? "" : ",") + R"({"app_name": ")" + name.first + R"("})";
    // Both texts begin with an allowed scheme, so it is the single bad byte that empties them.
    apps +=
        ",{\"app_link\": \"https://store.example/\xff\", \"app_image\": \"https://cdn.example/\xe4.png\"}";
    const AppListReader::Result result = readText(R"({"data": {"apps": [)" + apps + "]}}");
    // One more than the names, for the entry with the bad link and picture. Bad text empties its
    // field but does not remove the entry.
    ASSERT_EQ(result.apps.size(), std::size(names) + 1);
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(result.apps[i].name, names[i].second) << i;
    EXPECT_EQ(result.apps.back().link, "");
    EXPECT_EQ(result.apps.back().image, "");
    // Seven of the nine names are bad, and the link and the picture of the last entry make it
    // nine.
    EXPECT_EQ(result.problem, "9 texts that are not UTF-8 left out");
}

TEST(AppPicture, FitsWithinTheSideKeepingProportionsAndEdges) {
    struct Case {
        int width, height, side, fittedWidth, fittedHeight;
    };
    // The longer side is brought to the limit and the other follows: 256 * 180 / 1024 = 45. For
    // 1x1000 the width would come to 0.01 and is held at 1, since a picture without width could
    // not be shown. 8x8 already fits and is not enlarged.
    const Case cases[] = {
        {1024, 1024, 180, 180, 180},
        {1024, 256, 180, 180, 45},
        {1, 1000, 10, 1, 10},
        {8, 8, 180, 8, 8},
    };
    for (const Case& c : cases) {
        fw::RefPtr<fw::Image> picture(fw::Image::create());
        ASSERT_TRUE(picture->initWithSize(c.width, c.height));
        const fw::RefPtr<fw::Image> fitted = AppPicture::fitWithin(*picture, c.side);
        ASSERT_TRUE(fitted);
        EXPECT_EQ(fitted->getWidth(), c.fittedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(fitted->getHeight(), c.fittedHeight) << c.width << "x" << c.height;
        if (c.width <= c.side && c.height <= c.side) {
            // Compares the pointers: a picture that already fits is handed back itself.
            EXPECT_EQ(fitted.get(), picture.get()) << "no copy";
        }
    }

    // Opaque red on the left half, transparent on the right: the middle pixel of three covers both halves
    // and stays red, half covered, rather than a dark red.
    std::vector<uint8_t> rgba(200 * 100 * 4, 0);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            rgba[(y * 200 + x) * 4] = 255;
            rgba[(y * 200 + x) * 4 + 3] = 255;
        }
    fw::RefPtr<fw::Image> halves(fw::Image::create());
    ASSERT_TRUE(halves->initWithRawData(rgba.data(), 200, 100));
    // 200x100 into a side of 3 gives a width of 3 and a height of 100 * 3 / 200 = 1.5, cut down to
    // 1.
    const fw::RefPtr<fw::Image> fitted = AppPicture::fitWithin(*halves, 3);
    ASSERT_TRUE(fitted);
    ASSERT_EQ(fitted->getWidth(), 3);
    ASSERT_EQ(fitted->getHeight(), 1);
    const uint8_t* pixels = fitted->getData();
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    // Red stays full because the colours are weighted by alpha. A plain average would mix in the
    // black of the transparent pixels and halve it.
    EXPECT_EQ(pixels[4], 255);
    // The middle pixel covers columns 66 to 132, which is 67 columns, and 34 of them (66 to 99)
    // are opaque. Its alpha is therefore 255 * 34 / 67 = 129, give or take one for rounding.
    EXPECT_NEAR(pixels[7], 255 * 34 / 67, 1);
    EXPECT_EQ(pixels[11], 0);
}

// ---- the pop-ups on the booted game, with the catalogue of a catalogue-server

#include "frame/ZelkMainLayer.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkUiLayer.h"
#include "fw/director/Director.h"
#include "fw/scene/Scene.h"
#include "fw/scheduler/Scheduler.h"
#include "fw/text/Label.h"
#include "fw/ui/ScrollView.h"
#include "scenes/MapView.h"
#include "services/AppView.h"
#include "services/CaiNiXiHuanView.h"
#include "services/CrossPromotion.h"
#include "services/PingFenView.h"
#include "services/TuiChuView.h"

namespace {

// Unlike entry(), takes the link separately, so that two entries can share a name and still lead
// to different places.
std::string linkedEntry(const std::string& name, const std::string& link) {
    return R"({"app_name": ")" + name + R"(", "app_link": ")" + link +
           R"(", "app_image": "pictures/red.png"})";
}

// Collects the first argument of each "onApp" call in the order of the calls, so a test can see
// what the game asked the host to open.
std::vector<std::string> appLinks(GameHarness& game) {
    std::vector<std::string> links;
    for (const HostCall& call : game.getHostCalls())
        if (call.name == "onApp") links.push_back(call.arguments.at(0).getString());
    return links;
}

// Looks at the direct children and at their own visible flag only; a hidden parent further up
// makes no difference. A null node gives an empty list, so a lookup by name can be passed in
// unchecked.
std::vector<fw::Node*> shownChildren(fw::Node* node) {
    std::vector<fw::Node*> shown;
    if (node)
        for (fw::Node* child : node->getChildren())
            if (child->isVisible()) shown.push_back(child);
    return shown;
}

// Paused with every descendant, as the pop-up pauses a scene view.
bool isPaused(fw::Node* node) {
    // One descendant that still runs makes the answer false. So a true result means that the whole
    // tree is paused, while a false one does not say that the whole tree runs.
    if (!fw::Director::getInstance().getScheduler().isTargetPaused(node)) return false;
    for (fw::Node* child : node->getChildren())
        if (!isPaused(child)) return false;
    return true;
}

// The names differ, and with them the links, so a tap can be traced to its entry; they all point
// to the same picture file.
std::vector<std::string> hotList(int count) {
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(entry("Hot" + std::to_string(i), "pictures/red.png"));
    return entries;
}

} // namespace

TEST(CrossPromotionPopups, TheBackKeyOpensOneExitPopUpAndASlotOpensItsOwnEntry) {
    CatalogueFolder folder;
    // Same name, different links: a slot that looked its entry up by name would open the first
    // link twice.
    folder.set("appList-1.json", listOf({linkedEntry("Twin", "market://details?id=first"),
                                         linkedEntry("Twin", "https://store.example/second")}));
    CatalogueServerProcess server(folder.path());
    GameHarness game(against(server.getBaseUrl()));
    AppManager* apps = reachHome(game);
    ASSERT_TRUE(stepUntil(game, [apps] { return allPicturesIn(apps); }));
    game.back();
    game.back();
    int popups = 0;
    // Adds the comparison itself, 1 for a match and 0 otherwise, because findNode would not show a
    // second pop-up of the same name.
    for (fw::Node* child : game.scene()->getChildren())
        popups += child->getName() == "tuichu_view";
    EXPECT_EQ(popups, 1) << "the second press finds the pop-up open";
    auto* popup = dynamic_cast<TuiChuView*>(game.findNode("tuichu_view"));
    ASSERT_NE(popup, nullptr);
    game.stepSeconds(0.6);
    const std::vector<fw::Node*> slots = shownChildren(popup->getUINode()->getChildByName("gengduo"));
    ASSERT_EQ(slots.size(), 2u) << "two apps, the other slots hidden";
    for (fw::Node* slot : slots) {
        EXPECT_EQ(slot->getName(), "Twin");
        EXPECT_EQ(dynamic_cast<fw::Label*>(slot->getChildByName("name"))->getText(), "Twin");
        EXPECT_EQ(slot->getChildrenCount(), 3u) << "the icon arrived and sits under the slot";
    }
    // One tap goes to the slot itself and the other to its "wan" child; both must open the entry.
    game.tap(GameHarness::getWorldCenter(*slots[0]));
    game.tap(GameHarness::getWorldCenter(*slots[1]->getChildByName("wan")));
    std::vector<std::string> links = appLinks(game);
    // Sorting takes the order of the calls out of the comparison, which is about which links were
    // opened.
    std::sort(links.begin(), links.end());
    EXPECT_EQ(links, (std::vector<std::string>{"https://store.example/second", "market://details?id=first"}))
        << "each slot opens its own entry, not the first of its name";

    ASSERT_TRUE(game.tapNode("tuichu_view/close"));
    // Touch goes off at once while the pop-up stays in the scene a little longer, so a second tap
    // cannot reach it. After the step below it is gone from the scene and this pointer must not be
    // used again.
    EXPECT_FALSE(popup->getTouchEnabled());
    game.stepSeconds(0.6);
    EXPECT_EQ(game.findNode("tuichu_view"), nullptr);
    game.back();
    ASSERT_TRUE(game.tapNode("tuichu_view/tuichu"));
    EXPECT_TRUE(game.hasHostCall("onExit"));
}

// Opens the exit pop-up soon after the start, with one list that stays empty and one picture that
// cannot be fetched. The pop-up must depend on its own list alone and must end both its polling
// and its picture retries.
TEST(CrossPromotionPopups, APopUpOpenedEarlyFillsOnceItsOwnListIsThereAndStopsRetrying) {
    CatalogueFolder folder;
    folder.set("activityList.json", listOf({}));
    folder.set("appList-1.json",
               listOf({entry("Lost", "pictures/none.png"), entry("Red", "pictures/red.png")}));
    CatalogueServerProcess server(folder.path());
    GameHarness game(against(server.getBaseUrl()));
    game.stepSeconds(1.0);
    game.back();
    auto* popup = dynamic_cast<TuiChuView*>(game.findNode("tuichu_view"));
    ASSERT_NE(popup, nullptr);
    AppManager* apps = AppManager::getInstance();
    ASSERT_TRUE(stepUntil(game, [&] {
        return shownChildren(popup->getUINode()->getChildByName("gengduo")).size() == 2;
    })) << "the activity list is empty, yet the exit list fills the pop-up";
    EXPECT_FALSE(ZelkData::getInstance()->getISAPPQUEST());
    EXPECT_EQ(popup->getActionByTag(TuiChuView::kPollingTag), nullptr);
    // Waits until both downloads have ended, so that the missing picture is known to have failed
    // before the retry action is looked at.
    ASSERT_TRUE(stepUntil(game, [&] {
        return !apps->getIsIconUnderWay(apps->getTuiChuList()[0]) &&
               !apps->getIsIconUnderWay(apps->getTuiChuList()[1]);
    }));
    // Gives the retry action time to notice that nothing is on its way any more and to stop.
    game.stepSeconds(1.2);
    EXPECT_EQ(popup->getActionByTag(CrossPromotion::kRetryTag), nullptr)
        << "the picture that failed is not waited for";
}

TEST(CrossPromotionPopups, TheMoreGamesPageLaysTheHotListOutInRowsOfFive) {
    struct Case {
        int hot;
        std::vector<std::string> pieces;
    };
    // Five to a row, rounded up: 11 entries need 3 rows, the last with a single slot in use. A
    // single row has a piece of its own; otherwise the first and last rows have theirs and all the
    // rows between share the middle one.
    const Case cases[] = {
        {3, {"apps_1ceng_shu"}},
        {5, {"apps_1ceng_shu"}},
        {10, {"apps_shang_shu", "apps_xia_shu"}},
        {11, {"apps_shang_shu", "apps_zhong_shu", "apps_xia_shu"}},
        {23, {"apps_shang_shu", "apps_zhong_shu", "apps_zhong_shu", "apps_zhong_shu", "apps_xia_shu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hot);
        CatalogueFolder folder;
        folder.set("appList-5.json", listOf(hotList(c.hot)));
        CatalogueServerProcess server(folder.path());
        GameHarness game(against(server.getBaseUrl()));
        // The lists are complete before the page is made, so the rows can be checked right after
        // it is added.
        reachHome(game);
        AppView* page = AppView::create();
        game.scene()->addChild(page);
        EXPECT_TRUE(game.hasHostCall("hideBanner"));
        fw::Node* rows = page->getUINode()->getChildByName("gundong")->getChildByName("gengduo");
        ASSERT_EQ(rows->getChildrenCount(), c.pieces.size());
        int shown = 0;
        for (std::size_t row = 0; row < c.pieces.size(); ++row) {
            fw::Node* piece = rows->getChildren()[row];
            EXPECT_EQ(piece->getName(), c.pieces[row]);
            EXPECT_FLOAT_EQ(piece->getPositionY(), -AppView::kRowHeight * static_cast<float>(row));
            const std::vector<fw::Node*> slots = shownChildren(piece->getChildByName("gengduo"));
            // The numbering runs on from row to row: the first slot of row 2 must be Hot10. This
            // shows that no entry is skipped or repeated where a row ends.
            for (std::size_t i = 0; i < slots.size(); ++i)
                EXPECT_EQ(slots[i]->getName(), "Hot" + std::to_string(row * 5 + i));
            shown += static_cast<int>(slots.size());
        }
        EXPECT_EQ(shown, c.hot);
        fw::Node* end = page->getUINode()->getChildByName("end");
        // The end mark sits one row height below the last row. The page scrolls only if that puts
        // it below zero, so short lists stay fixed.
        EXPECT_FLOAT_EQ(end->getPositionY(), rows->getPositionY() - AppView::kRowHeight * c.pieces.size());
        EXPECT_EQ(page->getScrollEnabled(), end->getPositionY() < 0.0f);
        const std::vector<fw::Node*> xin =
            shownChildren(page->getUINode()->getChildByName("gundong")->getChildByName("xin"));
        EXPECT_EQ(xin.size(), 2u);

        // A tap on the last hot slot opens it; a drag across it opens nothing.
        game.stepSeconds(0.6);
        fw::Node* last = shownChildren(rows->getChildren().back()->getChildByName("gengduo")).back();
        if (page->getScrollEnabled()) {
            // The drag starts on the slot itself and moves 400 upwards, which scrolls the page and
            // must not count as a tap. The slot is looked up again afterwards and its centre is
            // worked out anew for the real tap, because the rows have moved.
            const fw::Vec2 from = GameHarness::getWorldCenter(*last);
            game.drag(from, from + fw::Vec2(0, 400), 8);
            EXPECT_TRUE(appLinks(game).empty());
            last = shownChildren(rows->getChildren().back()->getChildByName("gengduo")).back();
        }
        game.tap(GameHarness::getWorldCenter(*last));
        EXPECT_EQ(appLinks(game),
                  std::vector<std::string>{"market://details?id=Hot" + std::to_string(c.hot - 1)});
        ASSERT_TRUE(game.tapNode(":AppView/apps_shu_close/close"));
        game.stepSeconds(0.6);
        EXPECT_EQ(game.findNode(":AppView"), nullptr);
        EXPECT_EQ(game.countHostCalls("showBanner"), 2) << "the home scene's, then the page's close";
    }
}

// Until the new and hot lists are there the page shows a spinner, not its end; a list that fails takes the
// spinner away for a line saying so; the end shows once the lists have filled the page.
TEST(CrossPromotionPopups, TheMoreGamesPageShowsItIsLoadingUntilItsListsArriveOrFail) {
    auto shown = [](AppView* page, const char* name) {
        // False both for a node that is hidden and for one that is not there. Where the difference
        // matters, the test looks for a null pointer instead.
        fw::Node* node = page->getUINode()->getChildByName(name);
        return node && node->isVisible();
    };
    // Atomic because the test sets them while the server's threads read them. They are declared
    // before the server, so they outlive its handlers.
    std::atomic<bool> open{false};
    std::atomic<bool> failing{false};
    // The new list waits for `open` (at most 10 s); with `failing` every list answers 500.
    RogueServer server([&](const httplib::Request& request, httplib::Response& response) {
        if (failing) {
            response.status = 500;
            return;
        }
        // Only the new list is held back. The hot list arrives meanwhile, which makes the state
        // with one list in and one missing that the page is tested in.
        if (request.get_param_value("type") == "2")
            for (int i = 0; i < 1000 && !open; ++i)
                std::this_thread::sleep_for(10ms);
        // Picture requests get this same JSON, so no picture arrives; the test is about the lists
        // alone.
        response.set_content(listOf({entry("Red", "pictures/none.png")}), "application/json");
    });
    {
        GameHarness game(against(server.url()));
        // Steps a fixed time instead of calling reachHome, which would wait for the answer that is
        // being held back.
        game.stepSeconds(2.0);
        AppManager* apps = AppManager::getInstance();
        ASSERT_TRUE(stepUntil(game, [apps] { return apps->getIsHuoBaoLoad(); }));
        ASSERT_FALSE(apps->getIsXinLoad());
        AppView* page = AppView::create();
        game.scene()->addChild(page);
        game.stepSeconds(0.3);
        EXPECT_TRUE(shown(page, AppView::kSpinnerName));
        EXPECT_FALSE(shown(page, AppView::kFailedName));
        EXPECT_FALSE(shown(page, "end")) << "nothing is at an end while the new list is on its way";

        open = true;
        // Waits for the spinner to be removed from the page, not merely hidden.
        ASSERT_TRUE(stepUntil(
            game, [&] { return page->getUINode()->getChildByName(AppView::kSpinnerName) == nullptr; }));
        EXPECT_TRUE(apps->getIsXinLoad());
        EXPECT_TRUE(shown(page, "end"));
        EXPECT_EQ(page->getUINode()->getChildByName(AppView::kFailedName), nullptr);
        EXPECT_EQ(shownChildren(page->getUINode()->getChildByName("gundong")->getChildByName("xin")).size(),
                  1u);
    }
    // Set after the first game has ended, so that it applies to the second game alone.
    failing = true;
    GameHarness game(against(server.url()));
    AppManager* apps = reachHome(game);
    ASSERT_FALSE(apps->getIsXinLoad());
    AppView* page = AppView::create();
    game.scene()->addChild(page);
    ASSERT_TRUE(stepUntil(game, [&] { return shown(page, AppView::kFailedName); }));
    EXPECT_FALSE(shown(page, AppView::kSpinnerName));
    EXPECT_FALSE(shown(page, "end"));
}

// Follows one view through a whole life of the pop-up: paused when the pop-up enters, still paused
// while another page is opened and closed on top, and running again after the pop-up has gone.
TEST(CrossPromotionPopups, GuessYouLikePausesTheViewItIsGivenUntilItCloses) {
    CatalogueFolder folder;
    CatalogueServerProcess server(folder.path());
    GameHarness game(against(server.getBaseUrl()));
    reachHome(game);
    fw::Node* shown = ZelkMainLayer::getInstance()->getUINode();
    ASSERT_NE(shown, nullptr);
    CaiNiXiHuanView* popup = CaiNiXiHuanView::create(shown);
    game.scene()->addChild(popup);
    EXPECT_EQ(popup->getPausedView(), shown);
    EXPECT_TRUE(isPaused(shown));
    game.stepSeconds(0.6);
    EXPECT_EQ(shownChildren(popup->getUINode()->getChildByName("bg")->getChildByName("kuang_root")).size(),
              2u);
    ASSERT_TRUE(game.tapNode(":CaiNiXiHuanView/bg/btn_more"));
    EXPECT_NE(game.findNode(":AppView"), nullptr);
    // The more-games page lies on top of the pop-up, so it has to be closed first for the tap on
    // the pop-up's own button to arrive.
    ASSERT_TRUE(game.tapNode(":AppView/apps_shu_close/close"));
    game.stepSeconds(0.6);
    ASSERT_TRUE(game.tapNode(":CaiNiXiHuanView/bg/btn_close"));
    EXPECT_TRUE(isPaused(shown)) << "resumed only once the slide-out is over";
    game.stepSeconds(0.6);
    EXPECT_FALSE(isPaused(shown));
    EXPECT_EQ(game.findNode(":CaiNiXiHuanView"), nullptr);
}
