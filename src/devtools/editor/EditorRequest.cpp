#include "devtools/editor/EditorRequest.h"

#include <atomic>
#include <memory>
#include <thread>

#include <httplib.h>

#include "devtools/editor/EditorRecordJson.h"
#include "engine/base/Log.h"
#include "play/core/Constant.h"

namespace Trelix6 {

namespace {

struct Settings {
    std::string url{Constant::EditorServerURL};
    float timeout = EditorRequest::kTimeoutSeconds;
};

Settings& settings() {
    static Settings s;
    return s;
}

// Stand-in transport until the engine's client is in.
struct Pending {
    std::atomic<bool> done{false};
    bool networkError = false;
    int status = 0;
    std::string body;
    std::thread worker;
    ~Pending() {
        if (worker.joinable()) worker.join();
    }
};

std::shared_ptr<Pending> post(const std::string& url, std::string body, float timeout) {
    auto p = std::make_shared<Pending>();
    p->worker = std::thread([p = p.get(), url, body = std::move(body), timeout] {
        const auto slash = url.find('/', url.find("://") + 3);
        httplib::Client client(url.substr(0, slash));
        const auto t = std::chrono::milliseconds(static_cast<long>(timeout * 1000));
        client.set_connection_timeout(std::chrono::duration_cast<std::chrono::microseconds>(t));
        client.set_read_timeout(std::chrono::duration_cast<std::chrono::microseconds>(t));
        auto res = client.Post(url.substr(slash), {{"Content-Type", EditorRequest::kContentType}}, body,
                               EditorRequest::kContentType);
        if (!res) {
            p->networkError = true;
        } else {
            p->status = res->status;
            p->body = res->body;
        }
        p->done = true;
    });
    return p;
}

}  // namespace

const std::string& EditorRequest::ServerURL() { return settings().url; }
void EditorRequest::SetServerURL(std::string url) { settings().url = std::move(url); }
float EditorRequest::TimeoutSeconds() { return settings().timeout; }
void EditorRequest::SetTimeoutSeconds(float seconds) { settings().timeout = seconds; }
void EditorRequest::ResetSettings() { settings() = Settings{}; }

std::string EditorRequest::AddressOf(std::string_view rest) { return ServerURL() + "/tx6" + std::string(rest); }

std::string EditorRequest::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

engine::Routine EditorRequest::etorRequest(std::string rest, nlohmann::json jsonObject, Completion onComplete) {
    const std::string address = AddressOf(rest);
    auto pending = post(address, jsonObject.dump(TrelixEditor::EditorRecordJson::kIndent), TimeoutSeconds());
    // Settled at the next frame boundary, so a run repeats frame for frame.
    co_await engine::NextFrame{};
    if (pending->worker.joinable()) pending->worker.join();
    if (pending->networkError) {
        engine::Log::error("etorRequest: " + address + ": no answer");
        if (onComplete) onComplete(std::nullopt);
        co_return;
    }
    if (pending->status >= 400) {
        engine::Log::error("etorRequest: " + address + ": HTTP " + std::to_string(pending->status));
        if (onComplete) onComplete(std::nullopt);
        co_return;
    }
    std::string why;
    std::optional<TrelixEditor::ResponseData> reply = TrelixEditor::EditorRecordJson::ParseResponse(pending->body, &why);
    if (!reply) {
        engine::Log::error("etorRequest: " + address + ": the reply is no ResponseData: " + why);
        reply.emplace();
        reply->error = true;
    }
    if (onComplete) onComplete(std::move(reply));
}

}  // namespace Trelix6
