/*
 * Downloads the four catalogue lists and then their pictures, and keeps both for the pop-ups. Each
 * list goes from request to answer to a stored list, and storing one starts its picture downloads;
 * a failed or empty answer sets a waiting time instead, and a later call sends the request again.
 * Answers are matched to lists and entries by request tag, not by position. Requests for lists
 * wait for the privacy consent, and pictures are asked for only once their list is loaded.
 */
#include "services/AppManager.h"

#include "GameConfig.h"
#include "frame/ZelkData.h"
#include "frame/ZelkLocalManager.h"
#include "frame/ZelkScreenManager.h"
#include "fw/base/Log.h"
#include "fw/director/Director.h"
#include "fw/network/HttpResponse.h"
#include "services/AppListReader.h"
#include "services/AppPicture.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>

namespace {

const char* const kLogTag = "catalogue";
// The catalogue's lines are for whoever looks into the cross-promotion; a player need not see them.
constexpr fw::LogLevel kLogLevel = fw::LogLevel::Debug;

struct ListInfo {
    const char* path;
    const char* requestTag;
    const char* pictureTagPrefix;
    const char* logName;
};

// Indexed by APP_LIST value, so the rows must keep the order of that enum. The request tags must
// differ, since onResponseCallback finds the list by them.
constexpr std::array<ListInfo, AppManager::kListCount> kListInfo{{
    {"/port/api/appList?type=1", "http_tuichu_app", "tuichu_", "tuichu_app"},
    {"/port/api/appList?type=2", "http_xin_app", "xin_", "xin_app"},
    {"/port/api/appList?type=5", "http_huobao_app", "huobao_", "huobao_app"},
    {"/port/api/activityList", "http_chapin_app", "chapin_", "chapin_app"},
}};

AppManager* s_instance = nullptr;

// The picture an entry of the list shows: the activity list its first activity picture, the others the icon.
const std::string& pictureUrl(AppManager::APP_LIST list, const APP_TYPE& app) {
    return list == AppManager::LIST_CHAPIN ? app.image1 : app.image;
}

// Built from the list's prefix and the name alone, so entries of one list with the same name share
// a tag and, in the end, a picture.
std::string pictureTag(int list, const APP_TYPE& app) {
    return kListInfo[list].pictureTagPrefix + app.name;
}

// Held outside the instance, so a URL set before the manager exists is used and survives
// destroyInstance.
std::string& catalogueUrl() {
    static std::string url = GLIMMEROVA_CATALOGUE_URL;
    return url;
}

fw::HttpClientOptions clientOptions(std::size_t maxBodyBytes, std::chrono::milliseconds total) {
    fw::HttpClientOptions options;
    options.connectTimeout = std::chrono::milliseconds(5'000);
    options.totalTimeout = total;
    options.maxBodyBytes = maxBodyBytes;
    return options;
}

// Game time: the back-off follows the frames, so a paused game sends nothing when it comes back.
double now() {
    const fw::Director* director = fw::Director::getInstanceIfExists();
    return director ? static_cast<double>(director->getTotalFrames()) * director->getAnimationInterval()
                    : 0.0;
}

bool hasConsent() {
    return ZelkLocalManager::getInstance()->getYinSiAgree();
}

} // namespace

AppManager* AppManager::getInstance() {
    if (!s_instance) s_instance = new AppManager();
    return s_instance;
}

AppManager* AppManager::getInstanceIfExists() {
    return s_instance;
}

// Resetting the pointer lets the next getInstance start afresh, with no list loaded.
void AppManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

AppManager::AppManager()
    : m_listClient(clientOptions(kMaxListBytes, std::chrono::milliseconds(10'000))),
      m_pictureClient(clientOptions(kMaxPictureBytes, std::chrono::milliseconds(20'000))) {}

void AppManager::setCatalogueUrl(const std::string& url) {
    std::string trimmed = url;
    // The list paths begin with a slash, so trailing ones are cut to avoid a double slash in the
    // request.
    while (!trimmed.empty() && trimmed.back() == '/')
        trimmed.pop_back();
    catalogueUrl() = trimmed;
}

const std::string& AppManager::getCatalogueUrl() {
    return catalogueUrl();
}

void AppManager::addTuiChuAppHttp() {
    addAppHttp(LIST_TUICHU);
}

void AppManager::addXinAppHttp() {
    addAppHttp(LIST_XIN);
}

void AppManager::addHuoBaoAppHttp() {
    addAppHttp(LIST_HUOBAO);
}

void AppManager::addChaPinAppHttp() {
    addAppHttp(LIST_CHAPIN);
}

// Made to be called repeatedly: it does nothing once the list is loaded, while a request is under
// way or before the waiting time is over.
void AppManager::addAppHttp(APP_LIST list) {
    ListState& state = m_lists[list];
    if (state.loaded || state.inFlight || now() < state.retryAt) return;
    if (!fw::Director::getInstanceIfExists()) return;
    // Checked before any list state changes, so the first call after the consent sends at once.
    // The flag keeps repeated calls from logging the same line.
    if (!hasConsent()) {
        if (!m_consentLogged) fw::log(kLogLevel, kLogTag, "no catalogue request before the privacy consent");
        m_consentLogged = true;
        return;
    }
    // Set before sending, so that it cannot overwrite the reset done by the callback, however
    // early the answer comes.
    state.inFlight = true;
    m_listClient.send({getCatalogueUrl() + kListInfo[list].path, kListInfo[list].requestTag,
                       [this](const fw::HttpResponse& response) { onResponseCallback(response); }});
}

void AppManager::onListFailed(APP_LIST list) {
    ListState& state = m_lists[list];
    ++state.failures;
    // The wait doubles with each failure in a row: 1, 2, 4, 8, 16, then 32 seconds from the sixth
    // on, or kMaxBackOffSeconds where that is less.
    const double wait = std::min(kMaxBackOffSeconds, std::ldexp(1.0, std::min(state.failures - 1, 5)));
    state.retryAt = now() + wait;
}

void AppManager::onResponseCallback(const fw::HttpResponse& response) {
    int found = -1;
    for (int i = 0; i < kListCount; ++i)
        if (response.tag == kListInfo[i].requestTag) found = i;
    if (found < 0) return;
    const APP_LIST list = static_cast<APP_LIST>(found);
    ListState& state = m_lists[list];
    // Cleared for success and failure alike; otherwise addAppHttp would never ask for this list
    // again.
    state.inFlight = false;
    if (!response.succeeded) {
        fw::log(kLogLevel, kLogTag, "http fail: %s", response.errorText.c_str());
        onListFailed(list);
        return;
    }
    // Pop-ups keep pointers to entries of a loaded list, and replacing the vector would leave them
    // dangling.
    if (state.loaded) return;

    AppListReader::Result read = AppListReader::read(response.body.data(), response.body.size());
    if (!read.problem.empty())
        fw::log(kLogLevel, kLogTag, "%s from %s: %s", kListInfo[list].logName, response.url.c_str(),
                read.problem.c_str());
    // A list without entries counts as a failure even when the body was well formed, so it is
    // asked for again after the back-off. The well-formed case is logged once per list, a problem
    // each time.
    if (read.apps.empty()) {
        if (read.problem.empty() && !state.emptyLogged)
            fw::log(kLogLevel, kLogTag, "%s is empty; asked for again later", kListInfo[list].logName);
        state.emptyLogged = state.emptyLogged || read.problem.empty();
        onListFailed(list);
        return;
    }
    for (const APP_TYPE& app : read.apps)
        fw::log(kLogLevel, kLogTag, "http %s name:%s\niamge:%s\nimage1:%s\nimage2:%s",
                kListInfo[list].logName, app.name.c_str(), app.image.c_str(), app.image1.c_str(),
                app.image2.c_str());
    state.apps = std::move(read.apps);
    state.loaded = true;
    state.failures = 0;

    // The flag needs all four lists, whereas the pictures of this one are requested below without
    // waiting for the others.
    if (std::all_of(m_lists.begin(), m_lists.end(), [](const ListState& s) { return s.loaded; }))
        ZelkData::getInstance()->setISAPPQUEST(true);
    addPngHttp();
}

void AppManager::addPngHttp() {
    for (int list = 0; list < kListCount; ++list) {
        ListState& state = m_lists[list];
        if (!state.loaded || state.picturesRequested) continue;
        // Set once per list, so the calls made as other lists arrive do not download the same
        // pictures again. It also means that a failed picture is not requested again here.
        state.picturesRequested = true;
        requestPictures(static_cast<APP_LIST>(list));
    }
}

// The side in pixels of the largest slot at the current screen scale, rounded up so that a picture
// is not smaller than its slot: 150.2 gives 151. Without a director the unscaled side is used.
int AppManager::getShownSide() {
    if (!fw::Director::getInstanceIfExists()) return static_cast<int>(kLargestSlotSide);
    const float side = kLargestSlotSide * ZelkScreenManager::getInstance()->getScreenSmallScale680_1024();
    return std::clamp(static_cast<int>(std::ceil(side)), 1, kMaxPictureSide);
}

void AppManager::requestPictures(APP_LIST list) {
    ListState& state = m_lists[list];
    std::set<std::string> tags;
    for (const APP_TYPE& app : state.apps)
        if (!pictureUrl(list, app).empty()) tags.insert(pictureTag(list, app));
    // Nothing to download, and the division below would be by zero.
    if (tags.empty()) return;
    // Entries of one tag share one picture, so each tag may take an equal part of the list's share.
    const std::size_t bytesPerPicture = kPictureBudgetBytes / kListCount / tags.size();
    // At four bytes a pixel, a share of 40000 bytes allows 10000 pixels, a square of side 100. The
    // smaller of this and the shown side wins, but at least 1.
    const int budgetSide = static_cast<int>(std::sqrt(static_cast<double>(bytesPerPicture / 4)));
    // Has to be set before the requests go out, since the answers are scaled to it.
    state.pictureSide = std::max(1, std::min(getShownSide(), budgetSide));
    for (const APP_TYPE& app : state.apps) {
        const std::string& url = pictureUrl(list, app);
        if (url.empty()) continue;
        const std::string tag = pictureTag(list, app);
        // Counted per entry, not per tag: two entries of one name give 2, and the tag stays under
        // way until both answers are in.
        ++m_picturesUnderWay[tag];
        m_pictureClient.send(
            {url, tag, [this](const fw::HttpResponse& response) { onResponseCallbackApp(response); }});
    }
}

void AppManager::onResponseCallbackApp(const fw::HttpResponse& response) {
    // Done before anything can return, so a failed or refused picture does not leave its tag under
    // way for good.
    if (auto pending = m_picturesUnderWay.find(response.tag); pending != m_picturesUnderWay.end())
        if (--pending->second <= 0) m_picturesUnderWay.erase(pending);
    if (!response.succeeded) {
        fw::log(kLogLevel, kLogTag, "http fail: %s", response.errorText.c_str());
        return;
    }
    const std::optional<AppListReader::PictureSize> size =
        AppListReader::readPictureSize(response.body.data(), response.body.size());
    if (!size) {
        fw::log(kLogLevel, kLogTag, "picture %s is neither PNG nor JPEG; left out", response.url.c_str());
        return;
    }
    // Checked on the header's claim, before decoding, so that a small file claiming a huge picture
    // does not cost the memory for its pixels.
    if (size->width > kMaxPictureSide || size->height > kMaxPictureSide) {
        fw::log(kLogLevel, kLogTag, "picture %s is %dx%d, larger than %d a side; left out",
                response.url.c_str(), size->width, size->height, kMaxPictureSide);
        return;
    }
    // Not autoreleased: a frame that receives many pictures must not keep each one's full decode until the
    // pool drains at its end.
    fw::RefPtr<fw::Image> image(new (std::nothrow) fw::Image());
    // Gives back the reference that came with new, leaving the RefPtr as the only owner; the image
    // is then freed on each early return too.
    if (image) image->release();
    if (!image || !image->initWithImageData(response.body.data(), response.body.size()) ||
        image->getWidth() > kMaxPictureSide || image->getHeight() > kMaxPictureSide) {
        fw::log(kLogLevel, kLogTag, "picture %s cannot be decoded; left out", response.url.c_str());
        return;
    }
    // The full decode is scaled once per list, at the first matching entry, and further entries of
    // that name share the result. If their URLs differ, the answer that arrives last is the one
    // they all show.
    for (int list = 0; list < kListCount; ++list) {
        fw::RefPtr<fw::Image> fitted;
        for (APP_TYPE& app : m_lists[list].apps) {
            if (pictureTag(list, app) != response.tag) continue;
            if (!fitted) fitted = AppPicture::fitWithin(*image, m_lists[list].pictureSide);
            (list == LIST_CHAPIN ? app.activity : app.icon) = fitted;
        }
    }
}

// Shared pictures are counted once, by pointer: two entries showing the same 40000-byte picture
// add 40000, not 80000.
std::size_t AppManager::getDecodedBytes() const {
    std::unordered_set<const fw::Image*> counted;
    std::size_t bytes = 0;
    for (const ListState& state : m_lists)
        for (const APP_TYPE& app : state.apps)
            for (const fw::Image* picture : {app.icon.get(), app.activity.get()})
                if (picture && counted.insert(picture).second) bytes += picture->getDataLen();
    return bytes;
}

bool AppManager::getIsIconUnderWay(const APP_TYPE& app) const {
    // Stops before the activity list, whose downloads go to `activity` and not to `icon`; this
    // relies on LIST_CHAPIN being the last value. An entry does not know its list, so a pending
    // download for the same name in another icon list also gives true.
    for (int list = 0; list < LIST_CHAPIN; ++list)
        if (m_picturesUnderWay.count(pictureTag(list, app))) return true;
    return false;
}
