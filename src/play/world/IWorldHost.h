#pragma once

#include <cstdint>

#include "data/tables/BallData.h"
#include "data/undo/PackedGameTurnData.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "framework/message/IMessageService.h"
#include "play/world/PlayBallCounts.h"

namespace Trelix6 {

class ObjectBall;

// What the world, its balls and its bricks need of the play controller. The controller
// takes the world's messages through SendMessage.
class IWorldHost : public Net::Orvane::Message::IMessageService {
public:
    virtual PlayBallCounts& BallCounts() = 0;

    virtual engine::Vector2 BallReturnPoint() const = 0;
    virtual void SetBallReturnPoint(engine::Vector2 point) = 0;
    virtual engine::Vector2 BallFirePoint() const = 0;
    virtual void SetBallFirePoint(engine::Vector2 point) = 0;
    virtual engine::Vector2 BallStartPoint() const = 0;

    virtual bool IsUndoProcessing() const = 0;
    virtual bool ImpactBallState() const = 0;
    virtual const BallData& SelectedBallData() const = 0;
    virtual bool ADITM2RetryUsing() const = 0;
    virtual void SetADITM2RetryUsing(bool on) = 0;
    virtual std::int32_t StageIndex() const = 0;
    virtual PackedGameTurnData& TheGameTurnData() = 0;

    // A ball reached the launch line; the controller relays it to the world.
    virtual void OnBallReturn(ObjectBall& ball) = 0;
    // The stage has ended for good (a declined last chance).
    virtual void OnGameOver(bool isSuccess) = 0;
    virtual void DoScoreDirector(std::int32_t addScore, engine::Vector3 position) = 0;
    // Slides the world's iron-block wall in; input stays blocked until it is placed.
    virtual void DoItemIronBlockDirector(bool isLeft) = 0;
    virtual void DoCameraShake(float frequency, float period) = 0;
    // Aiming allowed again at a stage start, with the selected ball's radius.
    virtual void InitBallDragController() = 0;
    // A Normal stage starts: the player record notes the stage the player is about to play.
    virtual void RecordWillPlayStage() = 0;
    // Blocks or unblocks player input (a counter: every block needs its unblock).
    virtual void SetPreventEmpty(bool prevent) = 0;
};

}  // namespace Trelix6
