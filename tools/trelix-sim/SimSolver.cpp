#include "SimSolver.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <memory>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "SimGame.h"
#include "SimRunner.h"
#include "play/brick/ObjectBrick.h"
#include "play/controller/HeadlessPlaySession.h"
#include "play/core/Constant.h"

namespace trelix_sim {

using Trelix6::GameModeType;
using Trelix6::ObjectBrick;
using Trelix6::TXWorld;
using Event = SimGame::Event;

namespace {

constexpr float kMaxAim = 85.0f;
// Frames a tried volley may take, and the quiet frames after it for effects that come late
// (chained bombs, thunder, extra-ball bricks falling to the launcher).
constexpr int kMaxTrialFrames = 5 * 60 * 70;
constexpr int kSettleFrames = 20;
// What an extra ball and a row of room are worth against hit points left.
constexpr double kExtraBallValue = 4.0;
constexpr double kRowValue = 1.0;
// Between shots that leave much the same, the one that scores more (bigger combos).
constexpr double kPointValue = 0.1;
constexpr double kWonCost = -1e9;
constexpr double kLostCost = 1e9;
constexpr double kStuckCost = 1e12;

// The angle as the command line would read it back.
std::string aimText(float degrees) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(degrees));
    std::string s = text;
    if (s == "-0.00") s = "0.00";
    return s;
}

float aimValue(const std::string& text) {
    float value = 0.0f;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool isObjective(const ObjectBrick& b) {
    const Trelix6::BlockData& block = b.TheBlockData();
    return block.ItemTypeInt == 0 && block.ActionTypeInt != Trelix6::Constant::BrickActionTypeSteel;
}

std::int64_t hitPointsLeft(TXWorld& world) {
    std::int64_t hp = 0;
    for (ObjectBrick* b : world.AllBricks())
        if (!b->IsDestroying() && isObjective(*b)) hp += b->HealthPoint();
    return hp;
}

// The lowest row of a brick that loses the stage when it drops onto row 0.
int lowestRow(TXWorld& world) {
    int row = std::numeric_limits<int>::max();
    for (ObjectBrick* b : world.AllBricks())
        if (!b->IsDestroying() && b->TheBlockData().ItemTypeInt == 0) row = std::min(row, b->VertIndex());
    return row;
}

bool volleyOver(TXWorld& world) {
    const TXWorld::BTBallShootingParam& p = world.BallShootingParam();
    const bool allFired = p.State == 1 || world.TheState() != TXWorld::State::BallShooting;
    return p.BallShootingCount > 0 && allFired && world.AllBallCount() == 0 &&
           p.BallReturnCount >= p.BallShootingCount;
}

}  // namespace

SimGame::Event SimSolver::replay(SimGame& game, std::string& error) {
    Event e = game.Start(error);
    if (e != Event::Ready) return e;
    for (std::size_t i = 0;; ++i) {
        e = game.Advance(error);
        while (e == Event::LastChanceOffer) {
            game.AnswerLastChance(false);
            e = game.Advance(error);
        }
        if (e != Event::Ready || i == shots_.size()) return e;
        game.Fire(aimValue(shots_[i]));
    }
}

void SimSolver::tryShot(SimGame& game, Trial& trial) {
    Trelix6::HeadlessPlaySession& session = game.Session();
    Trelix6::GameManager& gm = session.Manager();
    TXWorld& world = session.World();
    const std::int32_t scoreBefore = world.Score();
    ++trials_;

    // While an undo runs, the world holds the turn when the balls are back instead of
    // dropping the bricks, so the board can be read and then taken back.
    gm.SetIsUndoProcessing(true);
    game.Fire(trial.Degrees);
    int frames = 0;
    while (!volleyOver(world)) {
        session.Step(options_.Dt);
        if (++frames > kMaxTrialFrames) {
            // A ball that never comes home: a shot no player would keep.
            trial.Stuck = true;
            trial.Cost = kStuckCost;
            return;
        }
    }
    for (int quiet = 0; quiet < kSettleFrames; ++quiet) {
        if (world.ActionQueueCount() > 0 || world.WillRemoveBrickCount() > 0) quiet = 0;
        session.Step(options_.Dt);
        if (++frames > kMaxTrialFrames) break;
    }

    const auto& appearance = world.StageAppearanceParam();
    trial.HitPointsLeft = hitPointsLeft(world);
    trial.LowestRow = lowestRow(world);
    trial.ExtraBalls = gm.ExtraBallCount();
    trial.Points = world.Score() - scoreBefore;
    switch (world.LastGameModeType()) {
        case GameModeType::Normal:
            trial.Won = appearance.DestroyedObjectiveBlockCount >= appearance.TotalObjectiveBlockCount;
            break;
        case GameModeType::Rescue:
            trial.Won = world.RescueBeginState() && world.RescueSwitchCurCount() >= world.RescueSwitchOriginCount();
            trial.Lost = world.RescueBeginState() && !trial.Won;
            break;
        default: break;
    }
    if (!trial.Won && trial.LowestRow <= 1) trial.Lost = true;
    if (trial.Won) trial.Cost = kWonCost - trial.Points;
    else if (trial.Lost) trial.Cost = kLostCost + static_cast<double>(trial.HitPointsLeft);
    else
        trial.Cost = static_cast<double>(trial.HitPointsLeft) - kExtraBallValue * trial.ExtraBalls -
                     kRowValue * std::min(trial.LowestRow, 12) - kPointValue * trial.Points;
}

bool SimSolver::undoShot(SimGame& game, std::string& error) {
    Trelix6::HeadlessPlaySession& session = game.Session();
    Trelix6::GameManager& gm = session.Manager();
    TXWorld& world = session.World();
    // The rescue counters and the picture are not part of the turn's snapshot.
    if (world.RescueBeginState()) return false;
    gm.UndoTurn(false);
    gm.BallCounts().AddExtraBall(-gm.ExtraBallCount());
    session.Engine().setTimeScale(1.0f);
    gm.SetIsUndoProcessing(false);
    return game.Advance(error) == Event::Ready;
}

std::vector<SimSolver::Trial> SimSolver::searchTurn(std::unique_ptr<SimGame>& game, std::string& error,
                                                    bool& failed) {
    std::vector<Trial> trials;
    std::set<std::string> tried;
    bool clean = true;
    const int rescueBefore = game->Session().World().RescueSwitchCurCount();

    auto attempt = [&](float degrees) {
        degrees = std::clamp(degrees, -kMaxAim, kMaxAim);
        Trial t;
        t.Aim = aimText(degrees);
        t.Degrees = aimValue(t.Aim);
        if (!tried.insert(t.Aim).second) return;
        if (!clean) {
            // The last try changed what an undo does not restore: replay to the turn again.
            game = std::make_unique<SimGame>(options_);
            if (replay(*game, error) != Event::Ready) {
                failed = true;
                return;
            }
            clean = true;
        }
        tryShot(*game, t);
        trials.push_back(t);
        TXWorld& world = game->Session().World();
        // A rescue board holds more than the undo restores (the picture, the switch counts):
        // every try there starts from a replay; so does the try after a volley that never ended.
        clean = !t.Stuck && world.LastGameModeType() != GameModeType::Rescue &&
                world.RescueSwitchCurCount() == rescueBefore && undoShot(*game, error);
    };
    auto best = [&]() -> const Trial& {
        return *std::min_element(trials.begin(), trials.end(),
                                 [](const Trial& a, const Trial& b) { return a.Cost < b.Cost; });
    };

    const int n = std::max(options_.SolveAngles, 2);
    const float step = 2.0f * kMaxAim / static_cast<float>(n - 1);
    for (int i = 0; i < n && !failed; ++i) attempt(-kMaxAim + step * static_cast<float>(i));
    for (float fraction : {0.5f, 0.25f, 0.125f}) {
        if (failed || trials.empty()) break;
        const float centre = best().Degrees;
        attempt(centre - step * fraction);
        attempt(centre + step * fraction);
    }
    if (!clean) game.reset();
    return trials;
}

void SimSolver::noteSpread(const std::vector<Trial>& trials, const Trial& best) {
    // Near-best shots: other wins when the best wins, else those that leave at most a tenth
    // more of what the best one left standing.
    std::int32_t lo = best.Points, hi = best.Points;
    for (const Trial& t : trials) {
        if (t.Stuck) continue;
        const std::int64_t slack = std::max<std::int64_t>(2, best.HitPointsLeft / 10);
        const bool near = best.Won ? t.Won : !t.Lost && !best.Lost && t.HitPointsLeft <= best.HitPointsLeft + slack;
        if (!near) continue;
        lo = std::min(lo, t.Points);
        hi = std::max(hi, t.Points);
    }
    spreadLow_ += lo;
    spreadHigh_ += hi;
}

SimSolver::Status SimSolver::Run(std::string& error) {
    std::unique_ptr<SimGame> live;
    const int resync = std::max(options_.SolveResync, 1);
    for (int turn = 0; turn < options_.Turns; ++turn) {
        if (!live || turn % resync == 0) {
            live = std::make_unique<SimGame>(options_);
            const Event e = replay(*live, error);
            if (e == Event::BadInput || e == Event::Menu) return BadInput;
            if (e == Event::Stuck) return Stuck;
            if (e != Event::Ready) break;  // the kept shots ended the game
        }
        bool failed = false;
        std::vector<Trial> trials = searchTurn(live, error, failed);
        if (failed) return Stuck;
        if (trials.empty()) break;
        const Trial best = *std::min_element(trials.begin(), trials.end(),
                                             [](const Trial& a, const Trial& b) { return a.Cost < b.Cost; });
        shots_.push_back(best.Aim);
        noteSpread(trials, best);
        if (live && (turn + 1) % resync != 0) {
            // Played on from the board the undo left; the replay at the end is the true game.
            live->Fire(best.Degrees);
            Event e = live->Advance(error);
            while (e == Event::LastChanceOffer) {
                live->AnswerLastChance(false);
                e = live->Advance(error);
            }
            if (e != Event::Ready) break;
        } else {
            live.reset();
        }
    }

    live.reset();
    // The kept shots played as --aim plays them: this is the game the shot list stands for.
    SimOptions replayOptions = options_;
    replayOptions.Aims.clear();
    for (const std::string& s : shots_) replayOptions.Aims.push_back(aimValue(s));
    if (replayOptions.Aims.empty()) replayOptions.Aims.push_back(0.0f);
    replayOptions.Turns = static_cast<int>(shots_.size());
    replayOptions.LastChances = 0;
    SimRunner runner(replayOptions, out_);
    if (SimRunner::Status s = runner.Run(error); s != SimRunner::Ok) return static_cast<Status>(s);

    std::string aims;
    for (const std::string& s : shots_) aims += (aims.empty() ? "" : ",") + s;
    nlohmann::ordered_json line;
    line["aim"] = aims;
    line["near_best_score"] = {spreadLow_, spreadHigh_};
    line["trials"] = trials_;
    out_ << line.dump() << '\n';
    return Ok;
}

}  // namespace trelix_sim
