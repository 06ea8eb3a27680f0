#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "devtools/editor/ResponseData.h"
#include "engine/Routine.h"

namespace engine {
class HttpClient;
}

namespace Trelix6 {

// One request to the stage-editor server: POST "{EditorServerURL}/tx6{rest}" with the JSON
// body indented, as UTF-8, under "Content-Type: Application/json", through the game's HTTP
// client (which its owner polls once a frame), waited for a frame at a time for at most the
// time-out. A network error, a time-out or an HTTP error status hands nothing on; a reply text
// that is no ResponseData hands on a new one with error set. A request whose routine is stopped
// is cancelled.
class EditorRequest {
public:
    static constexpr float kTimeoutSeconds = 30.0f;
    static constexpr const char* kContentType = "Application/json";

    using Completion = std::function<void(std::optional<TrelixEditor::ResponseData>)>;

    // The request as a routine; onComplete runs once, when it ends (not when it is stopped).
    static engine::Routine etorRequest(std::string rest, nlohmann::json jsonObject, Completion onComplete);

    // The server's base address (scheme, host and port); empty (the default) means none.
    static const std::string& ServerURL();
    static void SetServerURL(std::string url);
    // The client requests go through; without one every request hands nothing on.
    static const std::shared_ptr<engine::HttpClient>& HttpClient();
    static void SetHttpClient(std::shared_ptr<engine::HttpClient> client);
    // Tests shorten the time-out; the game keeps 30 s.
    static float TimeoutSeconds();
    static void SetTimeoutSeconds(float seconds);
    // Back to no server, no client and 30 s.
    static void ResetSettings();

    // The address of a request: "{ServerURL}/tx6{rest}".
    static std::string AddressOf(std::string_view rest);
    // Every byte but the unreserved letters, digits and "-._~" as %XX.
    static std::string PercentEncode(std::string_view text);
};

}  // namespace Trelix6
