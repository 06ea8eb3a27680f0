/*
 * Holds the channels and the scheduled notifications in memory and mirrors both to one JSON file.
 * The constructor reads the file once; after that a change edits the vectors and then calls Store,
 * which rewrites the whole file. Callers are answered from the vectors, so after a failed write,
 * which is only logged, they still see the change.
 */
#include "services/desktop/FileNotificationPlatform.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/base/CalendarTime.h"
#include "engine/base/Log.h"

namespace Net::Orvane::Service {

FileNotificationPlatform::FileNotificationPlatform(std::filesystem::path file, NotificationPermission answer)
    : file_(std::move(file)), answer_(answer) {
    Load();
}

void FileNotificationPlatform::DeleteChannel(const std::string& id) {
    std::erase_if(channels_, [&](const NotificationChannel& c) { return c.Id == id; });
    Store();
}

void FileNotificationPlatform::RegisterChannel(const NotificationChannel& channel) {
    // Dropping the same id first keeps one channel per id; a channel registered again moves to the
    // end of the list.
    std::erase_if(channels_, [&](const NotificationChannel& c) { return c.Id == channel.Id; });
    channels_.push_back(channel);
    Store();
}

void FileNotificationPlatform::Send(const LocalNotification& n) {
    // Removing the old entry makes this a replacement, and the sort keeps the list in id order
    // whatever the order of calls: 1 and 3 with a new 2 give 1, 2, 3.
    std::erase_if(scheduled_, [&](const LocalNotification& s) { return s.Id == n.Id; });
    scheduled_.push_back(n);
    std::sort(scheduled_.begin(), scheduled_.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
    engine::Log::info("notifications: #" + std::to_string(n.Id) + " at " +
                      engine::CalendarTime::fromTicks(n.FireTimeTicks).format() + ": " + n.Title + " / " + n.Text);
    Store();
}

void FileNotificationPlatform::CancelAll() {
    if (!scheduled_.empty()) engine::Log::info("notifications: all cancelled");
    scheduled_.clear();
    Store();
}

void FileNotificationPlatform::Load() {
    std::ifstream in(file_, std::ios::binary);
    // A missing file means starting empty and is not logged, unlike a file that does not parse to
    // an object.
    if (!in) return;
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::error("notifications: " + file_.string() + " is not readable; starting empty");
        return;
    }
    // A key left out takes the default given here, such as importance 3; entries that are not
    // objects are passed over.
    for (const auto& c : doc.value("channels", nlohmann::json::array()))
        if (c.is_object())
            channels_.push_back({c.value("id", ""), c.value("name", ""), c.value("description", ""),
                                 c.value("importance", 3)});
    for (const auto& s : doc.value("scheduled", nlohmann::json::array()))
        if (s.is_object())
            scheduled_.push_back({s.value("id", 0), s.value("title", ""), s.value("text", ""), s.value("icon", ""),
                                  s.value("fireTicks", std::int64_t{0}), s.value("channel", "")});
}

void FileNotificationPlatform::Store() const {
    nlohmann::json doc{{"channels", nlohmann::json::array()}, {"scheduled", nlohmann::json::array()}};
    for (const auto& c : channels_)
        doc["channels"].push_back(
            {{"id", c.Id}, {"name", c.Name}, {"description", c.Description}, {"importance", c.Importance}});
    // fireTime repeats fireTicks as readable text. Load takes only fireTicks back, so editing
    // fireTime in the file changes nothing.
    for (const auto& s : scheduled_)
        doc["scheduled"].push_back({{"id", s.Id},
                                    {"title", s.Title},
                                    {"text", s.Text},
                                    {"icon", s.SmallIcon},
                                    {"channel", s.ChannelId},
                                    {"fireTicks", s.FireTimeTicks},
                                    {"fireTime", engine::CalendarTime::fromTicks(s.FireTimeTicks).format()}});
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    const std::filesystem::path temp = file_.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << '\n';
        // One test covers a failed open too, since output to a stream in a failed state does
        // nothing. Returning here leaves the previous file untouched.
        if (!out) {
            engine::Log::error("notifications: cannot write " + file_.string());
            return;
        }
    }
    std::filesystem::rename(temp, file_, ec);
    if (ec) engine::Log::error("notifications: cannot write " + file_.string() + ": " + ec.message());
}

}  // namespace Net::Orvane::Service
