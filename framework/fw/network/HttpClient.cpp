/*
 * Runs HTTP GET requests on a worker thread and delivers the answers on the main loop. send()
 * stores the callback under an id and queues a job; the worker drives it through curl's multi
 * interface and publishes a response; a delivery task on the director's scheduler hands that to
 * the callback. The threads share one block guarded by a mutex, which is not held while callbacks
 * run. An epoch number ties requests to a director, so work left from a stopped one is dropped.
 * The worker must be joined before curl's multi handle is freed.
 */
#include "fw/network/HttpClient.h"

#include "fw/base/Log.h"
#include "fw/director/Director.h"
#include "fw/scheduler/Scheduler.h"

#include <curl/curl.h>

#include <cctype>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fw {

namespace {

// What the worker needs of a request; callbacks never leave the main-loop thread.
struct Job {
    uint64_t id = 0;
    uint64_t epoch = 0;
    std::string url;
    std::string tag;
};

struct Finished {
    uint64_t id = 0;
    HttpResponse response;
};

// One easy handle attached to the multi handle, on the worker thread.
struct Transfer {
    Transfer(CURLM* multi, Job job, std::size_t maxBodyBytes)
        : multi(multi), job(std::move(job)), maxBodyBytes(maxBodyBytes) {}
    // Copes with a half-built transfer too: no handle when curl_easy_init failed, not attached
    // when the multi handle refused it. An attached handle must leave the multi handle before its
    // cleanup. Erasing a running transfer thus aborts it.
    ~Transfer() {
        if (!easy) return;
        if (attached) curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    // curl holds raw pointers to this object and its error buffer, so it must stay at one address;
    // the unique_ptr that owns it keeps it there.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    CURLM* multi;
    Job job;
    std::size_t maxBodyBytes;
    CURL* easy = nullptr;
    bool attached = false;
    // Tells complete() that writeBody caused the abort, which curl itself reports as a plain write
    // error.
    bool bodyTooLarge = false;
    std::vector<uint8_t> body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // The body never exceeds the limit, so the subtraction cannot wrap. With a limit of 100 and 90
    // bytes held, 10 more are taken and 11 abort the transfer.
    if (bytes > transfer->maxBodyBytes - transfer->body.size()) {
        transfer->bodyTooLarge = true;
        return 0; // anything but `bytes` makes curl abort the transfer
    }
    transfer->body.insert(transfer->body.end(), data, data + bytes);
    return bytes;
}

bool isHttps(const std::string& url) {
    static const char kScheme[] = "https://";
    if (url.size() < sizeof(kScheme) - 1) return false;
    for (std::size_t i = 0; i + 1 < sizeof(kScheme); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    return true;
}

// Also the starting point for a good answer: complete() passes an empty text and then fills in
// status, body and success.
HttpResponse failure(const Job& job, std::string errorText) {
    HttpResponse response;
    response.tag = job.tag;
    response.url = job.url;
    response.errorText = std::move(errorText);
    return response;
}

} // namespace

// Everything the worker, the main-loop deliveries and the client share. It outlives the client while a
// delivery task still sits in a director's queue.
struct HttpClient::Shared {
    // Held by the delivery task queued on the director. A director that is destroyed destroys its queue, and
    // with it a token that was never retired: that is how the requests sent under it learn to drop.
    struct PumpToken {
        PumpToken(std::shared_ptr<Shared> shared, uint64_t epoch) : shared(std::move(shared)), epoch(epoch) {}
        ~PumpToken() {
            if (!retired) shared->dropEpoch(epoch);
        }
        PumpToken(const PumpToken&) = delete;
        PumpToken& operator=(const PumpToken&) = delete;

        std::shared_ptr<Shared> shared;
        uint64_t epoch;
        bool retired = false; // main-loop thread only
    };

    explicit Shared(const HttpClientOptions& options) : options(options) {}

    void dropEpoch(uint64_t droppedEpoch);
    static void pump(const std::shared_ptr<PumpToken>& token);
    static void post(Director& director, const std::shared_ptr<PumpToken>& token);

    void work();
    void start(Job job, std::unordered_map<uint64_t, std::unique_ptr<Transfer>>& active);
    void complete(Transfer& transfer, CURLcode result);
    void publish(uint64_t jobEpoch, Finished finished);

    const HttpClientOptions options;

    // Guards the mutable members below, except that the worker also uses `multi` without it.
    mutable std::mutex mutex;
    // Valid until the client is destroyed, which sets `stopping` first; wake-ups happen under the mutex.
    CURLM* multi = nullptr;
    bool stopping = false;
    // Counts directors: the requests of one director's lifetime share an epoch.
    uint64_t epoch = 1;
    uint64_t nextId = 1;
    // True while a delivery token is in use, which keeps an epoch to one token at a time; send()
    // makes a new one when it is false.
    bool pumpQueued = false;
    std::deque<Job> incoming;
    std::vector<Finished> finished;
    std::unordered_map<uint64_t, HttpRequest::Callback> callbacks;
};

void HttpClient::Shared::dropEpoch(uint64_t droppedEpoch) {
    std::unordered_map<uint64_t, HttpRequest::Callback> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A token of an epoch that is already over must not drop the requests of a newer one.
        if (stopping || droppedEpoch != epoch) return;
        // The new number makes the worker abort running transfers and publish() refuse their late
        // results. The wake-up below spares the worker's wait of up to a second.
        ++epoch;
        pumpQueued = false;
        incoming.clear();
        finished.clear();
        dropped.swap(callbacks);
        curl_multi_wakeup(multi);
    }
    if (!dropped.empty()) log("http", "director stopped: %zu request(s) dropped", dropped.size());
    // The callbacks (and what they captured) are destroyed here, outside the lock.
}

void HttpClient::Shared::post(Director& director, const std::shared_ptr<PumpToken>& token) {
    director.getScheduler().performFunctionInMainThread([token] { pump(token); });
}

// Works in three steps: take the finished responses under the lock, call their callbacks without
// it, then lock again to decide whether to requeue or retire the token.
void HttpClient::Shared::pump(const std::shared_ptr<PumpToken>& token) {
    Shared& self = *token->shared;
    std::vector<std::pair<HttpRequest::Callback, HttpResponse>> ready;
    {
        std::lock_guard<std::mutex> lock(self.mutex);
        if (self.stopping || token->epoch != self.epoch) {
            token->retired = true;
            return;
        }
        ready.reserve(self.finished.size());
        for (Finished& done : self.finished) {
            auto it = self.callbacks.find(done.id);
            if (it == self.callbacks.end()) continue;
            ready.emplace_back(std::move(it->second), std::move(done.response));
            self.callbacks.erase(it);
        }
        self.finished.clear();
    }
    // Outside the lock because a callback may call send(), which takes the same mutex. pumpQueued
    // is still true then, so send() adds no second token.
    for (auto& [callback, response] : ready) {
        // A callback may tear the director down; what was meant for it is dropped.
        if (!Director::getInstanceIfExists()) break;
        if (!response.succeeded)
            log("http", "GET %s failed: %s", response.url.c_str(), response.errorText.c_str());
        if (callback) callback(response);
    }
    // Destroys the callbacks and their captures before the director is looked up, since their
    // destructors may also change the state checked below.
    ready.clear();

    Director* director = Director::getInstanceIfExists();
    {
        std::lock_guard<std::mutex> lock(self.mutex);
        if (self.stopping || token->epoch != self.epoch) {
            token->retired = true;
            return;
        }
        // Retiring and clearing pumpQueued under one lock leaves no gap: a send() before this
        // point shows in `callbacks`, one after it queues a new token.
        if (director && self.callbacks.empty()) {
            self.pumpQueued = false;
            token->retired = true;
            return;
        }
    }
    if (!director) {
        // Retired first, so the token's destructor does not drop the epoch a second time.
        // dropEpoch takes the mutex, hence the call after the locked block.
        token->retired = true;
        self.dropEpoch(token->epoch);
        return;
    }
    // Nothing can wake the main loop from the worker, so the delivery task looks again every frame while
    // requests are under way.
    post(*director, token);
}

void HttpClient::Shared::publish(uint64_t jobEpoch, Finished done) {
    std::lock_guard<std::mutex> lock(mutex);
    if (stopping || jobEpoch != epoch) return;
    finished.push_back(std::move(done));
}

// A transfer that cannot be set up is published as a failed response, so its callback still hears
// of it; the local unique_ptr cleans up on return.
void HttpClient::Shared::start(Job job, std::unordered_map<uint64_t, std::unique_ptr<Transfer>>& active) {
    auto transfer = std::make_unique<Transfer>(multi, std::move(job), options.maxBodyBytes);
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
        publish(transfer->job.epoch, {transfer->job.id, failure(transfer->job, "cannot create a transfer")});
        return;
    }
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, transfer->job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect from https to http would hand the answer to anyone on the way.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, isHttps(transfer->job.url) ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.trustedCertificates.empty()) {
        // CURL_BLOB_COPY makes curl keep its own copy, so this local struct may go.
        curl_blob certificates{const_cast<char*>(options.trustedCertificates.data()),
                               options.trustedCertificates.size(), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &certificates);
    }
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Aborting during a name look-up must not wait for the resolver thread.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // Lets curl refuse a body by its announced length; writeBody enforces the same limit on the
    // bytes as they arrive.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    // Lets work() find the transfer again from the handle in a completion message.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    CURLMcode added = curl_multi_add_handle(multi, easy);
    if (added != CURLM_OK) {
        publish(transfer->job.epoch, {transfer->job.id, failure(transfer->job, curl_multi_strerror(added))});
        return;
    }
    transfer->attached = true;
    uint64_t id = transfer->job.id;
    active.emplace(id, std::move(transfer));
}

void HttpClient::Shared::complete(Transfer& transfer, CURLcode result) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    HttpResponse response = failure(transfer.job, {});
    response.statusCode = static_cast<int>(status);
    // Checked first because an abort by writeBody would otherwise fall through to the general curl
    // error.
    if (transfer.bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        response.errorText = "response body larger than " + std::to_string(options.maxBodyBytes) + " bytes";
    } else if (result == CURLE_UNSUPPORTED_PROTOCOL && status >= 300 && status <= 399 &&
               isHttps(transfer.job.url)) {
        // The redirect led away from https; curl's own words would blame the build.
        char* target = nullptr;
        curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &target);
        const bool named = target && transfer.job.url != target;
        response.errorText =
            std::string("redirect from https to ") + (named ? target : "plain http") + " refused";
    } else if (result != CURLE_OK) {
        response.errorText = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(result);
    } else {
        // The body is handed over for a status such as 404 too, though only 200 to 299 counts as
        // success.
        response.body = std::move(transfer.body);
        if (status >= 200 && status <= 299)
            response.succeeded = true;
        else
            response.errorText = "HTTP " + std::to_string(status);
    }
    publish(transfer.job.epoch, {transfer.job.id, std::move(response)});
}

void HttpClient::Shared::work() {
    std::unordered_map<uint64_t, std::unique_ptr<Transfer>> active;
    for (;;) {
        std::deque<Job> jobs;
        uint64_t current = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Leaving the loop destroys `active`, which detaches the transfers before the client's
            // destructor frees the multi handle.
            if (stopping) break;
            jobs.swap(incoming);
            current = epoch;
        }
        // Transfers of a director that is gone are aborted rather than waited for.
        for (auto it = active.begin(); it != active.end();) {
            if (it->second->job.epoch != current)
                it = active.erase(it);
            else
                ++it;
        }
        for (Job& job : jobs)
            if (job.epoch == current) start(std::move(job), active);

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Copied out now, because erasing the transfer below removes its handle, after which
            // the message is invalid.
            CURLcode result = message->data.result;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            if (!transfer) continue;
            complete(*transfer, result);
            active.erase(transfer->job.id);
        }
        // Waits at most one second for socket activity, a curl timeout or a wake-up. A wake-up
        // sent before the wait begins ends it at once, so a job queued in between is not delayed.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

HttpClient& HttpClient::getInstance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : HttpClient(HttpClientOptions()) {}

HttpClient::HttpClient(const HttpClientOptions& options) : m_shared(std::make_shared<Shared>(options)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_shared->multi = curl_multi_init();
    // No worker is started then; send() queues a ready failure instead, so callbacks still run.
    if (!m_shared->multi) {
        log("http", "cannot create the transfer engine: every request will fail");
        return;
    }
    curl_multi_setopt(m_shared->multi, CURLMOPT_MAX_HOST_CONNECTIONS, options.maxConnectionsPerHost);
    m_worker = std::thread([shared = m_shared] { shared->work(); });
}

HttpClient::~HttpClient() {
    std::unordered_map<uint64_t, HttpRequest::Callback> dropped;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->stopping = true;
        if (m_shared->multi) curl_multi_wakeup(m_shared->multi);
        // Moved out so that the callbacks are destroyed, uncalled, after the lock is released.
        dropped.swap(m_shared->callbacks);
        m_shared->incoming.clear();
        m_shared->finished.clear();
    }
    // The wake-up above ends a waiting poll. The lock must be free here, since the worker takes it
    // to see `stopping`.
    if (m_worker.joinable()) m_worker.join();
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        if (m_shared->multi) curl_multi_cleanup(m_shared->multi);
        m_shared->multi = nullptr;
    }
    curl_global_cleanup();
}

void HttpClient::send(HttpRequest request) {
    Director* director = Director::getInstanceIfExists();
    if (!director) {
        log("http", "GET %s dropped: the director has stopped", request.url.c_str());
        return;
    }
    std::shared_ptr<Shared::PumpToken> token;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        uint64_t id = m_shared->nextId++;
        // Registered in the same locked section as the job, so a result cannot be delivered before
        // its callback is in place.
        m_shared->callbacks.emplace(id, std::move(request.callback));
        Job job{id, m_shared->epoch, std::move(request.url), std::move(request.tag)};
        if (m_shared->multi) {
            m_shared->incoming.push_back(std::move(job));
            curl_multi_wakeup(m_shared->multi);
        } else {
            m_shared->finished.push_back({id, failure(job, "no transfer engine")});
        }
        if (!m_shared->pumpQueued) {
            m_shared->pumpQueued = true;
            token = std::make_shared<Shared::PumpToken>(m_shared, m_shared->epoch);
        }
    }
    // Posted outside the lock: a token destroyed on the way would call dropEpoch, which takes the
    // mutex.
    if (token) Shared::post(*director, token);
}

const HttpClientOptions& HttpClient::getOptions() const {
    return m_shared->options;
}

// Counts requests from send() until the delivery task takes them; one whose callback is running no
// longer counts.
std::size_t HttpClient::getPendingCount() const {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->callbacks.size();
}

} // namespace fw
