/*
 * Saves and loads the player record through the platform's game service as chains of asynchronous
 * steps: sign in, open the saved game, then commit it or report it. Begin makes a shared Operation
 * and arms its deadline; the callbacks pass that Operation along. OnMain moves service answers to
 * the main thread, and End lets the first outcome through and drops later ones. Loading takes two
 * calls: LoadGame() reports what exists through OnLoadCheck, and LoadGame(game) then reads its
 * bytes.
 */
#include "services/cloud/GpgsManager.h"

#include "engine/Engine.h"
#include "engine/base/Log.h"

namespace Trelix6 {

using engine::Log;

const char* SignInStatusName(SignInStatus status) {
    switch (status) {
        case SignInStatus::Success: return "Success";
        case SignInStatus::InternalError: return "InternalError";
        case SignInStatus::Canceled: return "Canceled";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

const char* SavedGameRequestStatusName(SavedGameRequestStatus status) {
    switch (status) {
        case SavedGameRequestStatus::Success: return "Success";
        case SavedGameRequestStatus::TimeoutError: return "TimeoutError";
        case SavedGameRequestStatus::AuthenticationError: return "AuthenticationError";
        case SavedGameRequestStatus::BadInputError: return "BadInputError";
        case SavedGameRequestStatus::InternalError: return "InternalError";
    }
    return "Unknown";
}

namespace {
GpgsManagerContext g_context;
}

// One save or load: it ends once, by its last answer or by its deadline, whichever is first.
struct GpgsManager::Operation {
    std::string name;
    // A plain bool without a lock, so it belongs to the main thread; OnMain keeps answers from
    // other threads away from it.
    bool ended = false;
};

namespace {


// Runs `step` on the main thread unless the operation has ended meanwhile.
template <class Op, class F>
void OnMain(const std::shared_ptr<Op>& op, F step) {
    // With no engine running there is no main thread queue, and the answer is dropped.
    engine::Engine* engine = engine::Engine::current();
    if (!engine) return;
    engine->mainThread().post([op, step = std::move(step)]() mutable {
        // Tested when the posted step runs, not when it is posted, because the deadline may pass
        // in between.
        if (!op->ended) step();
    });
}

template <class Op, class F>
void End(const std::shared_ptr<Op>& op, F callback) {
    if (op->ended) return;
    // Set before the callback runs, so nothing the callback triggers can end the same operation
    // twice.
    op->ended = true;
    callback();
}

void CallFail() {
    if (GpgsManager::OnSaveWorkFail) GpgsManager::OnSaveWorkFail();
}

}  // namespace

void GpgsManager::Configure(GpgsManagerContext context) { g_context = std::move(context); }

void GpgsManager::ResetForTests() {
    g_context = {};
    LastSignInStatus = SignInStatus::InternalError;
    OnSaveWorkSuccess = nullptr;
    OnSaveWorkFail = nullptr;
    OnLoadCheck = nullptr;
}

// The deadline covers the whole chain, not one step: with 30 seconds, a sign-in of 20 leaves 10
// for opening and writing. The timer is not cancelled on success; it later finds the operation
// ended and does nothing. Without a running engine no deadline is armed.
std::shared_ptr<GpgsManager::Operation> GpgsManager::Begin(const char* name) {
    auto op = std::make_shared<Operation>();
    op->name = name;
    if (engine::Engine* engine = engine::Engine::current())
        engine->delayRealtimeCall(g_context.DeadlineSeconds, [op] {
            End(op, [op] {
                Log::warning("GpgsManager." + op->name + ": the game service did not answer in time");
                CallFail();
            });
        });
    return op;
}

void GpgsManager::Init() {
    IGameService* service = g_context.Service.get();
    if (!service) return;
    service->SetDebugLog(true);
    service->Activate();
    // After a successful sign-in, a repeated Init sets up logging and activation again but does
    // not authenticate again.
    if (LastSignInStatus == SignInStatus::Success) return;
    service->Authenticate([](SignInStatus status) {
        if (engine::Engine* engine = engine::Engine::current())
            engine->mainThread().post([status] { LastSignInStatus = status; });
    });
}

// Calls onComplete before returning when the user is already signed in or no service is set, and
// otherwise later on the main thread. Callers must cope with both. LastSignInStatus is left
// unchanged.
void GpgsManager::Login(std::function<void(bool)> onComplete) {
    IGameService* service = g_context.Service.get();
    if (service && service->IsAuthenticated()) {
        if (onComplete) onComplete(true);
        return;
    }
    if (!service) {
        if (onComplete) onComplete(false);
        return;
    }
    service->SignIn([done = std::move(onComplete)](bool ok) {
        if (engine::Engine* engine = engine::Engine::current())
            engine->mainThread().post([done, ok] {
                if (done) done(ok);
            });
    });
}

void GpgsManager::SaveGame() {
    auto op = Begin("SaveGame");
    Login([op](bool signedIn) {
        // Login's answer does not pass through OnMain, so a sign-in that outlasts the deadline has
        // to be stopped here.
        if (op->ended) return;
        if (!signedIn) return End(op, CallFail);
        // A true sign-in result implies a service, since Login answers false without one.
        g_context.Service->OpenWithAutomaticConflictResolution(
            kSavedGameName, [op](SavedGameRequestStatus status, SavedGame game) {
                OnMain(op, [op, status, game] {
                    // Success without a game counts as a failure, because the steps below
                    // dereference it.
                    if (status != SavedGameRequestStatus::Success || !game) {
                        Log::warning(std::string("Error opening game: ") + SavedGameRequestStatusName(status));
                        return End(op, CallFail);
                    }
                    Log::info("Saving to " + game->Filename);
                    // Packed only after the game is open, so the save holds the record as it is
                    // now, not as it was when SaveGame was called.
                    const std::vector<std::uint8_t> bytes =
                        g_context.PackedUserData ? g_context.PackedUserData() : std::vector<std::uint8_t>{};
                    // The prefix keeps the description non-empty even without NowText; LoadGame()
                    // takes an empty one to mean that nothing was saved.
                    const std::string description =
                        kDescriptionPrefix + (g_context.NowText ? g_context.NowText() : std::string());
                    g_context.Service->CommitUpdate(
                        game, description, bytes, [op, game, description](SavedGameRequestStatus s, SavedGame written) {
                            OnMain(op, [op, s, game, written, description] {
                                if (s != SavedGameRequestStatus::Success) {
                                    Log::warning(std::string("Error saving game: ") + SavedGameRequestStatusName(s));
                                    return End(op, CallFail);
                                }
                                Log::info("Game " + description + " written");
                                End(op, [game, written] {
                                    // nullopt marks a finished save; a finished load passes bytes
                                    // and a null game. Handlers tell the two apart by this.
                                    if (OnSaveWorkSuccess) OnSaveWorkSuccess(std::nullopt, written ? written : game);
                                });
                            });
                        });
                });
            });
    });
}

// Finds out whether a save exists, without reading its data. A failed open and a game never saved
// both give OnLoadCheck(nullptr), while a refused sign-in or a missed deadline goes to
// OnSaveWorkFail.
void GpgsManager::LoadGame() {
    auto op = Begin("LoadGame");
    Login([op](bool signedIn) {
        if (op->ended) return;
        if (!signedIn) return End(op, CallFail);
        g_context.Service->OpenWithAutomaticConflictResolution(
            kSavedGameName, [op](SavedGameRequestStatus status, SavedGame game) {
                OnMain(op, [op, status, game] {
                    if (status != SavedGameRequestStatus::Success || !game) {
                        End(op, [] {
                            if (OnLoadCheck) OnLoadCheck(nullptr);
                        });
                        Log::warning(std::string("Error opening game: ") + SavedGameRequestStatusName(status));
                        return;
                    }
                    Log::info("Loading from " + game->Filename);
                    Log::info(game->Description);
                    // A game never saved has no description.
                    const bool none = game->Description.empty() || game->Description == kNullDescription;
                    End(op, [none, game] {
                        if (OnLoadCheck) OnLoadCheck(none ? nullptr : game);
                    });
                });
            });
    });
}

void GpgsManager::LoadGame(const SavedGame& game) {
    auto op = Begin("LoadGame(game)");
    // This overload does not go through Login, so it has to check for a service itself. The
    // operation ends at once and its timer later has no effect.
    if (!game || !g_context.Service) {
        Log::warning("Error reading game: no saved game to read");
        return End(op, CallFail);
    }
    g_context.Service->ReadBinaryData(game, [op](SavedGameRequestStatus status, std::vector<std::uint8_t> bytes) {
        // The bytes are moved from step to step to avoid copying the record; the lambdas must be
        // mutable for that.
        OnMain(op, [op, status, bytes = std::move(bytes)]() mutable {
            if (status != SavedGameRequestStatus::Success) {
                Log::warning(std::string("Error reading game: ") + SavedGameRequestStatusName(status));
                return End(op, CallFail);
            }
            Log::info(std::string("SaveGameLoaded, success=") + SavedGameRequestStatusName(status));
            End(op, [bytes = std::move(bytes)]() mutable {
                if (OnSaveWorkSuccess) OnSaveWorkSuccess(std::move(bytes), nullptr);
            });
        });
    });
}

}  // namespace Trelix6
