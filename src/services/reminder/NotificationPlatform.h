#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Net::Orvane::Service {

enum class NotificationPermission { Pending, Allowed, Denied };

struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    int Importance = 3;
};

struct LocalNotification {
    std::int32_t Id = 0;
    std::string Title;
    std::string Text;
    std::string SmallIcon;
    std::int64_t FireTimeTicks = 0;  // local time, 100-ns ticks since 0001-01-01
    std::string ChannelId;
};

// The phone's local notifications as the reminder service uses them.
class INotificationPlatform {
public:
    virtual ~INotificationPlatform() = default;
    virtual std::vector<NotificationChannel> Channels() = 0;
    virtual void DeleteChannel(const std::string& id) = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Starts a permission request; PermissionStatus() answers it, Pending until decided.
    virtual void RequestPermission() = 0;
    virtual NotificationPermission PermissionStatus() = 0;
    // Replaces a notification of the same id.
    virtual void Send(const LocalNotification& notification) = 0;
    virtual void CancelAllDisplayed() = 0;
    virtual void CancelAll() = 0;
};

}  // namespace Net::Orvane::Service
