/*
 * Declares the reminder scheduler and the context it draws on. Configure hands over the context,
 * Instance gives the component, creating it when needed, and SetPush starts the scheduling, which
 * can last several frames while permission is pending.
 */
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/SystemLanguage.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "services/reminder/NotificationPlatform.h"

namespace Net::Orvane::Service {

// ID is both the notification's id and its distance in days, so the IDs have to be consecutive
// from 1.
struct NotifyInfo {
    std::int32_t ID = 0;
    std::string TitleKey;
};

// Without Platform nothing is scheduled, without Language English is used, and without TextOf the
// keys themselves become the text.
struct LocalPushManagerContext {
    std::shared_ptr<INotificationPlatform> Platform;
    std::string ApplicationIdentifier;
    // The player's language and a key's text in a language.
    std::function<Net::Orvane::Localization::SystemLanguage()> Language;
    // nullopt means the key has no text; the key is then logged and used in its place.
    std::function<std::optional<std::string>(std::string_view key, Net::Orvane::Localization::SystemLanguage)> TextOf;
};

// Seven daily reminders, one to seven days ahead, in the player's language.
class LocalPushManager : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "LocalPushManager";
    static constexpr const char* kChannelPrefix = "reminder_channel1_";
    static constexpr const char* kChannelName = "Reminder Channel";
    static constexpr const char* kChannelDescription = "Reminder notifications";
    static constexpr int kChannelImportance = 3;
    static constexpr const char* kSmallIcon = "icon_0";
    static constexpr const char* kTitleKey = "GAME_TITLE";

    static void Configure(LocalPushManagerContext context);
    static LocalPushManager& Instance();
    static bool HasInstance();
    static void ResetForTests();

    static std::string NotificationChannelID();
    static const std::array<NotifyInfo, 7>& kLocaleInfos();
    // Shuffled in place at every scheduling; the order carries over within a run.
    static std::vector<std::string>& kDescriptionLocKeys();

    void Init() {}
    void SetPush();
    void ClearShowing();
    void ClearAll();

    void onCreate() override;

private:
    engine::Routine SchedulingRoutine();
    void DoSetPush();
    std::string Text(std::string_view key) const;

    // Kept so that SetPush can stop a routine still waiting before it starts another.
    engine::RoutineHandle _crtSetPush;
};

}  // namespace Net::Orvane::Service
