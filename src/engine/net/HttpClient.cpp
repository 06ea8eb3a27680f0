/*
 * Runs HTTP exchanges through one curl multi handle and hands each result to its callback. send
 * builds a Transfer, which owns the curl handle, header list and part file, and stores it in
 * transfers_ by id. poll drives curl through perform; collectFinished picks up ended transfers and
 * finish settles their result, marking them done. Only then does poll take the done ones out of
 * the map and call their callbacks. A request that fails before it starts is stored as done too,
 * so its error arrives by the same path.
 */
#include "engine/net/HttpClient.h"

#include <cstdio>
#include <mutex>
#include <system_error>
#include <vector>

#include <curl/curl.h>

namespace engine {

const char* HttpFailureName(HttpResponse::Failure failure) {
    switch (failure) {
        case HttpResponse::Failure::None: return "none";
        case HttpResponse::Failure::TimedOut: return "timed out";
        case HttpResponse::Failure::Refused: return "refused";
        case HttpResponse::Failure::Network: return "network";
        case HttpResponse::Failure::TooLarge: return "too large";
        case HttpResponse::Failure::File: return "file";
        case HttpResponse::Failure::BadUrl: return "bad url";
    }
    return "unknown";
}

namespace {

// A poll in settled mode sleeps at most this long between checks.
constexpr int kSettleWaitMs = 50;

// curl_global_init has to run before other curl calls; call_once keeps it to one run however many
// clients are made.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// An aborted write falls under Network here; finish corrects that from the flags Write sets.
HttpResponse::Failure FailureOf(CURLcode code) {
    switch (code) {
        case CURLE_OK: return HttpResponse::Failure::None;
        case CURLE_OPERATION_TIMEDOUT: return HttpResponse::Failure::TimedOut;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return HttpResponse::Failure::Refused;
        case CURLE_FILESIZE_EXCEEDED: return HttpResponse::Failure::TooLarge;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return HttpResponse::Failure::BadUrl;
        default: return HttpResponse::Failure::Network;
    }
}

}  // namespace

// Lives on the heap, so the addresses given to curl stay valid when the owning pointer moves into
// the map. Its easy handle must be off the multi handle before it is destroyed.
struct HttpClient::Transfer {
    RequestId id = 0;
    HttpRequest request;
    Completion onDone;
    HttpResponse response;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::FILE* file = nullptr;
    std::filesystem::path partPath;
    std::size_t received = 0;
    bool overCap = false;
    bool fileFailed = false;
    bool done = false;

    // A partPath still set means the file was never renamed into place, so the leftover is
    // deleted, after closing it.
    ~Transfer() {
        if (file) std::fclose(file);
        if (!partPath.empty()) {
            std::error_code ec;
            std::filesystem::remove(partPath, ec);
        }
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }

    // Returning less than n makes curl abort the transfer. The flag records the reason, since curl
    // reports just a write error. With a cap of 100 and 90 bytes received, a chunk of 20 is
    // refused whole, while 10 still fits.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (t->request.maxBytes && t->received + n > t->request.maxBytes) {
            t->overCap = true;
            return 0;
        }
        t->received += n;
        if (t->file) {
            if (std::fwrite(data, 1, n, t->file) != n) {
                t->fileFailed = true;
                return 0;
            }
        } else {
            t->response.body.append(data, n);
        }
        return n;
    }
};

HttpClient::HttpClient(Mode mode) : mode_(mode) {
    GlobalInit();
    multi_ = curl_multi_init();
}

// The easy handles leave the multi handle and are cleaned up before the multi handle itself goes.
HttpClient::~HttpClient() {
    for (auto& [id, t] : transfers_)
        if (t->easy) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    transfers_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient::RequestId HttpClient::send(HttpRequest request, Completion onDone) {
    auto t = std::make_unique<Transfer>();
    t->id = nextId_++;
    t->request = std::move(request);
    t->onDone = std::move(onDone);
    const HttpRequest& r = t->request;

    if (!r.saveTo.empty()) {
        std::error_code ec;
        if (r.saveTo.has_parent_path()) std::filesystem::create_directories(r.saveTo.parent_path(), ec);
        t->partPath = r.saveTo;
        t->partPath += ".part";
        t->file = std::fopen(t->partPath.c_str(), "wb");
        if (!t->file) {
            // Cleared so the destructor does not delete a file this request did not open.
            t->partPath.clear();
            t->response.failure = HttpResponse::Failure::File;
            t->response.error = "cannot write " + r.saveTo.string();
            t->done = true;
        }
    }

    CURL* easy = curl_easy_init();
    t->easy = easy;
    if (!t->done) {
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // curl reads 0 as no limit, which could let a settled poll wait without end, so zero and
        // negative timeouts become 1 ms.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout.count() > 0 ? r.timeout.count() : 1));
        // The loopback address never goes through a proxy of the environment.
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
        // Stops early when the server announces a size over the cap; Write catches bodies of
        // unannounced length.
        if (r.maxBytes) curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
        for (const auto& [name, value] : r.headers)
            t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
        if (r.method == HttpMethod::Post) {
            // No "Expect: 100-continue" round trip before the body.
            t->headers = curl_slist_append(t->headers, "Expect:");
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // curl keeps the pointer and does not copy the body, which therefore has to live in
            // the Transfer.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        if (t->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
        if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
            t->response.failure = HttpResponse::Failure::Network;
            t->response.error = "the transfer could not start";
            t->done = true;
        }
    }
    const RequestId id = t->id;
    transfers_.emplace(id, std::move(t));
    return id;
}

bool HttpClient::cancel(RequestId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return false;
    // A done transfer has already left the multi handle, or never joined it.
    if (!it->second->done) curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    transfers_.erase(it);
    return true;
}

void HttpClient::perform() {
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(multi_), &running);
    collectFinished();
}

void HttpClient::collectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        // Read before the removal below, which invalidates msg.
        const CURLcode code = msg->data.result;
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), msg->easy_handle);
        if (t) finish(*t, code);
    }
}

void HttpClient::finish(Transfer& t, int resultCode) {
    const auto code = static_cast<CURLcode>(resultCode);
    t.done = true;
    HttpResponse& r = t.response;
    if (t.file) {
        // Closed before the rename, and checked because buffered bytes may be written out only
        // now.
        if (std::fclose(t.file) != 0) t.fileFailed = true;
        t.file = nullptr;
    }
    r.failure = FailureOf(code);
    // The flags outrank curl's code, and a file error outranks the cap.
    if (t.overCap) r.failure = HttpResponse::Failure::TooLarge;
    if (t.fileFailed) r.failure = HttpResponse::Failure::File;
    if (r.failure == HttpResponse::Failure::None) {
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    } else {
        r.error = curl_easy_strerror(code);
        if (r.failure == HttpResponse::Failure::TooLarge) r.error = "the answer is over its size cap";
        if (r.failure == HttpResponse::Failure::File) r.error = "cannot write " + t.request.saveTo.string();
        r.body.clear();
    }
    // Answers outside 2xx skip the rename; partPath stays set and the destructor deletes the part
    // file.
    if (!t.partPath.empty() && r.success()) {
        std::error_code ec;
        std::filesystem::rename(t.partPath, t.request.saveTo, ec);
        if (ec) {
            r.failure = HttpResponse::Failure::File;
            r.error = "cannot write " + t.request.saveTo.string() + ": " + ec.message();
        } else {
            t.partPath.clear();
        }
    }
}

void HttpClient::waitForActivity() {
    int fds = 0;
    // Returns early on socket activity; curl_multi_poll also sleeps when there is no socket to
    // watch, so the loop in poll does not spin.
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, kSettleWaitMs, &fds);
}

void HttpClient::poll() {
    if (transfers_.empty()) return;
    // Only the requests pending now are completed by this poll.
    std::vector<RequestId> due;
    due.reserve(transfers_.size());
    for (auto& [id, t] : transfers_) due.push_back(id);

    perform();
    if (mode_ == Mode::Settled) {
        auto unsettled = [&] {
            for (RequestId id : due) {
                auto it = transfers_.find(id);
                if (it != transfers_.end() && !it->second->done) return true;
            }
            return false;
        };
        // Each transfer ends by its own deadline at the latest, so this loop ends.
        while (unsettled()) {
            waitForActivity();
            perform();
        }
    }

    // Looked up again by id, since an earlier callback may have cancelled it. The transfer leaves
    // the map before its callback runs, so the callback can send or cancel without disturbing this
    // loop.
    for (RequestId id : due) {
        auto it = transfers_.find(id);
        if (it == transfers_.end() || !it->second->done) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers_.erase(it);
        if (t->onDone) t->onDone(t->response);
    }
}

}  // namespace engine
