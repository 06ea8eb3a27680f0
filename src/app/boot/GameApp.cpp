/*
 * Wires the game together and drives it frame by frame. Start checks the options, prepares folders
 * and resources, registers the components, configures services and data and opens the first scene;
 * Run then steps frames, directly or through a script, until StepFrame returns false. Many of the
 * configured lambdas capture this object, so the singletons are reset in the destructor, while its
 * members still live. A stage option found to be bad during the run is kept in badOption_, which
 * stops the stepping and turns into exit code 2.
 */
#include "app/boot/GameApp.h"

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "app/adapters/AdServicePort.h"
#include "app/adapters/BannerFeedPort.h"
#include "app/adapters/CloudSavePort.h"
#include "app/adapters/ReminderServicePort.h"
#include "app/adapters/ReportQueuePort.h"
#include "app/boot/DataManagerFonts.h"
#include "app/boot/EditorWiring.h"
#include "app/boot/GameComponents.h"
#include "app/boot/GamePlayServices.h"
#include "app/boot/MenuWiring.h"
#include "app/boot/ShowcaseWiring.h"
#include "app/boot/PlayWiring.h"
#include "app/boot/ProcessSingletons.h"
#include "app/boot/ScriptRunner.h"
#include "app/boot/ShopWiring.h"
#include "app/boot/SettingsWiring.h"
#include "app/boot/TableLocalizationSource.h"
#include "app/flow/ApplicationManager.h"
#include "app/flow/DailyRescueRotation.h"
#include "app/flow/SceneDirectory.h"
#include "app/flow/SceneInstanceManager.h"
#include "app/flow/SceneStateManager.h"
#include "app/standins/FixedDeviceInfo.h"
#include "app/standins/JsonlAnalyticsSink.h"
#include "data/manager/DataManager.h"
#include "data/user/UserData.h"
#include "devtools/editor/EditorRequest.h"
#include "devtools/prototypes/PrototypeComponents.h"
#include "engine/Scene.h"
#include "engine/base/FixedClockSource.h"
#include "engine/base/Log.h"
#include "engine/base/PreferenceStore.h"
#include "engine/base/WallClock.h"
#include "engine/base/CalendarTime.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "services/ads/ADManager.h"
#include "services/banner/GameMasterManager.h"
#include "services/cloud/GpgsManager.h"
#include "services/desktop/DesktopAdSdk.h"
#include "services/desktop/FileGameService.h"
#include "services/desktop/FileNotificationPlatform.h"
#include "services/reminder/LocalPushManager.h"
#include "services/report/AccountManager.h"
#include "services/report/NetworkHelper.h"
#include "framework/halcyx/UIPopup.h"
#include "framework/loader/ResourceAsyncLoader.h"
#include "framework/localization/LocalizationKeywordMapper.h"
#include "framework/localization/LocalizeTMText.h"
#include "framework/localization/LocalizeTMTextMesh.h"
#include "framework/randomize/Selector.h"
#include "framework/sound/SoundManager.h"
#include "play/controller/GameManager.h"
#include "play/core/Constant.h"
#include "screens/menu/MenuComponents.h"
#include "screens/menu/showcase/ShowcaseComponents.h"
#include "screens/menu/settings/SettingsComponents.h"

namespace Trelix6 {

namespace {

using engine::Log;
using Net::Orvane::Halcyx::SoundManager;
using Lang = Net::Orvane::Localization::SystemLanguage;

// A --language value: a keyword of the game ("ko", "zhs") or a plain ISO code ("zh" is
// Simplified Chinese).
std::optional<Lang> LanguageOption(const std::string& code) {
    // An empty or unknown code gives no value. The game's keywords are tried first, so the two
    // plain codes below count only where the mapper does not know them.
    if (code.empty()) return std::nullopt;
    if (auto l = LocalizationKeywordMapper::LanguageOf(code)) return l;
    if (code == "zh") return Lang::ChineseSimplified;
    if (code == "hi") return Lang::Hindi;
    return std::nullopt;
}

// The effects the sound build placed in the assets folder ("Sounds/manifest.json"); none
// (and a logged error) when it is missing or malformed.
std::vector<Net::Orvane::Halcyx::SoundEffectEntry> SoundEffectsOf(const std::filesystem::path& assets) {
    std::vector<Net::Orvane::Halcyx::SoundEffectEntry> effects;
    std::ifstream in(assets / "Sounds" / "manifest.json", std::ios::binary);
    if (!in) {
        Log::error("trelix: no sound manifest in " + assets.string() + "; playing no effects");
        return effects;
    }
    // Exceptions are switched off, so broken JSON comes back as a discarded value, which is not an
    // object and ends in the malformed branch below.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    const auto list = doc.is_object() ? doc.find("effects") : doc.end();
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        Log::error("trelix: the sound manifest is malformed; playing no effects");
        return effects;
    }
    const std::string file = (assets / "Sounds" / "manifest.json").string();
    for (const auto& e : *list) {
        const auto id = e.is_object() ? e.find("id") : e.end();
        // The tests run from left to right, so `id` is read only once the entry is known to be an
        // object that has it. A bad entry is skipped and the rest still load.
        if (!e.is_object() || id == e.end() || !id->is_number_integer() || !e.contains("path") || !e["path"].is_string()) {
            Log::error("trelix: " + file + ": an effect entry needs an integer id and a path; skipped");
            continue;
        }
        const std::int64_t value = id->get<std::int64_t>();
        // Checked in 64 bits before the cast to int: 4294967297 cast first would turn into 1. An
        // unsigned number too large for the signed type comes out negative and is refused as well.
        if (value < 0 || value > Net::Orvane::Halcyx::SoundEffectEntry::kMaxId) {
            Log::error("trelix: " + file + ": effect id " + std::to_string(value) + " is outside 0 to " +
                       std::to_string(Net::Orvane::Halcyx::SoundEffectEntry::kMaxId) + "; skipped");
            continue;
        }
        effects.push_back({static_cast<int>(value), e["path"].get<std::string>()});
    }
    return effects;
}

}  // namespace

GameApp::GameApp(GameOptions options, std::filesystem::path executableDir)
    : options_(std::move(options)),
      executableDir_(std::move(executableDir)),
      playServices_(std::make_unique<GamePlayServices>()) {
    // The headless backend is set from the start, so the engine has one even if UseWindow is never
    // called.
    engine_.makeCurrent();
    engine_.setBackend(&headless_);
}

GameApp::~GameApp() {
    // The flush has to come before the reset. HasInstance covers a run that ended before there was
    // any user data.
    if (UserData::HasInstance()) UserData::Instance().FlushAtExit();
    ResetSingletons();
}

void GameApp::ResetSingletons() { ProcessSingletons::ResetAll(); }

bool GameApp::SetUpFolders(std::string& error) {
    const engine::StorageFolders folders = options_.DataDir.empty()
                                               ? engine::StorageFolders::desktopDefaults()
                                               : engine::StorageFolders::underDataDir(options_.DataDir);
    files_ = std::make_shared<engine::FileStore>(folders);
    if (auto status = files_->prepare(); !status.ok()) {
        error = "cannot prepare the data folder " + folders.persistent.string() + ": " + status.message;
        return false;
    }
    return true;
}

// The desktop's stand-in for the phone's unique identifier, made once per data folder.
std::string GameApp::DeviceIdentifier() {
    // A kept, non-empty file is returned as it stands, so later runs on the same data folder see
    // the same identifier; an empty file counts as missing.
    if (auto read = files_->readText(engine::FileFolder::Persistent, kDeviceIdFile); read.ok() && !read.value.empty())
        return read.value;
    std::random_device rd;
    std::ostringstream id;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        // Zero padding gives each of the four parts exactly eight hex digits, so 255 becomes
        // "000000ff" and the identifier is 32 characters long. The ninth byte of `part` is for the
        // terminator.
        std::snprintf(part, sizeof part, "%08x", rd());
        id << part;
    }
    // A failed write is only logged: this run goes on with its identifier, and the next one makes
    // another.
    if (auto status = files_->writeText(engine::FileFolder::Persistent, kDeviceIdFile, id.str()); !status.ok())
        Log::error("cannot keep the device id: " + status.message);
    return id.str();
}

void GameApp::ConfigureServices() {
    services_.Ads = std::make_shared<AdServicePort>();
    services_.Reminders = std::make_shared<ReminderServicePort>();
    services_.CloudSave = std::make_shared<CloudSavePort>();
    services_.BannerFeed = std::make_shared<BannerFeedPort>();
    services_.Reports = std::make_shared<ReportQueuePort>();
    services_.Analytics =
        std::make_shared<JsonlAnalyticsSink>(files_->folder(engine::FileFolder::Persistent) / JsonlAnalyticsSink::kFileName);
    services_.Device = std::make_shared<FixedDeviceInfo>(options_.Country, LanguageOption(options_.Language));
    services_.ApplicationIdentifier = kApplicationIdentifier;
    // Runs after Analytics is set, because the ad context copies that pointer, and before the
    // hooks are filled, because the editor wiring is handed the http_ made in there.
    ConfigureOutsideServices();
    SceneFlowHooks hooks;
    PlayWiring::FillSceneFlowHooks(hooks);
    PlayWiring::FillHudHooks(hooks);
    MenuWiring::FillSceneFlowHooks(hooks);
    ShowcaseWiring::FillSceneFlowHooks(hooks);
    // Comes after the other fillers, so that its stage and rescue starts are the ones left in
    // place.
    if (options_.UsesEditorServer()) EditorWiring::UseEditorServer(hooks, options_.EditorURL, http_);
    // `services_` is not moved, since ConfigureData still takes the Reports and Ads ports from it.
    ApplicationManager::Configure(services_, std::move(hooks));
}

void GameApp::ConfigureOutsideServices() {
    using namespace Net::Orvane::Service;
    const ServiceOptions& o = options_.Services;
    // One client serves the reports, the banners and the stage-editor server. The mode given here
    // is only the first; StepFrame sets it again before each step.
    http_ = std::make_shared<engine::HttpClient>(engine::HttpClient::Mode::Settled);
    // The hook holds its own pointer to the client, so the client lives at least as long as the
    // hook.
    engine_.addHook(engine::Engine::Phase::Routines, [http = http_] { http->poll(); });

    Orvane::NetworkHelperContext reports;
    reports.Http = http_;
    reports.ApiUri = o.ApiUrl;
    Orvane::NetworkHelper::Configure(reports);

    // An ad mode that ModeOf does not recognise becomes Auto. The object is also kept as a member,
    // because StepFrame has to tick it.
    adSdk_ = std::make_shared<DesktopAdSdk>(DesktopAdSdk::ModeOf(o.Ads).value_or(DesktopAdSdk::Mode::Auto), engine_);
    ADManagerContext ads;
    ads.Sdk = adSdk_;
    ads.ReportRevenue = [](const AdRevenueRecord& r) {
        Log::info("attribution: ad revenue " + std::to_string(r.Revenue) + " " + r.Currency + " from " + r.NetworkName +
                  " (" + r.MediationPlatform + ", " + r.AdUnitIdentifier + ")");
    };
    ads.LogImpression = [analytics = services_.Analytics](const std::string& event,
                                                          const std::vector<AdImpressionParam>& params) {
        AnalyticsParams out;
        for (const auto& p : params) {
            // Whatever is not text is read as a double. std::get throws on a mismatch, so another
            // kind of value would need a branch of its own.
            if (const auto* text = std::get_if<std::string>(&p.Value))
                out.push_back({p.Name, *text});
            else
                out.push_back({p.Name, std::get<double>(p.Value)});
        }
        analytics->LogEvent(event, out);
    };
    ads.ScreenHeight = [this] { return engine_.screen().height(); };
    ads.ScreenDpi = [this] { return engine_.screen().dpi(); };
    // Looked up on each call, since the canvas is there only while its scene is loaded; without it
    // the height of the reference size is used.
    ads.MainCanvasHeight = [this] {
        engine::GameObject* canvas = engine_.find("Canvas_Main");
        return canvas ? engine::RectTransform::of(*canvas).size().y : engine::Screen::referenceSize().y;
    };
    ADManager::Configure(std::move(ads));

    GpgsManagerContext cloud;
    // Any text other than exactly "off", the empty one included, passes true to the service.
    cloud.Service = std::make_shared<FileGameService>(files_->folder(engine::FileFolder::Persistent) / "cloud",
                                                      o.Cloud != "off");
    // Given as a lambda and not as a value, because UserData is configured only later, in
    // ConfigureData. The language and country lambdas below likewise wait until they are called.
    cloud.PackedUserData = [] { return UserData::Instance().GetThePackedUserData(); };
    cloud.NowText = [] { return engine::WallClock::now().format(); };
    GpgsManager::Configure(std::move(cloud));

    LocalPushManagerContext reminders;
    reminders.Platform = std::make_shared<FileNotificationPlatform>(
        files_->folder(engine::FileFolder::Persistent) / FileNotificationPlatform::kFileName);
    reminders.ApplicationIdentifier = kApplicationIdentifier;
    reminders.Language = [] { return UserData::Instance().LastLanguage(); };
    reminders.TextOf = [](std::string_view key, Lang language) { return TableLocalizationSource().Text(key, language); };
    LocalPushManager::Configure(std::move(reminders));

    GameMasterManagerContext banners;
    banners.Http = http_;
    banners.Files = files_;
    banners.BannerHost = o.BannerUrl;
    banners.ApplicationIdentifier = kApplicationIdentifier;
    banners.CountryCode = [] { return ApplicationManager::Instance().GetCountryCode(); };
    GameMasterManager::Configure(std::move(banners));
}

void GameApp::ConfigureData() {
    DataManagerContext data;
    data.Resources = resources_;
    data.InitFonts = [](DataManager& manager) { DataManagerFonts::InitFonts(manager); };
    DataManager::Configure(std::move(data));

    UserDataContext user;
    user.Files = files_;
    // With a window neither member is set here, and the context keeps what it started with.
    if (Headless()) {
        // Save retries and the preference write-behind count frame time, not wall time.
        user.MonotonicSeconds = [this] { return engine_.clock().realtime; };
        user.Preferences = std::make_shared<engine::PreferenceStore>(
            *files_, engine::PreferenceStore::kDefaultFileName, [this] { return engine_.clock().realtime; });
    }
    // Needs files_ from SetUpFolders, and on the first run with a data folder it also writes the
    // identifier file.
    user.DeviceUniqueIdentifier = DeviceIdentifier();
    user.ApplicationVersion = kApplicationVersion;
    UserDataHooks& hooks = user.Hooks;
    hooks.SetMusicOn = [](bool on) { SoundManager::Instance().EnableBGM(on); };
    hooks.SetEffectsOn = [](bool on) { SoundManager::Instance().EnableSFX(on); };
    // The port hooks capture shared pointers from services_ by value. They must therefore be made
    // after ConfigureServices; before it the copies would be null.
    hooks.StartRequestSender = [reports = services_.Reports] { reports->StartSender(); };
    hooks.IsInterstitialReady = [ads = services_.Ads] { return ads->IsInterstitialReady(); };
    hooks.ShowInterstitial = [ads = services_.Ads](std::function<void()> onClose) { ads->ShowInterstitial(std::move(onClose)); };
    hooks.DeviceLanguage = [] { return ApplicationManager::GetLanguageCode(); };
    hooks.LanguageOfKeyword = [](std::string_view k) { return LocalizationKeywordMapper::LanguageOf(k); };
    hooks.KeywordOfLanguage = [](Lang l) { return LocalizationKeywordMapper::KeywordOf(l); };
    // The two kinds of label are refreshed by separate calls; with one left out, its texts would
    // stay in the old language.
    hooks.LanguageChanged = [] {
        Net::Orvane::Localization::LocalizeTMText::LocalizeChanged();
        Net::Orvane::Localization::LocalizeTMTextMesh::LocalizeChanged();
    };
    UserData::Configure(std::move(user));

    SoundManager::SetTemplateMaker([this](const std::string& name) -> SoundManager* {
        // Headless runs record their sound instead of playing it.
        engine::GameObject& go = engine_.createObject(name);
        // window_ is read when the maker runs, not when it is registered. A window without an
        // audio device gets the recording one too.
        engine::AudioDevice* device = window_.audio ? window_.audio : &audio_;
        return &go.addComponent<SoundManager>(device, SoundEffectsOf(AssetsRoot()));
    });
    Net::Orvane::Localization::LocalizeLabel::SetSource(std::make_shared<TableLocalizationSource>());
}

// Goes by the backend and not by options_.Headless, so a run that wanted a window but got none
// counts as headless.
bool GameApp::Headless() const { return window_.backend == nullptr; }

void GameApp::FollowFrameTime(const std::shared_ptr<engine::FixedClockSource>& clock) {
    // Start passes the result of a cast, which is null when the clock source is not a fixed one.
    if (!clock) return;
    // The --now clock of a run without a window moves with the frames, not with the wall.
    clock->setFollowRealTime(false);
    // Each frame adds only what the engine's clock gained since the last one: from 2.0 to 2.5 the
    // game's time moves half a second. Starting `last` at the present reading keeps time already
    // on that clock from being added to the --now moment.
    engine_.addHook(engine::Engine::Phase::Input, [this, clock, last = engine_.clock().realtime]() mutable {
        const double now = engine_.clock().realtime;
        clock->advanceSeconds(now - last);
        last = now;
    });
}

void GameApp::UseWindow(Window window) {
    // Has to be called before Start, which decides from window_ whether the clock follows the
    // frames and how loads complete. A window without a backend falls back to the headless one.
    window_ = std::move(window);
    engine_.setBackend(window_.backend ? window_.backend : &headless_);
}

std::filesystem::path GameApp::AssetsRoot() const {
    // The option wins outright and is not checked here; Start reports a folder that does not
    // exist.
    if (!options_.Assets.empty()) return options_.Assets;
    // Beside the executable; in a build tree the executable sits one folder below it.
    std::filesystem::path beside = executableDir_ / "assets";
    std::error_code ec;
    // The parent folder is taken only when there is no assets folder beside the executable and the
    // parent has one. With neither, the first path is kept and goes to defaultRoot. The error_code
    // forms keep a failed look-up from throwing.
    if (!std::filesystem::is_directory(beside, ec) && std::filesystem::is_directory(executableDir_.parent_path() / "assets", ec))
        beside = executableDir_.parent_path() / "assets";
    return engine::ResourceStore::defaultRoot(beside);
}

bool GameApp::ReadScript(std::string& error) {
    std::ifstream in(options_.Script, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + options_.Script;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // `error` is handed on to the parser, so a script that was read but does not parse is reported
    // in its words. script_ is replaced only on success.
    auto commands = ScriptCommand::ParseScript(text.str(), error);
    if (!commands) return false;
    script_ = std::move(*commands);
    return true;
}

bool GameApp::Start(std::string& error) {
    // The script and the --now text are checked first, so a mistake in either is reported before a
    // data folder is prepared or a scene loaded.
    if (!options_.Script.empty() && !ReadScript(error)) return false;
    if (!options_.Now.empty() && !engine::WallClock::useFixedNow(options_.Now)) {
        error = "--now needs YYYY-MM-DDTHH:MM:SS, not \"" + options_.Now + "\"";
        return false;
    }
    // Has to follow useFixedNow, which puts the fixed source in place. With a window the fixed
    // clock is left as it is.
    if (!options_.Now.empty() && Headless()) FollowFrameTime(std::dynamic_pointer_cast<engine::FixedClockSource>(engine::WallClock::source()));
    // Seeded before components and scenes exist, so draws made while the first scene loads already
    // follow from the seed.
    if (options_.Seed) Net::Orvane::Randomize::Selector::SeedAndReset(*options_.Seed);
    if (!SetUpFolders(error)) return false;

    if (!options_.Script.empty()) engine::Log::setConsoleLevel(engine::LogLevel::Info);
    const std::filesystem::path assets = AssetsRoot();
    if (!std::filesystem::is_directory(assets)) {
        error = "no assets folder at " + assets.string();
        return false;
    }
    resources_ = std::make_shared<engine::ResourceStore>(assets);
    // Headless and scripted runs replay frame for frame: a load completes in the first frame
    // after it was asked for, however long the disk takes.
    const bool replayable = options_.Headless || !options_.Script.empty() || !window_.backend;
    resources_->setCompleteOnNextPump(replayable);
    engine_.addHook(engine::Engine::Phase::Routines, [store = resources_] { store->pump(); });

    // The loader takes registry_ while it is still empty. The registrations below must be finished
    // before the first scene is loaded at the end of Start.
    loader_ = std::make_unique<engine::SceneLoader>(engine_, registry_, engine::SceneLoader::resolverFor(*resources_));
    GameComponents::RegisterAll(registry_, *loader_);
    // Made once, because the play board, the play screens and the shop all work on these same
    // ports.
    playScreenPorts_ = PlayWiring::MakePlayScreenPorts();
    GameComponents::RegisterPlayBoard(registry_, *playServices_, playScreenPorts_);
    GameComponents::RegisterPlayScreens(registry_, playScreenPorts_);
    MenuComponents::Register(registry_, MenuWiring::MakeMenuContext([this](const std::string& name, engine::GameObject& parent) {
        return loader_->instantiate(name, &parent);
    }));
    ShopWiring::Register(registry_, [this](const std::string& name, engine::GameObject& parent) {
        return loader_->instantiate(name, &parent);
    }, playScreenPorts_);
    ShowcaseComponents::Register(registry_, ShowcaseWiring::MakeShowcaseContext(), ShowcaseWiring::MakeDailyRewardContext());
    SettingsComponents::Register(registry_, SettingsWiring::MakeSettingsContext(
                                                [this](const std::string& name, engine::GameObject& parent) {
                                                    return loader_->instantiate(name, &parent);
                                                }));
    PrototypeComponents::Register(registry_);
    SceneDirectory::SetLoader([this](const std::string& name) { return loader_->loadSceneAdditiveAsync(name); });

    // The order matters: the user data hooks copy ports that ConfigureServices makes. Both calls
    // also need files_, and the data manager needs resources_, so they come after the set-up
    // above.
    ConfigureServices();
    ConfigureData();

    if (!options_.Headless && !window_.backend) Log::info("trelix: no window; running headless");
    // A prototype scene is opened in place of the title scene, so the two never load in the same
    // start.
    if (!options_.Scene.empty()) return OpenPrototypeScene(error);
    engine::Scene* title = loader_->loadSceneAdditive(SceneDirectory::SceneName(SceneDirectory::kTitleBuildIndex));
    if (!title) {
        error = "the title scene did not load: " + loader_->lastError();
        return false;
    }
    engine_.setActiveScene(*title);
    return true;
}

void GameApp::ApplyRescueRotation() {
    UserData& user = UserData::Instance();
    const auto& record = user.ThePackedUserData();
    // Without a loaded record there is nothing to rotate, and play starts with what is there.
    if (!record || !record->ThePackedUserPersonalData) return;
    const auto counts = DailyRescueRotation::RowCounts(*DataManager::Instance().RawStageRescueDataCollection());
    DailyRescueRotation::Apply(*record->ThePackedUserPersonalData, counts, UserData::TodayDayStamp());
    // Apply changes the record directly, so the user data has to be told of the change here.
    user.PropertyChanged();
}

bool GameApp::OpenPrototypeScene(std::string& error) {
    // The name is checked before loading, so a mistyped option gets a message listing the valid
    // names and not a load error.
    if (!PrototypeComponents::IsPrototypeScene(options_.Scene)) {
        error = "--scene needs a prototype scene (BallMoveTest, FirstPlaySceneCircle, FirstPlaySceneNewBall or "
                "FirstPlaySceneStarter), not \"" + options_.Scene + "\"";
        return false;
    }
    engine::Scene* scene = loader_->loadSceneAdditive(options_.Scene);
    if (!scene) {
        error = "the scene " + options_.Scene + " did not load: " + loader_->lastError();
        return false;
    }
    engine_.setActiveScene(*scene);
    Log::info("trelix: opened the prototype scene " + options_.Scene);
    return true;
}

void GameApp::RequestCommandLinePlay() {
    // Called before each frame until the request is settled. Every return above the setting of
    // playRequested_ means "not yet" and is tried again next frame: no state manager, still on the
    // title, no play controller, or an infinity mode that has not been preloaded.
    if (!options_.Mode || playRequested_ || SceneStateManager::IsInstanceNull()) return;
    const SceneStateManager& states = SceneStateManager::Instance();
    GameManager* manager = GameManager::Instance();
    if (states.TheState == SceneState::Title || !manager) return;
    if (*options_.Mode == GameModeType::Infinity && !manager->IsInfinityPreloaded()) return;
    // Set before the checks below, so a refused stage, or one that is already running, also ends
    // the attempts.
    playRequested_ = true;
    // The option counts stages from one and the table from zero: --stage 5 is index 4.
    const std::int32_t index = options_.Stage - 1;
    // A stage from the stage-editor server takes its row of the table too.
    if (*options_.Mode == GameModeType::Normal) {
        const auto& rows = DataManager::Instance().RawStageDataCollection()->DataArray;
        // A missing array counts as no rows, so any stage asked for from 1 up is refused. With
        // 1200 rows, stage 1200 is index 1199 and passes, while 1201 is index 1200 and sets
        // badOption_, on which StepFrame ends the run.
        const std::int32_t count = rows ? static_cast<std::int32_t>(rows->size()) : 0;
        if (index >= count) {
            badOption_ = std::string(options_.EditorStage ? "--editor-stage " : "--stage ") +
                         std::to_string(options_.Stage) + " is not a stage (there are " +
                         std::to_string(count) + ")";
            return;
        }
    }
    // A first player has never entered the main menu, where the rescue ladder rotates.
    if (*options_.Mode == GameModeType::Rescue) ApplyRescueRotation();
    // Nothing is restarted when the wanted play is already on. For Normal the stage has to match
    // too, so --stage 1 needs lastStageIndex 0; in the other modes the index is not compared.
    const auto& running = states.BT_GameStateParam();
    // A first player's start is already on stage 1.
    if (states.TheState == SceneState::Game && running.gameModeType == *options_.Mode &&
        (*options_.Mode != GameModeType::Normal || running.lastStageIndex == index))
        return;
    Log::info("trelix: starting play from the command line");
    // Pop-ups the menu opened on its own (the day's reward) are put away unanswered.
    for (int n = Net::Orvane::Halcyx::UIPopup::LastPopupStack.Count(); n > 0; --n)
        if (Net::Orvane::Halcyx::UIPopup* top = Net::Orvane::Halcyx::UIPopup::LastPopupStack.Peek()) top->CloseImmediately();
    // The running world is ended before the new play is sent, so the two do not overlap.
    manager->TheWorld().TerminateWorld();
    PlayWiring::SendPlay(*options_.Mode, index, false);
}

bool GameApp::StepFrame() {
    // The limit is tested before the step: with 3 frames, three calls step and the fourth returns
    // false.
    if (options_.Frames && frames_ >= *options_.Frames) return false;
    RequestCommandLinePlay();
    // The request just above may have found a bad stage; the run then ends without stepping
    // another frame.
    if (!badOption_.empty()) return false;
    // Scripted runs keep the fixed frame time, also in a window, so they replay alike.
    float dt = options_.Dt;
    if (window_.waitForNextFrame) {
        // Called in scripted runs as well, which keeps them at the window's pace, although the
        // measured time is then thrown away.
        const double real = window_.waitForNextFrame();
        if (options_.Script.empty()) dt = static_cast<float>(real);
    }
    // Scripted and headless runs settle each request at the next frame; the window does not wait.
    const bool settled = !window_.backend || !options_.Script.empty();
    if (http_) http_->setMode(settled ? engine::HttpClient::Mode::Settled : engine::HttpClient::Mode::Async);
    // Ads get the same frame time as the engine, so a scripted run repeats their timing too.
    if (adSdk_) adSdk_->Tick(dt);
    engine_.step(dt);
    ++frames_;
    // Quitting is looked at after the step, so the frame in which the game or the window asks for
    // it is still finished and counted.
    const bool closed = window_.backend && window_.backend->quitRequested();
    return !engine_.quitRequested() && !closed;
}

int GameApp::RunScript() {
    ScriptRunner runner(engine_, options_.Dt, [this] { return StepFrame(); }, window_.screenshot);
    const ScriptRunner::Outcome outcome = runner.Run(script_);
    // The runner sees a bad option only as a step that returned false, which could pass for an
    // ordinary stop, so it is checked before the outcome.
    if (!badOption_.empty()) return BadOptionExit();
    switch (outcome) {
        case ScriptRunner::Outcome::Failed: return 1;
        case ScriptRunner::Outcome::FrameLimit:
            // This outcome can also arise when the game itself quit, so the engine is asked which
            // message fits. Both count as success.
            Log::info(engine_.quitRequested() ? "script stopped: the game quit" : "script stopped at the frame limit");
            return 0;
        case ScriptRunner::Outcome::Finished:
        case ScriptRunner::Outcome::Quit: return 0;
    }
    return 0;
}

int GameApp::Run() {
    if (!options_.Script.empty()) return RunScript();
    while (StepFrame()) {
    }
    // Stepping also ends on a bad option, so the reason has to be checked before success is
    // reported.
    return badOption_.empty() ? 0 : BadOptionExit();
}

int GameApp::BadOptionExit() const {
    std::fprintf(stderr, "trelix: %s\n%s", badOption_.c_str(), GameOptions::kUsage);
    // Sets a bad option apart from a failed script, which exits with 1.
    return 2;
}

}  // namespace Trelix6
