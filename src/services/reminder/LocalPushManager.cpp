/*
 * Schedules the reminders from a component that is kept across scene loads. Configure stores the
 * platform and the text sources in g_context and has to come before SetPush, as the routine ends
 * at once without a platform. SetPush starts SchedulingRoutine, which asks for permission, waits
 * frame by frame for the answer and, when allowed, lets DoSetPush register the channel and send
 * the notifications. The context and the key order belong to the process, not to the instance.
 */
#include "services/reminder/LocalPushManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ProcessSingleton.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "framework/randomize/SelectorExt.h"

namespace Net::Orvane::Service {

namespace {

engine::SceneSingleton<LocalPushManager> g_instance;
LocalPushManagerContext g_context;

// A function, so that ResetForTests can bring back the order that shuffling g_keys has changed.
std::vector<std::string> DefaultKeys() { return {"PUSH_01", "PUSH_02", "PUSH_03"}; }
std::vector<std::string> g_keys = DefaultKeys();

}  // namespace

void LocalPushManager::Configure(LocalPushManagerContext context) { g_context = std::move(context); }

LocalPushManager& LocalPushManager::Instance() {
    if (LocalPushManager* m = g_instance.get()) return *m;
    engine::GameObject& go = engine::Engine::get().createObject(kObjectName);
    go.dontDestroyOnLoad();
    LocalPushManager& made = go.addComponent<LocalPushManager>();
    return g_instance.set(made);
}

bool LocalPushManager::HasInstance() { return g_instance.has(); }

void LocalPushManager::ResetForTests() {
    g_instance.reset();
    g_context = {};
    g_keys = DefaultKeys();
}

std::string LocalPushManager::NotificationChannelID() { return kChannelPrefix + g_context.ApplicationIdentifier; }

const std::array<NotifyInfo, 7>& LocalPushManager::kLocaleInfos() {
    static const std::array<NotifyInfo, 7> infos = {{{1, kTitleKey},
                                                     {2, kTitleKey},
                                                     {3, kTitleKey},
                                                     {4, kTitleKey},
                                                     {5, kTitleKey},
                                                     {6, kTitleKey},
                                                     {7, kTitleKey}}};
    return infos;
}

std::vector<std::string>& LocalPushManager::kDescriptionLocKeys() { return g_keys; }

void LocalPushManager::onCreate() {
    // Registers a component that was not made through Instance(), so a later Instance() call finds
    // it and makes no second one.
    if (!g_instance.has()) g_instance.set(*this);
    gameObject().dontDestroyOnLoad();
}

void LocalPushManager::SetPush() {
    // A second call while the first waits for the permission answer replaces it.
    stopRoutine(_crtSetPush);
    _crtSetPush = startRoutine(SchedulingRoutine());
}

void LocalPushManager::ClearShowing() {
    if (g_context.Platform) g_context.Platform->CancelAllDisplayed();
}

void LocalPushManager::ClearAll() {
    if (g_context.Platform) g_context.Platform->CancelAll();
}

engine::Routine LocalPushManager::SchedulingRoutine() {
    // A plain pointer held across the waits below, so g_context has to keep this platform alive
    // until the routine ends.
    INotificationPlatform* platform = g_context.Platform.get();
    if (!platform) co_return;
    platform->RequestPermission();
    while (platform->PermissionStatus() == NotificationPermission::Pending) co_await engine::NextFrame{};
    if (platform->PermissionStatus() != NotificationPermission::Allowed) co_return;
    DoSetPush();
}

std::string LocalPushManager::Text(std::string_view key) const {
    using Net::Orvane::Localization::SystemLanguage;
    // The language is read while scheduling, so notifications already sent keep their text when
    // the player changes it later.
    const SystemLanguage language = g_context.Language ? g_context.Language() : SystemLanguage::English;
    std::optional<std::string> text = g_context.TextOf ? g_context.TextOf(key, language) : std::nullopt;
    if (!text) {
        engine::Log::error("LocalPushManager: no text for \"" + std::string(key) + "\"");
        return std::string(key);
    }
    return *text;
}

void LocalPushManager::DoSetPush() {
    INotificationPlatform& platform = *g_context.Platform;
    // Channels() returns its list by value, so deleting channels does not disturb the loop.
    for (const NotificationChannel& channel : platform.Channels())
        if (!channel.Id.empty()) platform.DeleteChannel(channel.Id);
    const std::string channelId = NotificationChannelID();
    platform.RegisterChannel({channelId, kChannelName, kChannelDescription, kChannelImportance});
    Net::Orvane::Randomize::SelectorExt::ShuffleList(g_keys);
    const std::int64_t now = engine::WallClock::nowTicks();
    for (const NotifyInfo& info : kLocaleInfos()) {
        // IDs run from 1, so i is a zero-based day. ID 1 takes g_keys[0] and fires one day from
        // now; ID 5 has i = 4, takes g_keys[1], as 4 % 3 is 1, and fires after five days. An ID
        // below 1 would index outside g_keys, and so would a list of fewer than three keys.
        const int i = info.ID - 1;
        LocalNotification n;
        // The fixed ids make a new scheduling replace the earlier notifications instead of adding
        // to them.
        n.Id = info.ID;
        n.Title = Text(info.TitleKey);
        n.Text = Text(g_keys[static_cast<std::size_t>(i % 3)]);
        n.SmallIcon = kSmallIcon;
        n.FireTimeTicks = now + static_cast<std::int64_t>(i + 1) * engine::WallClock::kTicksPerDay;
        n.ChannelId = channelId;
        platform.Send(n);
    }
}

}  // namespace Net::Orvane::Service
