/*
 * Puts two POST routes in front of the content lookups and writes each outcome as one JSON record.
 * A handler refuses a body that is not a JSON object, passes the stage number or map name from the
 * URL to content_, and lets answer() turn the result into a grid or an error record. The
 * constructor registers the routes, so Bind can follow at once; Run needs a successful Bind before
 * it.
 */
#include "EditorServer.h"

#include <charconv>
#include <cstdio>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devtools/editor/EditorRecordJson.h"

namespace {

constexpr const char* kJson = "application/json";

int statusOf(EditorContent::Fault fault) {
    switch (fault) {
        case EditorContent::Fault::None: return 200;
        case EditorContent::Fault::NotFound: return 404;
        case EditorContent::Fault::BadName: return 400;
        case EditorContent::Fault::BadMap: return 500;
    }
    return 500;
}

void reply(httplib::Response& res, int status, const TrelixEditor::ResponseData& data) {
    res.status = status;
    res.set_content(TrelixEditor::EditorRecordJson::Write(data), kJson);
}

void replyError(httplib::Response& res, int status, const std::string& why) {
    TrelixEditor::ResponseData data;
    data.error = true;
    data.textValue = why;
    reply(res, status, data);
}

void answer(httplib::Response& res, EditorContent::Answer a) {
    // An empty Stage marks failure, and only then are Why and Message used.
    if (!a.Stage) {
        replyError(res, statusOf(a.Why), a.Message);
        return;
    }
    TrelixEditor::ResponseData data;
    data.TheEditorDataProtocol.emplace();
    data.TheEditorDataProtocol->TheStageInfoData = std::move(*a.Stage);
    reply(res, 200, data);
}

// The game sends an EditorDataProtocol; anything that is not a JSON object is refused.
bool bodyIsObject(const httplib::Request& req) {
    // The false argument turns exceptions off, so a syntax error gives a discarded value instead
    // of a throw.
    const auto doc = nlohmann::json::parse(req.body, nullptr, false);
    return !doc.is_discarded() && doc.is_object();
}

}  // namespace

EditorServer::EditorServer(EditorContent content)
    : content_(std::move(content)), http_(std::make_unique<httplib::Server>()) {
    routes();
}

EditorServer::~EditorServer() = default;

void EditorServer::routes() {
    // The handlers capture this, so the object must stay at one address while http_ lives.
    http_->Post(R"(/tx6/load/tx6/normal/(\d{1,9}))", [this](const httplib::Request& req, httplib::Response& res) {
        if (!bodyIsObject(req)) return replyError(res, 400, "the body is not a JSON object");
        // The route admits one to nine digits, so the largest number, 999999999, fits an int and
        // the conversion cannot overflow. Leading zeros are fine: 0007 becomes 7.
        int number = 0;
        const std::string digits = req.matches[1];
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
        answer(res, content_.NormalStage(number));
    });
    http_->Post(R"(/tx6/load/rescue/normal/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        if (!bodyIsObject(req)) return replyError(res, 400, "the body is not a JSON object");
        answer(res, content_.RescueLevel(req.matches[1]));
    });
    http_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::printf("trelix-editor-server: %s %s -> %d\n", req.method.c_str(), req.path.c_str(), res.status);
        std::fflush(stdout);
    });
}

int EditorServer::Bind(const std::string& host, int port) {
    if (port == 0) return http_->bind_to_any_port(host);
    return http_->bind_to_port(host, port) ? port : -1;
}

bool EditorServer::Run() { return http_->listen_after_bind(); }

void EditorServer::Stop() { http_->stop(); }
