#pragma once

#include <filesystem>
#include <vector>

#include "services/reminder/NotificationPlatform.h"

namespace Net::Orvane::Service {

// The desktop's notifications: nothing pops up; the channels and the scheduled list are
// kept in "notifications.json" of the data folder and logged at every change.
class FileNotificationPlatform : public INotificationPlatform {
public:
    static constexpr const char* kFileName = "notifications.json";

    explicit FileNotificationPlatform(std::filesystem::path file,
                                      NotificationPermission answer = NotificationPermission::Allowed);

    // What the next permission request answers (Pending keeps it waiting).
    void SetPermissionAnswer(NotificationPermission answer) { answer_ = answer; }
    const std::vector<LocalNotification>& Scheduled() const { return scheduled_; }
    const std::vector<NotificationChannel>& ChannelList() const { return channels_; }
    int PermissionRequests() const { return requests_; }

    std::vector<NotificationChannel> Channels() override { return channels_; }
    void DeleteChannel(const std::string& id) override;
    void RegisterChannel(const NotificationChannel& channel) override;
    void RequestPermission() override { ++requests_; }
    NotificationPermission PermissionStatus() override { return answer_; }
    void Send(const LocalNotification& notification) override;
    void CancelAllDisplayed() override {}
    void CancelAll() override;

private:
    void Load();
    void Store() const;

    std::filesystem::path file_;
    NotificationPermission answer_;
    int requests_ = 0;
    std::vector<NotificationChannel> channels_;
    std::vector<LocalNotification> scheduled_;
};

}  // namespace Net::Orvane::Service
