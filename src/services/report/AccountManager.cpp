/*
 * Sends level results through the NetworkHelper queue. The long LevelSet packs its arguments into
 * a report and passes it to the short one, which queues the JSON from LevelSetBody together with a
 * reply callback. When the reply text arrives, HandleLevelSetReply turns it into a call of
 * onComplete with true or false, or into no call at all.
 */
#include "services/report/AccountManager.h"

#include <memory>

#include "engine/ProcessSingleton.h"
#include "engine/base/Log.h"
#include "services/report/NetworkHelper.h"

namespace Orvane {

namespace {
engine::OwnedSingleton<AccountManager> g_instance;
}

// Built at the first call and handed to g_instance as a unique_ptr; later calls get the same
// object until ResetForTests.
AccountManager& AccountManager::Instance() {
    if (AccountManager* m = g_instance.get()) return *m;
    return g_instance.set(std::make_unique<AccountManager>());
}

void AccountManager::ResetForTests() { g_instance.reset(); }

void AccountManager::LevelSet(const std::string& bundleID, const std::string& muid, const std::string& version,
                              std::int32_t level, bool isSuccess, std::int32_t ballCount, std::int32_t turnDownCount,
                              const std::string& ballDataID, std::int32_t levelgold,
                              const std::optional<std::string>& userData, const std::string& nation,
                              std::int32_t lastChanceCount, std::int32_t destroyedBlockCount,
                              std::int32_t totalBlockCount, std::int32_t score, std::int32_t item1UseCount,
                              std::int32_t item2UseCount, std::int32_t item3UseCount, std::int32_t item4UseCount,
                              std::int32_t item5UseCount, std::function<void(bool)> onComplete) {
    // Many neighbouring parameters share the type int32_t, so the compiler does not notice two
    // swapped arguments; each has to land in the field of its own name.
    Trelix6::StageResultReport r;
    r.BundleID = bundleID;
    r.Muid = muid;
    r.Version = version;
    r.Level = level;
    r.IsSuccess = isSuccess;
    r.BallCount = ballCount;
    r.TurnDownCount = turnDownCount;
    r.BallDataID = ballDataID;
    r.LevelGold = levelgold;
    r.UserData = userData;
    r.Nation = nation;
    r.LastChanceCount = lastChanceCount;
    r.DestroyedBlockCount = destroyedBlockCount;
    r.TotalBlockCount = totalBlockCount;
    r.Score = score;
    r.Item1UseCount = item1UseCount;
    r.Item2UseCount = item2UseCount;
    r.Item3UseCount = item3UseCount;
    r.Item4UseCount = item4UseCount;
    r.Item5UseCount = item5UseCount;
    LevelSet(r, std::move(onComplete));
}

void AccountManager::LevelSet(const Trelix6::StageResultReport& report, std::function<void(bool)> onComplete) {
    engine::Log::info("AccountManager.LevelSet: level " + std::to_string(report.Level) + " queued");
    // The body becomes text here, so the report need not outlive the call. The lambda holds the
    // callback and not the manager, so a reply can still be handled once the instance is gone.
    NetworkHelper::RequestAddQueue(kLevelSetPath, kLevelSetMethod, LevelSetBody(report).dump(),
                                   [done = std::move(onComplete)](const std::string& text) {
                                       HandleLevelSetReply(text, done);
                                   });
}

// The keys are the names sent over the network, so renaming a report field must leave them alone.
// IsSuccess goes out as "Y" or "N", not as a boolean, and UserData is not part of the body.
nlohmann::json AccountManager::LevelSetBody(const Trelix6::StageResultReport& r) {
    return {
        {"bundle_id", r.BundleID},
        {"muid", r.Muid},
        {"version", r.Version},
        {"level", r.Level},
        {"sueccessyn", r.IsSuccess ? "Y" : "N"},
        {"ballcnt", r.BallCount},
        {"downcnt", r.TurnDownCount},
        {"balltype", r.BallDataID},
        {"levelgold", r.LevelGold},
        {"nation", r.Nation},
        {"lastchance", r.LastChanceCount},
        {"breakblock", r.DestroyedBlockCount},
        {"totalblock", r.TotalBlockCount},
        {"score", r.Score},
        {"item1", r.Item1UseCount},
        {"item2", r.Item2UseCount},
        {"item3", r.Item3UseCount},
        {"item4", r.Item4UseCount},
        {"item5", r.Item5UseCount},
    };
}

void AccountManager::HandleLevelSetReply(const std::string& text, const std::function<void(bool)>& onComplete) {
    if (text == NetworkHelper::kErrorReply) {
        if (onComplete) onComplete(false);
        return;
    }
    // The reply record: STATUS (a missing one reads as false) and RESDATA, which nothing reads.
    const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    // A STATUS of another type, such as 1 or a quoted "true", makes the reply unreadable. This
    // check also guards value() below, which throws when the stored type does not convert to bool.
    const bool readable = reply.is_object() && (!reply.contains("STATUS") || reply["STATUS"].is_boolean());
    if (!readable) {
        engine::Log::error("AccountManager.LevelSet: the reply is not a reply record: " + text.substr(0, 200));
        if (onComplete) onComplete(false);
        return;
    }
    // With STATUS false or missing, onComplete is not called: {"STATUS":true} gives one call with
    // true, {} gives none. Callers cannot count on hearing back after each reply.
    if (reply.value("STATUS", false) && onComplete) onComplete(true);
}

}  // namespace Orvane
