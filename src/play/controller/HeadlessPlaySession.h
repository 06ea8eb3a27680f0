#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/Engine.h"
#include "play/controller/GameManager.h"
#include "play/controller/HeadlessGameManagerServices.h"
#include "play/controller/HeadlessGameScreens.h"
#include "play/controller/PlayBoardScene.h"
#include "play/world/PlayTables.h"

namespace engine {
class FileStore;
class ResourceStore;
}  // namespace engine

namespace Trelix6 {

// The real play code on an engine of its own, without a window: the tables and maps from
// a built assets folder, the player record in a data folder of the caller's choosing, the
// board built in code, headless screens and services, and the play controller. Asynchronous
// loads finish in the frame after they are asked for, so runs repeat frame for frame.
class HeadlessPlaySession {
public:
    struct Options {
        std::filesystem::path Assets;      // the built assets folder
        std::filesystem::path DataFolder;  // the player record's folders go below it
        std::uint32_t Seed = 0;            // the random source's seed
    };

    explicit HeadlessPlaySession(const Options& options);
    ~HeadlessPlaySession();
    HeadlessPlaySession(const HeadlessPlaySession&) = delete;
    HeadlessPlaySession& operator=(const HeadlessPlaySession&) = delete;

    engine::Engine& Engine() { return *engine_; }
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
    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<engine::ResourceStore> resources_;
    std::shared_ptr<engine::FileStore> files_;
    PlayTables tables_;
    HeadlessGameScreens screens_;
    HeadlessGameManagerServices services_;
    std::unique_ptr<PlayBoardScene> board_;
    engine::WeakRef<GameManager> manager_;
};

}  // namespace Trelix6
