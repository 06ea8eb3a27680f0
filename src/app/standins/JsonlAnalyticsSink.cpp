/*
 * Builds each record as a complete JSON line and passes it to Append, the one place that opens the
 * file.
 */
#include "app/standins/JsonlAnalyticsSink.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace Trelix6 {

JsonlAnalyticsSink::~JsonlAnalyticsSink() {
    // Destroying a thread that is still joinable ends the program, so the worker is waited for.
    if (check_.joinable()) check_.join();
}

void JsonlAnalyticsSink::Initialize(const std::string& buildVersion) {
    Append(nlohmann::json{{"build", buildVersion}}.dump());
}

void JsonlAnalyticsSink::CheckDependencies(std::function<void(const std::string& status)> done) {
    // Assigning over a joinable thread would also end the program, so a second check first waits
    // for the earlier one.
    if (check_.joinable()) check_.join();
    check_ = std::thread([done = std::move(done)] {
        if (done) done("available");
    });
}

void JsonlAnalyticsSink::LogEvent(const std::string& name, const AnalyticsParams& params) {
    nlohmann::json list = nlohmann::json::array();
    for (const AnalyticsParam& p : params) {
        // The value's type survives: text "0" becomes ["Stage", "0"], integer 0 becomes ["Stage",
        // 0].
        if (const auto* text = std::get_if<std::string>(&p.Value))
            list.push_back({p.Name, *text});
        else if (const auto* real = std::get_if<double>(&p.Value))
            list.push_back({p.Name, *real});
        else
            list.push_back({p.Name, std::get<std::int64_t>(p.Value)});
    }
    Append(nlohmann::json{{"event", name}, {"params", list}}.dump());
}

void JsonlAnalyticsSink::Append(const std::string& line) {
    // The lock keeps lines from different threads whole.
    std::lock_guard lock(mutex_);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (!out) {
        engine::Log::error("analytics: cannot write " + file_.string());
        return;
    }
    out << line << '\n';
}

}  // namespace Trelix6
