#pragma once

#include "fw/network/HttpClient.h"
#include "services/APP_TYPE.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace fw {
struct HttpResponse;
}

// The cross-promotion catalogue: the exit, new, hot and activity lists fetched from the catalogue server,
// kept in memory for the run, with one downloaded picture per entry. Nothing goes to the network before the
// player agreed to the privacy policy; a list has one request under way at most, and after a failure it is
// asked for again only once a back-off of 1, 2, 4 … 30 s has passed. Pictures are kept no larger than the
// largest slot shows them on this screen, and each list's share of kPictureBudgetBytes bounds them further,
// so that the whole catalogue never holds more than that budget of decoded pixels.
class AppManager {
public:
    enum APP_LIST : int { LIST_TUICHU = 0, LIST_XIN = 1, LIST_HUOBAO = 2, LIST_CHAPIN = 3 };
    static constexpr int kListCount = 4;
    static constexpr std::size_t kMaxListBytes = std::size_t{1} << 20;
    static constexpr std::size_t kMaxPictureBytes = std::size_t{2} << 20;
    static constexpr int kMaxPictureSide = 1024;
    static constexpr std::size_t kPictureBudgetBytes = std::size_t{32} << 20;
    // The largest slot of the pop-ups, in points of their 680 × 1024 design.
    static constexpr float kLargestSlotSide = 180.0f;
    static constexpr double kMaxBackOffSeconds = 30.0;

    static AppManager* getInstance();
    // The catalogue when one was made, else null (for reports that must not make one).
    static AppManager* getInstanceIfExists();
    // For runs that start again in one process: the next getInstance() starts with an empty catalogue.
    static void destroyInstance();

    // The catalogue server's base URL (scheme and host, no trailing slash); the build setting until set. Kept
    // across destroyInstance, as a setting of the host.
    static void setCatalogueUrl(const std::string& url);
    [[nodiscard]] static const std::string& getCatalogueUrl();

    void addTuiChuAppHttp();
    void addXinAppHttp();
    void addHuoBaoAppHttp();
    void addChaPinAppHttp();
    // Handler of the four list requests.
    void onResponseCallback(const fw::HttpResponse& response);
    // Requests the pictures of every list that has arrived and whose pictures were not asked for yet.
    void addPngHttp();
    // Handler of the picture requests.
    void onResponseCallbackApp(const fw::HttpResponse& response);

    [[nodiscard]] bool getIsTuiChuLoad() const { return m_lists[LIST_TUICHU].loaded; }
    [[nodiscard]] bool getIsXinLoad() const { return m_lists[LIST_XIN].loaded; }
    [[nodiscard]] bool getIsHuoBaoLoad() const { return m_lists[LIST_HUOBAO].loaded; }
    [[nodiscard]] bool getIsChaPinLoad() const { return m_lists[LIST_CHAPIN].loaded; }
    [[nodiscard]] bool getIsLoad(APP_LIST list) const { return m_lists[list].loaded; }
    // Entries never move once their list has loaded, so pointers to them stay valid for the run.
    [[nodiscard]] std::vector<APP_TYPE>& getTuiChuList() { return m_lists[LIST_TUICHU].apps; }
    [[nodiscard]] std::vector<APP_TYPE>& getXinList() { return m_lists[LIST_XIN].apps; }
    [[nodiscard]] std::vector<APP_TYPE>& getHuoBaoList() { return m_lists[LIST_HUOBAO].apps; }
    [[nodiscard]] std::vector<APP_TYPE>& getChaPinList() { return m_lists[LIST_CHAPIN].apps; }
    [[nodiscard]] std::vector<APP_TYPE>& getList(APP_LIST list) { return m_lists[list].apps; }

    // Whether a picture request for the app's icon is still under way, so that a slot waiting for it may
    // still be filled.
    [[nodiscard]] bool getIsIconUnderWay(const APP_TYPE& app) const;
    // Whether the list has a request under way (for tests and the pop-ups' polling).
    [[nodiscard]] bool getIsRequestUnderWay(APP_LIST list) const { return m_lists[list].inFlight; }
    // Whether the list's last answer was a failure and no request for it is under way now.
    [[nodiscard]] bool getHasFailed(APP_LIST list) const {
        return !m_lists[list].loaded && !m_lists[list].inFlight && m_lists[list].failures > 0;
    }
    // The bytes of the decoded pictures the catalogue holds, each picture counted once however many entries
    // share it.
    [[nodiscard]] std::size_t getDecodedBytes() const;
    // The side in pixels of the largest slot on the current screen: no picture is kept larger.
    [[nodiscard]] static int getShownSide();

private:
    struct ListState {
        bool loaded = false;
        bool inFlight = false;
        bool picturesRequested = false;
        bool emptyLogged = false;
        int failures = 0;
        double retryAt = 0.0;
        // The longest side its pictures are kept at, set when they are asked for.
        int pictureSide = 0;
        std::vector<APP_TYPE> apps;
    };

    AppManager();
    void addAppHttp(APP_LIST list);
    // A failed or empty answer: the next request waits 1, 2, 4 … 30 s.
    void onListFailed(APP_LIST list);
    void requestPictures(APP_LIST list);

    std::array<ListState, kListCount> m_lists;
    // Picture tags with requests under way, and how many.
    std::map<std::string, int> m_picturesUnderWay;
    bool m_consentLogged = false;
    fw::HttpClient m_listClient;
    fw::HttpClient m_pictureClient;
};
