#pragma once

#include <functional>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "play/controller/IGameManagerServices.h"
#include "play/world/IPlayServices.h"
#include "play/world/PlayTables.h"
#include "screens/play/PlayScreenPorts.h"
#include "screens/play/PlayScreens.h"
#include "screens/play/board/BoardHud.h"
#include "screens/play/board/BoardPrefabs.h"

namespace engine {
class ObjectPool;
}

namespace Trelix6 {

class BallDragController;
class GameManager;

// The board in play, as the main scene holds it: the walls and the return line with their
// drawing, the bricks' and balls' parents and the ball pool (with visible templates), the
// launcher with the ball count, the aim guide lines and ghost ball, the touch area that
// aims, and the play controller that runs it all, talking to the play screens. Everything is built when the object is created; the
// board is drawn through the scene's main camera.
class PlayBoard : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "PlayBoard";
    static constexpr float kReturnLineY = -4.63f;  // the launcher stands just above it
    static constexpr float kBoardTopRows = 12.5f;  // the top wall, in rows above row 0

    struct Config {
        IGameManagerServices* Services = nullptr;
        IPlayServices* PlayServices = nullptr;
        // The play screens' ways out; none: the board plays without panels.
        std::shared_ptr<const PlayScreenPorts> Ports;
        // True while the scene state is play; empty counts as always.
        std::function<bool()> IsGameState;
    };

    explicit PlayBoard(Config config);
    ~PlayBoard() override;

    GameManager* Manager() const;
    BoardHud& Hud() { return hud_; }
    PlayScreens& Screens() { return *screens_; }
    BallDragController* DragController() const;
    engine::GameObject* Environment() const { return environment_.get(); }
    engine::GameObject* Launcher() const { return launcher_.get(); }
    engine::GameObject* Bricks() const { return bricks_.get(); }
    engine::GameObject* Balls() const { return balls_.get(); }

    void onCreate() override;
    void onDestroy() override;

private:
    void buildBoardArt(engine::GameObject& root, float top);
    void buildBallPool(engine::GameObject& root);
    void buildTouchArea();
    void buildGuide(engine::GameObject& root);
    void buildManager();

    Config config_;
    BoardPrefabs prefabs_;
    BoardHud hud_;
    std::unique_ptr<PlayScreens> screens_;
    PlayTables tables_;
    engine::WeakRef<engine::GameObject> environment_, bricks_, balls_, launcher_;
    engine::WeakRef<engine::ObjectPool> ballPool_;
    engine::WeakRef<BallDragController> drag_;
    engine::WeakRef<GameManager> manager_;
};

}  // namespace Trelix6
