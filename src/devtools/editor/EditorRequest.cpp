/*
 * Sends one JSON request to the stage-editor server and waits for the answer inside a routine,
 * with address, client and time-out taken from settings shared by the whole process. The client's
 * callback fills a shared Exchange, and the routine looks at it once a frame until it is done. It
 * then sorts the outcome into a transport failure, an HTTP error, an unreadable reply or a record,
 * and calls the completion. A guard object cancels the request if the routine is destroyed while
 * still waiting.
 */
#include "devtools/editor/EditorRequest.h"

#include <chrono>
#include <cmath>
#include <memory>

#include "devtools/editor/EditorRecordJson.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "play/core/Constant.h"

namespace Trelix6 {

namespace {

struct Settings {
    std::string url{Constant::EditorServerURL};
    float timeout = EditorRequest::kTimeoutSeconds;
    std::shared_ptr<engine::HttpClient> client;
};

// Built on first use, so it does not depend on the order in which other static objects are set up.
Settings& settings() {
    static Settings s;
    return s;
}

// The answer of one exchange, kept apart from the routine that waits for it.
struct Exchange {
    bool done = false;
    engine::HttpResponse response;
};

// Cancels the exchange when the waiting routine is stopped before it ended.
struct CancelUnlessDone {
    // Weak, so the guard does not keep the client alive; if the client is already gone there is
    // nothing to cancel.
    std::weak_ptr<engine::HttpClient> client;
    engine::HttpClient::RequestId id = 0;
    std::shared_ptr<Exchange> exchange;
    ~CancelUnlessDone() {
        if (exchange->done) return;
        if (auto c = client.lock()) c->cancel(id);
    }
};

}  // namespace

const std::string& EditorRequest::ServerURL() { return settings().url; }
void EditorRequest::SetServerURL(std::string url) { settings().url = std::move(url); }
const std::shared_ptr<engine::HttpClient>& EditorRequest::HttpClient() { return settings().client; }
void EditorRequest::SetHttpClient(std::shared_ptr<engine::HttpClient> client) { settings().client = std::move(client); }
float EditorRequest::TimeoutSeconds() { return settings().timeout; }
void EditorRequest::SetTimeoutSeconds(float seconds) { settings().timeout = seconds; }
void EditorRequest::ResetSettings() { settings() = Settings{}; }

std::string EditorRequest::AddressOf(std::string_view rest) { return ServerURL() + "/tx6" + std::string(rest); }

std::string EditorRequest::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Plain char may be signed. Without the cast a UTF-8 byte such as 0xC3 would be negative,
        // and the shift below would index outside kHex.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            // High half first, then low: '/' is 0x2F and becomes "%2F".
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

// The arguments are taken by value because the routine outlives the call; references could dangle
// after the first wait.
engine::Routine EditorRequest::etorRequest(std::string rest, nlohmann::json jsonObject, Completion onComplete) {
    const std::string address = AddressOf(rest);
    // Holds its own share, so changing the client or resetting the settings during the wait
    // affects later requests only.
    const std::shared_ptr<engine::HttpClient> client = HttpClient();
    if (!client) {
        engine::Log::error("etorRequest: " + address + ": no HTTP client");
        if (onComplete) onComplete(std::nullopt);
        co_return;
    }
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.url = address;
    request.headers = {{"Content-Type", kContentType}};
    // nlohmann writes UTF-8; the bytes go out as they are.
    request.body = jsonObject.dump(TrelixEditor::EditorRecordJson::kIndent);
    // Converted from seconds to whole milliseconds: 30.0 gives 30000.
    request.timeout = std::chrono::milliseconds(static_cast<long long>(std::lround(TimeoutSeconds() * 1000.0f)));

    auto exchange = std::make_shared<Exchange>();
    // The callback owns a share of the exchange, so an answer that arrives after the routine is
    // gone still writes to live memory.
    const engine::HttpClient::RequestId id = client->send(std::move(request), [exchange](const engine::HttpResponse& r) {
        exchange->response = r;
        exchange->done = true;
    });
    // Lives until the routine ends, so a stop during the wait below runs its destructor with done
    // still false. The wait tests done first, so an answer delivered inside send costs no frame.
    const CancelUnlessDone guard{client, id, exchange};
    while (!exchange->done) co_await engine::NextFrame{};

    const engine::HttpResponse& response = exchange->response;
    if (response.networkError()) {
        engine::Log::error("etorRequest: " + address + ": " + engine::HttpFailureName(response.failure) +
                           (response.error.empty() ? "" : " (" + response.error + ")"));
        if (onComplete) onComplete(std::nullopt);
        co_return;
    }
    // Statuses below 400 all go on to the parser, redirects included.
    if (response.status >= 400) {
        engine::Log::error("etorRequest: " + address + ": HTTP " + std::to_string(response.status));
        if (onComplete) onComplete(std::nullopt);
        co_return;
    }
    std::string why;
    std::optional<TrelixEditor::ResponseData> reply = TrelixEditor::EditorRecordJson::ParseResponse(response.body, &why);
    if (!reply) {
        engine::Log::error("etorRequest: " + address + ": the reply is no ResponseData: " + why);
        // Hands on a fresh record with error set, not an empty optional, so the caller can tell an
        // unreadable answer from no answer.
        reply.emplace();
        reply->error = true;
    }
    if (onComplete) onComplete(std::move(reply));
}

}  // namespace Trelix6
