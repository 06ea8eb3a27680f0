/*
 * Keeps web requests in a queue inside the device-only record and sends them to the API host from
 * a repeating routine. RequestAddQueue appends an item, CheckQueue starts RequestInternal for the
 * head, and CompleteQueued hands the reply to the item's action and decides whether the item
 * leaves. The sending flag spans that whole path, so checks that come round during an exchange do
 * nothing. Requests can be queued before Configure has supplied a client and address, but they
 * wait until both are there.
 */
#include "services/report/NetworkHelper.h"

#include "data/save/PackedWebAPIRequestQueue.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ProcessSingleton.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"

namespace Orvane {

using engine::Log;

std::string NetworkHelper::APIURI;

namespace {

engine::SceneSingleton<NetworkHelper> g_instance;
NetworkHelperContext g_context;

// The queue of the device-only record, made when the record has none.
std::deque<std::shared_ptr<Trelix6::PackedWebAPIRequestQueueItem>>* Queue() {
    if (!Trelix6::UserData::HasInstance()) return nullptr;
    const auto& local = Trelix6::UserData::Instance().ThePackedLocalOnlyData();
    if (!local) return nullptr;
    // A missing queue object or list is filled in here, so callers get null only when there is no
    // user data or no device-only record.
    if (!local->TheWebAPIRequestQueue) local->TheWebAPIRequestQueue = std::make_shared<Trelix6::PackedWebAPIRequestQueue>();
    auto& queue = local->TheWebAPIRequestQueue->TheQueue;
    if (!queue) queue.emplace();
    // The pointer leads into the current record. It must not be kept across frames, because the
    // record can be replaced; ask for it again instead.
    return &*queue;
}

}  // namespace

void NetworkHelper::Configure(NetworkHelperContext context) {
    g_context = std::move(context);
    APIURI = g_context.ApiUri;
}

NetworkHelper& NetworkHelper::Instance() {
    if (NetworkHelper* helper = g_instance.get()) return *helper;
    engine::GameObject& go = engine::Engine::get().createObject(kObjectName);
    go.dontDestroyOnLoad();
    NetworkHelper& helper = go.addComponent<NetworkHelper>();
    return g_instance.set(helper);
}

bool NetworkHelper::HasInstance() { return g_instance.has(); }

void NetworkHelper::ResetForTests() {
    g_instance.reset();
    g_context = {};
    APIURI.clear();
}

void NetworkHelper::onCreate() {
    // A helper added to an object without going through Instance() registers itself here; one
    // already registered is left in place.
    if (!g_instance.has()) g_instance.set(*this);
    startRoutine(StartPump());
}

void NetworkHelper::RequestAddQueue(const std::string& url, const std::string& method,
                                    const std::string& bodyJsonString,
                                    std::function<void(const std::string&)> onComplete) {
    auto* queue = Queue();
    if (!queue) {
        Log::error("NetworkHelper.RequestAddQueue: no device-only record; " + url + " is not queued");
        return;
    }
    auto item = std::make_shared<Item>();
    item->URL = url;
    item->Method = method;
    item->BodyJsonString = bodyJsonString;
    item->OnCompleteAction = std::move(onComplete);
    queue->push_back(std::move(item));
    Trelix6::UserData::Instance().DirtyLocalOnlyData();
}

// Looks only at the configuration: a client and a non-empty address count as a connection. A
// network that is really down shows up later, as the error reply from RequestInternal.
bool NetworkHelper::IsInternetConnection() { return g_context.Http != nullptr && !APIURI.empty(); }

engine::Routine NetworkHelper::StartPump() {
    co_await engine::NextFrame{};
    while (true) {
        CheckQueue();
        // The period is read again on each round, so a later Configure takes effect from the next
        // wait.
        co_await engine::WaitRealSeconds{g_context.CheckSeconds};
    }
}

void NetworkHelper::CheckQueue() {
    auto* queue = Queue();
    if (!queue || queue->empty() || _isSendingRequestQueueState) return;
    if (!IsInternetConnection()) return;
    // Set before the request starts and cleared in CompleteQueued; without it the next check would
    // send the same head again.
    _isSendingRequestQueueState = true;
    std::shared_ptr<Item> head = queue->front();
    if (!head) {
        // A null entry of a damaged record carries nothing to send.
        queue->pop_front();
        Trelix6::UserData::Instance().DirtyLocalOnlyData();
        _isSendingRequestQueueState = false;
        return;
    }
    // The address is joined without adding separators: host, then "/api3/", then for example
    // "LevelSet_6/index/format/json". The lambda holds the item, so it outlives a queue that is
    // replaced during the exchange.
    startRoutine(RequestInternal(APIURI + kApiPath + head->URL.value_or(""), head->Method.value_or("POST"),
                                 head->BodyJsonString.value_or(""),
                                 [this, head](const std::string& text) { CompleteQueued(head, text); }));
}

// The strings are taken by value because the routine goes on over later frames, after the caller's
// arguments are gone.
engine::Routine NetworkHelper::RequestInternal(std::string address, std::string method, std::string body,
                                               std::function<void(const std::string&)> onDone) {
    struct Exchange {
        bool done = false;
        engine::HttpResponse response;
    };
    // Shared with the client's callback, so a reply that arrives after this routine has ended
    // still has somewhere to be written.
    auto exchange = std::make_shared<Exchange>();
    engine::HttpRequest request;
    // Only the exact text "GET" selects Get; anything else, "get" included, goes out as Post.
    request.method = method == "GET" ? engine::HttpMethod::Get : engine::HttpMethod::Post;
    request.url = std::move(address);
    request.body = std::move(body);
    request.headers = {{"Content-Type", kJsonContentType}};
    request.timeout = g_context.RequestTimeout;
    g_context.Http->send(std::move(request), [exchange](const engine::HttpResponse& r) {
        exchange->response = r;
        exchange->done = true;
    });
    while (!exchange->done) co_await engine::NextFrame{};
    if (exchange->response.networkError()) {
        Log::info("Something went wrong, and returned error: \n" + exchange->response.error);
        onDone(kErrorReply);
        co_return;
    }
    co_await engine::NextFrame{};
    // Whatever body arrives is the reply, whatever its status.
    onDone(exchange->response.body);
}

void NetworkHelper::CompleteQueued(const std::shared_ptr<Item>& sent, const std::string& text) {
    // Cleared first, so the failure return below also leaves the helper free for the next check.
    _isSendingRequestQueueState = false;
    // The item is still in the queue while its action runs, so requests added by the action line
    // up behind it. After a network failure the item stays, and its action is told again on the
    // next attempt.
    if (sent->OnCompleteAction) sent->OnCompleteAction(text);
    if (text == kErrorReply) return;
    // The queue may have been replaced meanwhile (a cloud load): only the item sent leaves it.
    auto* queue = Queue();
    // Compares the pointer, not the contents: an equal request in a newly loaded queue is a
    // different item and stays.
    if (queue && !queue->empty() && queue->front() == sent) {
        queue->pop_front();
        Trelix6::UserData::Instance().DirtyLocalOnlyData();
    }
}

}  // namespace Orvane
