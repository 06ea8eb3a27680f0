/*
 * Plays one game with the shots given in the options and writes a JSON line per turn, then a
 * summary line. Run asks SimGame for the next event, answers it with a shot or a last-chance
 * reply, and repeats until a win, a loss or the turn limit. A game that cannot start, gets stuck
 * or drops to the menu returns early without the summary.
 */
#include "SimRunner.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "SimGame.h"
#include "play/brick/ObjectBrick.h"
#include "play/controller/HeadlessPlaySession.h"

namespace trelix_sim {

using Trelix6::GameModeType;

namespace {

std::int32_t liveBricks(Trelix6::TXWorld& world) {
    std::int32_t n = 0;
    // AllBricks can still hold bricks that are being destroyed, and these are not counted.
    for (Trelix6::ObjectBrick* b : world.AllBricks())
        if (!b->IsDestroying()) ++n;
    return n;
}

}  // namespace

float SimRunner::aimOf(int turn) const {
    // Past the end of the list the last angle repeats: with 10,20 turn 0 gets 10 and turns 1, 2
    // and later get 20. Aims must not be empty, or size() - 1 would wrap around.
    const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(turn), options_.Aims.size() - 1);
    return options_.Aims[i];
}

void SimRunner::writeTurn(SimGame& game) {
    Trelix6::HeadlessPlaySession& session = game.Session();
    nlohmann::ordered_json line;
    line["turn"] = turnsFired_;
    line["score"] = session.World().Score();
    line["balls"] = session.Manager().BallCount();
    line["bricks"] = liveBricks(session.World());
    line["frames"] = game.FramesThisTurn();
    out_ << line.dump() << '\n';
}

SimRunner::Status SimRunner::Run(std::string& error) {
    SimGame game(options_);
    using Event = SimGame::Event;
    const Event started = game.Start(error);
    if (started == Event::BadInput) return BadInput;
    if (started == Event::Stuck) return Stuck;

    // True from a shot until the next event, which writes that turn's line. The first Ready and
    // the event after a last-chance answer therefore write none.
    bool pending = false;
    int chancesTaken = 0;
    std::string result;
    while (result.empty()) {
        const Event e = game.Advance(error);
        if (e == Event::Stuck) {
            error = "turn " + std::to_string(turnsFired_) + " " + error;
            return Stuck;
        }
        if (e == Event::Menu) return BadInput;
        if (pending) writeTurn(game);
        pending = false;
        switch (e) {
            case Event::LastChanceOffer: {
                const bool take = chancesTaken < options_.LastChances;
                if (take) ++chancesTaken;
                game.AnswerLastChance(take);
                break;
            }
            case Event::Win: result = "win"; break;
            case Event::Loss: result = "loss"; break;
            default:
                // With a limit of 2, shots go out at counts 0 and 1, and the third Ready ends the
                // game as "turns".
                if (turnsFired_ >= options_.Turns) {
                    result = "turns";
                    break;
                }
                game.Fire(aimOf(turnsFired_));
                ++turnsFired_;
                pending = true;
        }
    }

    Trelix6::HeadlessPlaySession& session = game.Session();
    nlohmann::ordered_json last;
    last["result"] = result;
    last["score"] = session.World().Score();
    last["turns"] = turnsFired_;
    // A map stage without star scores would earn three stars for any win.
    const bool hasStarScores = !options_.Map || options_.Stars;
    last["stars"] = result == "win" && session.World().LastGameModeType() == GameModeType::Normal && hasStarScores
                        ? session.Screens().ClearRank
                        : 0;
    // Rounds to one decimal: 123.456 becomes 1234.56, then 1235, then 123.5.
    last["ns_per_ball_step"] = std::round(game.NanosecondsPerBallStep() * 10.0) / 10.0;
    out_ << last.dump() << '\n';
    return Ok;
}

}  // namespace trelix_sim
