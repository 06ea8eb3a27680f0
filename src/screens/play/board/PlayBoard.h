#pragma once

#include <functional>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "play/board/BoardBuilder.h"
#include "play/controller/IGameManagerServices.h"
#include "play/world/IPlayServices.h"
#include "play/world/PlayTables.h"
#include "screens/play/PlayScreenPorts.h"
#include "screens/play/PlayScreens.h"
#include "screens/play/board/BoardHud.h"
#include "screens/play/board/BoardPrefabs.h"

namespace Trelix6 {

class BallDragController;
class GameManager;

// The board in play, as the main scene holds it: play's own board (BoardBuilder) with the
// visible templates and, on top, its drawing: the board art, the launcher with the ball
// count, the styled aim guide and ghost ball, the touch area that aims, and the play
// controller that runs it all, talking to the play screens. Everything is built when the
// object is created; the board is drawn through the scene's main camera.
class PlayBoard : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "PlayBoard";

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
    engine::GameObject* Environment() const { return builder_.Environment(); }
    engine::GameObject* Launcher() const { return builder_.Launcher(); }
    engine::GameObject* Bricks() const { return builder_.Bricks(); }
    engine::GameObject* Balls() const { return builder_.Balls(); }

    void onCreate() override;
    void onDestroy() override;

private:
    void buildBoardArt(engine::GameObject& root, float top);
    void buildTouchArea();
    void styleGuide();
    void buildManager();

    Config config_;
    BoardPrefabs prefabs_;
    BoardBuilder builder_{prefabs_};
    BoardHud hud_;
    std::unique_ptr<PlayScreens> screens_;
    PlayTables tables_;
    engine::WeakRef<GameManager> manager_;
};

}  // namespace Trelix6
