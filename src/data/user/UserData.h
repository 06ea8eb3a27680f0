#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/SystemLanguage.h"
#include "data/save/PackedLocalOnlyData.h"
#include "data/save/PackedUserData.h"
#include "data/user/SaveFileWriter.h"
#include "data/user/UnifiedInventoryAccess.h"
#include "data/user/UserDataContext.h"
#include "data/user/UserDataHooks.h"
#include "engine/base/Event.h"

namespace engine {
class FileStore;
class PreferenceStore;
}  // namespace engine

namespace Trelix6 {

// The player-record singleton: owns the saved player record ("/upd") and the device-only
// record ("/lod"), loads, upgrades and repairs them, keeps their dirty flags for the
// late-frame flush, packs and unpacks the cloud copy, and carries the unsaved state of the
// run: the current play's statistics, the interstitial pacing and the preference-backed
// switches.
class UserData {
public:
    using SystemLanguage = Net::Orvane::Localization::SystemLanguage;
    using ItemPtr = UnifiedInventoryAccess::ItemPtr;
    using ItemList = UnifiedInventoryAccess::ItemList;

    // The statistics of one play.
    struct PlayRecordInfo {
        std::int32_t StageGetGold = 0;
        std::int32_t Item1UseCount = 0;
        std::int32_t Item2UseCount = 0;
        std::int32_t Item3UseCount = 0;
        std::int32_t Item4UseCount = 0;
        std::int32_t Item5UseCount = 0;  // the gold-paid undo
        std::int32_t LastChanceCount = 0;
        std::int32_t LastChanceRealLogCount = 0;
        bool UseFirstChance = false;
    };

    // The outcome of reading a player record from bytes.
    struct LoadResult {
        bool Ok = true;
        std::string Error;
        explicit operator bool() const { return Ok; }
    };

    static constexpr const char* kRawDataPath = "/upd";
    static constexpr const char* kLocalOnlyDataPath = "/lod";
    static constexpr const char* kUnreadableRawDataPath = "/upd.bad";  // an unreadable "/upd" is kept here
    static constexpr std::int64_t kInterstitialIntervalTicks = 1'199'999'999;

    static constexpr const char* kIsBGMKey = "IsBGM";
    static constexpr const char* kIsSFXKey = "IsSFX";
    static constexpr const char* kIsAlarmKey = "IsAlarm";
    static constexpr const char* kIsRatingKey = "IsRating";
    static constexpr const char* kMainMenuFreeGoldKey = "MainMenuFreeGold";
    static constexpr const char* kNormalLastChanceAdsTodayKey = "NormalLastChanceAdsToday";
    static constexpr const char* kInfinityLastChanceAdsTodayKey = "InfinityLastChanceAdsToday";
    static constexpr const char* kRescueLastChanceAdsTodayKey = "RescueLastChanceAdsToday";
    static constexpr const char* kLastLanguageKey = "LASTLANGUAGE";

    // Used by the next creation; the application sets it before Initialize.
    static void Configure(UserDataContext context);
    // Creates the singleton (loading the saves) when there is none.
    static void Initialize();
    static UserData& Instance();
    static bool HasInstance();
    // Tests: drops the singleton and the configured context.
    static void ResetForTests();
    // Raised after every load of a player record and after a default record is created.
    static engine::Event<>& DataLoadedEvent();

    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;
    ~UserData();

    // Records and flags.
    const std::shared_ptr<PackedUserData>& ThePackedUserData() const { return userData_; }
    // Takes the record in use as it is (hooking its change callbacks) and marks it dirty.
    void SetThePackedUserData(std::shared_ptr<PackedUserData> record);
    const std::shared_ptr<PackedLocalOnlyData>& ThePackedLocalOnlyData() const { return localOnlyData_; }
    void SetThePackedLocalOnlyData(std::shared_ptr<PackedLocalOnlyData> record);
    bool IsDirtyUserData() const { return isDirtyUserData_; }
    bool IsDirtyLocalOnlyData() const { return isDirtyLocalOnlyData_; }
    void PropertyChanged() { isDirtyUserData_ = true; }
    void DirtyLocalOnlyData() { isDirtyLocalOnlyData_ = true; }
    // The change callback to hook into a new save record (a stage record added by play).
    std::function<void()> ChangeHandler();

    // The late-frame flush, in this order: each writes its file when dirty and clears the
    // flag once written; a failed write keeps the flag and is tried again a second later.
    void CheckDirtyUserData();
    void CheckDirtyLocalOnlyData();
    // At exit: each dirty file is written once more without waiting out the retry time; a
    // file that still cannot be written is logged as unsaved. Preferences are saved too.
    void FlushAtExit();

    // The current play.
    std::int32_t GamePlayCount = 0;
    void InitPlayRecordInfo() { lastPlayRecordInfo_ = {}; }
    PlayRecordInfo& LastPlayRecordInfo() { return lastPlayRecordInfo_; }

    // Cloud copy: the player record in the LZ4 frame, and the way back. A payload that is
    // not a readable player record, or that cannot be repaired, changes nothing and returns
    // the reason. On success the record is replaced, "/lod" is read again, the record is
    // marked dirty, the request sender is started and DataLoadedEvent is raised.
    std::vector<std::uint8_t> GetThePackedUserData() const;
    LoadResult LoadRawDataExternal(std::span<const std::uint8_t> bytes);

    // The application version and the A/B letter: "1.2.3_A".
    std::string GetAppFullVersion() const;

    // Preference-backed switches.
    bool IsBGM() const;
    void SetIsBGM(bool on);  // switches the music first
    bool IsSFX() const;
    void SetIsSFX(bool on);  // switches the effects first
    bool IsAlarm() const;
    void SetIsAlarm(bool on);
    bool IsRating() const;
    void SetIsRating(bool on);
    bool MainMenuFreeGold() const;
    void SetMainMenuFreeGold(bool taken);
    // Whether the last chance was bought with an ad today in each mode.
    bool DidNormalLastChanceAdsToday() const;
    void SetDidNormalLastChanceAdsToday(bool done);
    bool DidInfinityLastChanceAdsToday() const;
    void SetDidInfinityLastChanceAdsToday(bool done);
    bool DidRescueLastChanceAdsToday() const;
    void SetDidRescueLastChanceAdsToday(bool done);
    // The chosen language; the first read stores the device language (English when the
    // game does not offer it). A stored keyword the game does not know reads as English.
    SystemLanguage LastLanguage();
    void SetLastLanguage(SystemLanguage language);

    // Interstitial pacing: shows an interstitial when one is ready and two stages have
    // started since the last one, about two minutes have passed, or isForceAd; never on a
    // first player's first stage. closeAction runs after the ad, or at once when none shows.
    void CheckAdsPlay(std::function<void()> closeAction, bool isForceAd, bool isFirstStage);
    std::int64_t LastInterstitialTicks() const { return lastInterstitialTicks_; }
    std::int32_t LastInterstitialPlayCount() const { return lastInterstitialPlayCount_; }

    // Inventory of the record in use.
    ItemList* GetInventoryList(UnifiedInventoryItemType type);
    ItemPtr FindInventoryItem(UnifiedInventoryItemType type, std::string_view id);
    ItemPtr GetCurrency(UnifiedInventoryCurrencyType type);
    std::int64_t GetCurrencyQuantity(UnifiedInventoryCurrencyType type);

    // Stage records: entry stageIndex of the list, or the record of a StageID.
    std::shared_ptr<PackedUserStageInfo> GetUserStageInfo(std::int32_t stageIndex) const;
    std::shared_ptr<PackedUserStageInfo> FindUserStageInfo(std::string_view stageID) const;
    // Rebuilds the stage dictionary; a repeated or missing StageID is logged and the first
    // record keeps the ID.
    void UpdateUserStageInfoDict();

    // Day stamps: the ticks of today's local midnight, and whether a stamp lies before it.
    static std::int64_t TodayDayStamp();
    static bool IsBeforeToday(std::int64_t dayStamp);

    UserDataHooks& Hooks() { return context_.Hooks; }
    engine::PreferenceStore& Preferences() { return *preferences_; }
    const engine::FileStore& Files() const { return *files_; }

private:
    explicit UserData(UserDataContext context);
    void Load();
    void CreateDefaultData(bool readLocalOnlyData);
    void KeepUnreadableRawData();
    void LoadLocalOnlyData();
    void CreateLocalOnlyData();
    void HookRecord(PackedUserData& record);
    void StartRequestSender();
    int RescueLevelCount() const;
    bool ReadSwitch(const char* key, std::int32_t fallback) const;
    void WriteSwitch(const char* key, bool on);
    bool ReadDayFlag(const char* key) const;
    void WriteDayFlag(const char* key, bool done);
    std::optional<std::string> KeywordOf(SystemLanguage language) const;

    UserDataContext context_;
    std::shared_ptr<engine::FileStore> files_;
    std::shared_ptr<engine::PreferenceStore> preferences_;
    std::shared_ptr<char> life_ = std::make_shared<char>();  // callbacks handed out check it

    std::shared_ptr<PackedUserData> userData_;
    std::shared_ptr<PackedLocalOnlyData> localOnlyData_;
    bool isDirtyUserData_ = false;
    bool isDirtyLocalOnlyData_ = false;
    SaveFileWriter userDataWriter_;
    SaveFileWriter localOnlyDataWriter_;

    std::int64_t lastInterstitialTicks_ = 0;
    std::int32_t lastInterstitialPlayCount_ = -1;
    PlayRecordInfo lastPlayRecordInfo_;
};

}  // namespace Trelix6
