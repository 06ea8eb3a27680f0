/*
 * Brings the saved records into memory, tracks changes to them and writes them back. Instance
 * builds the object from the configured context and then runs Load, which takes the decoded player
 * record or falls back to a default one. Handlers hooked into the player record only raise a dirty
 * flag; the CheckDirty methods later serialise the whole record and clear the flag after a
 * successful write. The device-only record has its own flag and writer. Switches, day flags and
 * the language go through the preference store instead, and effects outside this class go through
 * hooks in the context.
 */
#include "data/user/UserData.h"

#include <charconv>
#include <chrono>
#include <exception>
#include <utility>

#include "data/codec/MessagePackCodec.h"
#include "data/manager/DataManager.h"
#include "data/user/PlayerRecordRepair.h"
#include "engine/base/FileStore.h"
#include "engine/base/Log.h"
#include "engine/base/PreferenceStore.h"
#include "engine/base/StorageFolders.h"
#include "engine/base/WallClock.h"
#include "engine/ProcessSingleton.h"

namespace Trelix6 {

namespace {

using engine::Log;

// The context sits beside the instance because it has to be there before the instance exists. The
// constructor receives a copy, so Configure has no effect on an instance already created.
struct Globals {
    engine::OwnedSingleton<UserData> instance;
    UserDataContext context;
};

Globals& G() {
    static Globals globals;
    return globals;
}

// A steady clock keeps the retry wait the same when the device's date or time is changed.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// An empty std::function throws when called, so a context without a clock gets the steady one.
std::function<double()> ClockOf(const UserDataContext& context) {
    return context.MonotonicSeconds ? context.MonotonicSeconds : std::function<double()>(SteadySeconds);
}

// Afterwards the queue exists and has no null entries, for a decoded record as well as for a new
// one.
void RepairLocalOnlyData(PackedLocalOnlyData& record) {
    if (!record.TheWebAPIRequestQueue) record.TheWebAPIRequestQueue = std::make_shared<PackedWebAPIRequestQueue>();
    auto& queue = record.TheWebAPIRequestQueue->TheQueue;
    if (!queue) queue.emplace();
    std::erase(*queue, nullptr);
}

}  // namespace

void UserData::Configure(UserDataContext context) { G().context = std::move(context); }

void UserData::Initialize() { Instance(); }

// The first caller pays for the whole load, including the DataLoadedEvent listeners; later calls
// just return the reference.
UserData& UserData::Instance() {
    Globals& g = G();
    if (!g.instance.has()) {
        // The singleton exists before the load, so load-event listeners can read it.
        g.instance.set(std::unique_ptr<UserData>(new UserData(g.context))).Load();
    }
    return *g.instance.get();
}

bool UserData::HasInstance() { return G().instance.has(); }

// Listeners of DataLoadedEvent stay subscribed, since that event lives outside Globals.
void UserData::ResetForTests() {
    G().instance.reset();
    G().context = {};
}

// Static and apart from the instance, so listeners can subscribe before the first load.
engine::Event<>& UserData::DataLoadedEvent() {
    static engine::Event<> event;
    return event;
}

// ClockOf reads the member because the parameter has been moved from by then. This relies on
// context_ being declared before the two writers, as members are initialised in declaration order.
UserData::UserData(UserDataContext context)
    : context_(std::move(context)),
      userDataWriter_(kRawDataPath, ClockOf(context_)),
      localOnlyDataWriter_(kLocalOnlyDataPath, ClockOf(context_)) {
    files_ = context_.Files;
    if (!files_) {
        files_ = std::make_shared<engine::FileStore>(engine::StorageFolders::desktopDefaults());
        if (auto status = files_->prepare(); !status.ok())
            Log::error("UserData: cannot prepare the save folder: " + status.message);
    }
    preferences_ = context_.Preferences;
    if (!preferences_) preferences_ = std::make_shared<engine::PreferenceStore>(*files_);
    // The time rule of CheckAdsPlay counts from this moment. With -1 as the last count, its play
    // rule first holds at GamePlayCount 1, since 1 - (-1) = 2.
    lastInterstitialTicks_ = engine::WallClock::nowTicks();
    lastInterstitialPlayCount_ = -1;
}

UserData::~UserData() = default;

void UserData::Load() {
    const auto read = files_->read(engine::FileFolder::Persistent, kRawDataPath);
    if (!read.ok()) {
        const bool missing = read.error == engine::FileError::NotFound;
        Log::error(std::string("UserData: cannot read ") + kRawDataPath + ": " + read.message +
                   "; starting a new player record");
        // Only NotFound means there is nothing to keep. After any other error the file is moved
        // aside before a flush of the new record can overwrite it.
        if (!missing) KeepUnreadableRawData();
        // When "/upd" is missing, the device-only record starts afresh too, without a look at
        // "/lod".
        CreateDefaultData(!missing);
        StartRequestSender();
        return;
    }
    // On success LoadRawDataExternal has already started the request sender, so only the failure
    // branch does it here.
    if (const LoadResult loaded = LoadRawDataExternal(read.value); !loaded) {
        Log::error(std::string("UserData: ") + kRawDataPath + " " + loaded.Error + "; starting a new player record");
        KeepUnreadableRawData();
        CreateDefaultData(true);
        StartRequestSender();
    }
}

// A rename that fails is logged and the load goes on; NotFound stays silent because there is
// nothing to keep.
void UserData::KeepUnreadableRawData() {
    const auto status = files_->rename(engine::FileFolder::Persistent, kRawDataPath, kUnreadableRawDataPath);
    if (status.ok())
        Log::error(std::string("UserData: the unreadable player record is kept as ") + kUnreadableRawDataPath);
    else if (status.error != engine::FileError::NotFound)
        Log::error(std::string("UserData: cannot keep the unreadable player record as ") + kUnreadableRawDataPath +
                   ": " + status.message);
}

// If creating the record throws, userData_ keeps its earlier value, which is null on the first
// load. The event is raised all the same, so listeners must cope with a null record.
void UserData::CreateDefaultData(bool readLocalOnlyData) {
    try {
        auto record = PlayerRecordRepair::CreateDefault(*DataManager::Instance().RawItemDataCollection(),
                                                        context_.DeviceUniqueIdentifier, RescueLevelCount());
        userData_ = record;
        HookRecord(*record);
        // A record that could not be read still leaves the queued reports of "/lod".
        if (readLocalOnlyData)
            LoadLocalOnlyData();
        else
            CreateLocalOnlyData();
        isDirtyUserData_ = true;
    } catch (const std::exception& e) {
        Log::error(std::string("UserData: cannot create a new player record: ") + e.what());
    }
    DataLoadedEvent().invoke();
}

UserData::LoadResult UserData::LoadRawDataExternal(std::span<const std::uint8_t> bytes) {
    const auto decoded = MessagePackCodec::DeserializeFramed<PackedUserData>(bytes);
    // Decoding can succeed and still yield no record, so both cases are ruled out before the
    // candidate is dereferenced.
    if (!decoded.Ok()) return {false, "cannot be read: " + decoded.Error->ToString()};
    if (!decoded.Record) return {false, "holds no player record"};
    const std::shared_ptr<PackedUserData> candidate = decoded.Record;
    // The candidate is repaired apart and only then takes the place of the record in use.
    try {
        for (const std::string& note : PlayerRecordRepair::RepairMissing(*candidate, context_.DeviceUniqueIdentifier))
            Log::warning("UserData: the player record had " + note + "; repaired with defaults");
        PlayerRecordRepair::Upgrade(*candidate);
        for (const std::string& problem : PlayerRecordRepair::Map(*candidate, RescueLevelCount()))
            Log::error("UserData: " + problem);
    } catch (const std::exception& e) {
        return {false, std::string("cannot be repaired: ") + e.what()};
    }
    // No failure is returned from here on. Hooking waits until now so that a rejected candidate
    // never gets a handler into this object, and the dirty flag gets the repaired and upgraded
    // form written back.
    userData_ = candidate;
    HookRecord(*candidate);
    LoadLocalOnlyData();
    isDirtyUserData_ = true;
    // The sender starts before the event here, but after it when Load falls back to a default
    // record.
    StartRequestSender();
    DataLoadedEvent().invoke();
    return {};
}

// Each way out leaves localOnlyData_ set with a usable queue; a missing file is treated like an
// unreadable one.
void UserData::LoadLocalOnlyData() {
    const auto read = files_->read(engine::FileFolder::Persistent, kLocalOnlyDataPath);
    if (!read.ok()) {
        Log::error(std::string("UserData: cannot read ") + kLocalOnlyDataPath + ": " + read.message +
                   "; starting an empty request queue");
        CreateLocalOnlyData();
        return;
    }
    const auto decoded = MessagePackCodec::Deserialize<PackedLocalOnlyData>(read.value);
    if (!decoded.Ok() || !decoded.Record) {
        Log::error(std::string("UserData: ") + kLocalOnlyDataPath + " " +
                   (decoded.Ok() ? std::string("holds no record") : "cannot be read: " + decoded.Error->ToString()) +
                   "; starting an empty request queue");
        CreateLocalOnlyData();
        return;
    }
    RepairLocalOnlyData(*decoded.Record);
    localOnlyData_ = decoded.Record;
    // An older version is used as read and written back.
    if (localOnlyData_->DataVersion != PackedUserData::kCurrentDataVersion) isDirtyLocalOnlyData_ = true;
}

void UserData::CreateLocalOnlyData() {
    auto record = std::make_shared<PackedLocalOnlyData>();
    RepairLocalOnlyData(*record);
    localOnlyData_ = std::move(record);
    isDirtyLocalOnlyData_ = true;
}

// A record can outlive this object and still call its handler. life_ goes away with the object, so
// the weak pointer has then expired and the captured this is not touched.
std::function<void()> UserData::ChangeHandler() {
    return [life = std::weak_ptr<char>(life_), this] {
        if (!life.expired()) PropertyChanged();
    };
}

// Covers the parts present at the time of the call. A stage record added later does not mark the
// save dirty until it is given a handler from ChangeHandler.
void UserData::HookRecord(PackedUserData& record) {
    const auto changed = ChangeHandler();
    record.PropertyChanged = changed;
    if (record.ThePackedServiceData) record.ThePackedServiceData->PropertyChanged = changed;
    if (record.ThePackedUserPersonalData) record.ThePackedUserPersonalData->PropertyChanged = changed;
    if (record.ThePackedUserStageInfo)
        for (const auto& info : *record.ThePackedUserStageInfo)
            if (info) info->PropertyChanged = changed;
}

// Null is accepted: hooking is skipped, and the flushes pass over the null record although the
// flag is set. DataLoadedEvent is not raised.
void UserData::SetThePackedUserData(std::shared_ptr<PackedUserData> record) {
    userData_ = std::move(record);
    if (userData_) HookRecord(*userData_);
    isDirtyUserData_ = true;
}

// No handler is hooked here, so a later edit in place is saved only once something such as
// DirtyLocalOnlyData sets the flag.
void UserData::SetThePackedLocalOnlyData(std::shared_ptr<PackedLocalOnlyData> record) {
    localOnlyData_ = std::move(record);
    isDirtyLocalOnlyData_ = true;
}

void UserData::StartRequestSender() {
    if (context_.Hooks.StartRequestSender) context_.Hooks.StartRequestSender();
}

// DataManager must have its rescue collection ready before this runs; only the level index may be
// absent, and that counts as 0 levels.
int UserData::RescueLevelCount() const {
    const auto& levels = DataManager::Instance().RawStageRescueDataCollection()->DataIndicesByLevelInt;
    return levels ? static_cast<int>(levels->size()) : 0;
}

// The tests come before the encoding, so a call with nothing to save, or one inside the retry
// wait, costs no serialising. After a failed write at 20.0 seconds, the first call from 21.0 on
// encodes and tries again.
void UserData::CheckDirtyUserData() {
    if (!isDirtyUserData_ || !userData_ || !userDataWriter_.CanTryNow()) return;
    const auto bytes = MessagePackCodec::Serialize(userData_);
    if (userDataWriter_.Write(*files_, bytes)) isDirtyUserData_ = false;
}

// The separate flag and writer mean that a failing "/upd" does not hold back "/lod".
void UserData::CheckDirtyLocalOnlyData() {
    if (!isDirtyLocalOnlyData_ || !localOnlyData_ || !localOnlyDataWriter_.CanTryNow()) return;
    const auto bytes = MessagePackCodec::Serialize(localOnlyData_);
    if (localOnlyDataWriter_.Write(*files_, bytes)) isDirtyLocalOnlyData_ = false;
}

void UserData::FlushAtExit() {
    // The flag comes in by reference, so a successful write clears the member itself and a second
    // flush skips that file.
    const auto flush = [this](bool& dirty, SaveFileWriter& writer, const std::vector<std::uint8_t>& bytes) {
        if (writer.Write(*files_, bytes)) {
            dirty = false;
            return;
        }
        Log::error("UserData: the last change to " + writer.FileName() + " is not saved: the write at exit failed");
    };
    if (isDirtyUserData_ && userData_) flush(isDirtyUserData_, userDataWriter_, MessagePackCodec::Serialize(userData_));
    if (isDirtyLocalOnlyData_ && localOnlyData_)
        flush(isDirtyLocalOnlyData_, localOnlyDataWriter_, MessagePackCodec::Serialize(localOnlyData_));
    if (preferences_) preferences_->save();
}

// Leaves the dirty flag alone: making this copy does not count as saving the file.
std::vector<std::uint8_t> UserData::GetThePackedUserData() const {
    return MessagePackCodec::SerializeFramed(userData_);
}

// Only a quantity of exactly 1 gives "B". With version "1.2.3" that makes "1.2.3_B", while 0, 2,
// no entry or no record makes "1.2.3_A".
std::string UserData::GetAppFullVersion() const {
    const auto item = userData_ ? UnifiedInventoryAccess::Find(*userData_, UnifiedInventoryItemType::Log,
                                                                DataManager::kABTestingIndexID)
                                : nullptr;
    const char* letter = item && item->Quantity == 1 ? "B" : "A";
    return context_.ApplicationVersion + "_" + letter;
}

// Only the number 1 reads as on. A fallback of 1 makes a switch start on, as for music, effects
// and alarm; 0 makes it start off.
bool UserData::ReadSwitch(const char* key, std::int32_t fallback) const {
    return preferences_->getInt(key, fallback) == 1;
}

void UserData::WriteSwitch(const char* key, bool on) { preferences_->setInt(key, on ? 1 : 0); }

bool UserData::IsBGM() const { return ReadSwitch(kIsBGMKey, 1); }
void UserData::SetIsBGM(bool on) {
    if (context_.Hooks.SetMusicOn) context_.Hooks.SetMusicOn(on);
    WriteSwitch(kIsBGMKey, on);
}
bool UserData::IsSFX() const { return ReadSwitch(kIsSFXKey, 1); }
void UserData::SetIsSFX(bool on) {
    if (context_.Hooks.SetEffectsOn) context_.Hooks.SetEffectsOn(on);
    WriteSwitch(kIsSFXKey, on);
}
bool UserData::IsAlarm() const { return ReadSwitch(kIsAlarmKey, 1); }
void UserData::SetIsAlarm(bool on) { WriteSwitch(kIsAlarmKey, on); }
bool UserData::IsRating() const { return ReadSwitch(kIsRatingKey, 0); }
void UserData::SetIsRating(bool on) { WriteSwitch(kIsRatingKey, on); }
bool UserData::MainMenuFreeGold() const { return ReadSwitch(kMainMenuFreeGoldKey, 0); }
void UserData::SetMainMenuFreeGold(bool taken) { WriteSwitch(kMainMenuFreeGoldKey, taken); }

// The flag lapses by itself: a stamp written today equals today's midnight and reads true, and
// tomorrow's midnight is larger, so it reads false. A stamp from a later day, left after the clock
// is set back, still reads true.
bool UserData::ReadDayFlag(const char* key) const {
    const std::string text = preferences_->getString(key, "0");
    std::int64_t stamp = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, stamp);
    // The whole text has to be a number. "12x" would otherwise leave 12 in stamp; it becomes 0 and
    // reads as not done, as do empty and overflowing texts.
    if (ec != std::errc() || at != end) stamp = 0;
    return stamp >= TodayDayStamp();
}

void UserData::WriteDayFlag(const char* key, bool done) {
    preferences_->setString(key, done ? std::to_string(TodayDayStamp()) : std::string("0"));
}

bool UserData::DidNormalLastChanceAdsToday() const { return ReadDayFlag(kNormalLastChanceAdsTodayKey); }
void UserData::SetDidNormalLastChanceAdsToday(bool done) { WriteDayFlag(kNormalLastChanceAdsTodayKey, done); }
bool UserData::DidInfinityLastChanceAdsToday() const { return ReadDayFlag(kInfinityLastChanceAdsTodayKey); }
void UserData::SetDidInfinityLastChanceAdsToday(bool done) { WriteDayFlag(kInfinityLastChanceAdsTodayKey, done); }
bool UserData::DidRescueLastChanceAdsToday() const { return ReadDayFlag(kRescueLastChanceAdsTodayKey); }
void UserData::SetDidRescueLastChanceAdsToday(bool done) { WriteDayFlag(kRescueLastChanceAdsTodayKey, done); }

// An empty result means that the language is not offered or that no hook is set; callers treat
// both alike.
std::optional<std::string> UserData::KeywordOf(SystemLanguage language) const {
    if (!context_.Hooks.KeywordOfLanguage) return std::nullopt;
    return context_.Hooks.KeywordOfLanguage(language);
}

UserData::SystemLanguage UserData::LastLanguage() {
    if (preferences_->hasKey(kLastLanguageKey)) {
        const std::string keyword = preferences_->getString(kLastLanguageKey);
        std::optional<SystemLanguage> language;
        if (context_.Hooks.LanguageOfKeyword) language = context_.Hooks.LanguageOfKeyword(keyword);
        // An unknown keyword stays stored as it is; only the returned value falls back to English.
        return language.value_or(SystemLanguage::English);
    }
    SystemLanguage device = context_.Hooks.DeviceLanguage ? context_.Hooks.DeviceLanguage() : SystemLanguage::English;
    if (!KeywordOf(device)) device = SystemLanguage::English;
    // With no key stored yet, this call skips the comparison with the current language, so the
    // first read also runs the LanguageChanged hook. If even English has no keyword, nothing is
    // stored and the next read comes through here again.
    SetLastLanguage(device);
    return device;
}

void UserData::SetLastLanguage(SystemLanguage language) {
    const auto keyword = KeywordOf(language);
    if (!keyword) {
        Log::warning("UserData: language " + std::to_string(static_cast<int>(language)) +
                     " is not one the game offers; the language stays");
        return;
    }
    // The key test has to come first. Without it, LastLanguage would find no key and call back
    // into this method, and the two would recurse without end.
    if (preferences_->hasKey(kLastLanguageKey) && language == LastLanguage()) return;
    preferences_->setString(kLastLanguageKey, *keyword);
    if (context_.Hooks.LanguageChanged) context_.Hooks.LanguageChanged();
}

void UserData::CheckAdsPlay(std::function<void()> closeAction, bool isForceAd, bool isFirstStage) {
    const auto runClose = [&closeAction] {
        if (closeAction) closeAction();
    };
    if (isFirstStage) return runClose();
    const auto& hooks = context_.Hooks;
    // Without both hooks no ad counts as ready, so even isForceAd then goes straight to
    // closeAction.
    const bool ready = hooks.IsInterstitialReady && hooks.ShowInterstitial && hooks.IsInterstitialReady();
    // If the last ad was at play 3, play 4 gives a difference of 1 and is not due by count, while
    // play 5 gives 2 and is.
    const bool due = GamePlayCount - lastInterstitialPlayCount_ > 1 ||
                     engine::WallClock::nowTicks() - lastInterstitialTicks_ > kInterstitialIntervalTicks || isForceAd;
    if (!ready || !due) return runClose();
    // The pacing values move only when the ad calls back, not when it is requested. closeAction is
    // moved into the callback, so runClose must not be used after this point. If this object is
    // gone by then, closeAction is not run.
    hooks.ShowInterstitial([life = std::weak_ptr<char>(life_), this, closeAction = std::move(closeAction)] {
        if (life.expired()) return;
        lastInterstitialPlayCount_ = GamePlayCount;
        lastInterstitialTicks_ = engine::WallClock::nowTicks();
        if (closeAction) closeAction();
    });
}

// The pointer is borrowed from the record and can dangle once a load or SetThePackedUserData
// replaces it, so fetch it anew instead of keeping it.
UserData::ItemList* UserData::GetInventoryList(UnifiedInventoryItemType type) {
    return userData_ ? UnifiedInventoryAccess::List(*userData_, type) : nullptr;
}

UserData::ItemPtr UserData::FindInventoryItem(UnifiedInventoryItemType type, std::string_view id) {
    return userData_ ? UnifiedInventoryAccess::Find(*userData_, type, id) : nullptr;
}

UserData::ItemPtr UserData::GetCurrency(UnifiedInventoryCurrencyType type) {
    return userData_ ? UnifiedInventoryAccess::Currency(*userData_, type) : nullptr;
}

// A missing entry also gives 0; use GetCurrency where the difference matters.
std::int64_t UserData::GetCurrencyQuantity(UnifiedInventoryCurrencyType type) {
    const auto item = GetCurrency(type);
    return item ? item->Quantity : 0;
}

// Null stands for no record, no list, an index outside the list or an empty slot in it.
std::shared_ptr<PackedUserStageInfo> UserData::GetUserStageInfo(std::int32_t stageIndex) const {
    if (!userData_ || !userData_->ThePackedUserStageInfo || stageIndex < 0) return nullptr;
    const auto& list = *userData_->ThePackedUserStageInfo;
    return static_cast<std::size_t>(stageIndex) < list.size() ? list[static_cast<std::size_t>(stageIndex)] : nullptr;
}

// Searches the dictionary, not the list, so a record added to the list is found only once the
// dictionary has it too.
std::shared_ptr<PackedUserStageInfo> UserData::FindUserStageInfo(std::string_view stageID) const {
    if (!userData_) return nullptr;
    const auto* found = userData_->UserStageInfoDict.find(std::string(stageID));
    return found ? *found : nullptr;
}

void UserData::UpdateUserStageInfoDict() {
    if (!userData_) return;
    for (const std::string& problem : PlayerRecordRepair::RebuildStageDict(*userData_)) Log::error("UserData: " + problem);
}

std::int64_t UserData::TodayDayStamp() { return engine::WallClock::todayMidnightTicks(); }

// The comparison is strict, so today's own stamp is not before today, in line with the >= in
// ReadDayFlag.
bool UserData::IsBeforeToday(std::int64_t dayStamp) { return dayStamp < TodayDayStamp(); }

}  // namespace Trelix6
