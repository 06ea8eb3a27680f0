#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/Engine.h"
#include "play/controller/GameManager.h"
#include "play/controller/HeadlessGameManagerServices.h"
#include "play/controller/HeadlessGameScreens.h"
#include "play/controller/HeadlessPlayRuntime.h"
#include "play/controller/PlayBoardScene.h"
#include "play/world/PlayTables.h"

namespace Trelix6 {

// The real play code on an engine of its own, without a window: the tables and maps from
// a built assets folder, the player record in a data folder of the caller's choosing, the
// board built in code, headless screens and services, and the play controller. Asynchronous
// loads finish in the frame after they are asked for, so runs repeat frame for frame.
class HeadlessPlaySession {
public:
    using Options = HeadlessPlayRuntime::Options;

    explicit HeadlessPlaySession(const Options& options);
    ~HeadlessPlaySession();
    HeadlessPlaySession(const HeadlessPlaySession&) = delete;
    HeadlessPlaySession& operator=(const HeadlessPlaySession&) = delete;

    engine::Engine& Engine() { return runtime_.Engine(); }
    GameManager& Manager() { return *manager_.get(); }
    TXWorld& World() { return Manager().TheWorld(); }
    PlayBoardScene& Board() { return *board_; }
    HeadlessGameScreens& Screens() { return screens_; }
    HeadlessGameManagerServices& Services() { return services_; }
    PlayTables& Tables() { return tables_; }

    void Step(float dt);
    // Steps until done() holds or maxFrames have run; true when done() held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames, float dt);
    // Aims and fires as the aim slider does: degrees from straight up, positive to the right.
    void Fire(float degrees);

private:
    HeadlessPlayRuntime runtime_;
    PlayTables tables_;
    HeadlessGameScreens screens_;
    HeadlessGameManagerServices services_;
    std::unique_ptr<PlayBoardScene> board_;
    engine::WeakRef<GameManager> manager_;
};

}  // namespace Trelix6
