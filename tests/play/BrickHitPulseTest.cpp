#include "PlayFixture.h"

#include <array>

namespace playtest {

// What a hit shows on a brick: its HP text swells from 1 to 1.8 over a tenth of a second
// while the body runs from its colour before the hit toward the trigger colour, then both
// settle back (scale 1, the colour of the hit points left).
class BrickHitPulseTest : public PlayFixture {
protected:
    static constexpr engine::Color kTrigger{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr std::array<engine::Color, 5> kBands{
        engine::Color{0.1f, 0.2f, 0.3f, 1.0f}, engine::Color{0.2f, 0.4f, 0.6f, 1.0f},
        engine::Color{0.3f, 0.6f, 0.9f, 1.0f}, engine::Color{0.4f, 0.8f, 0.2f, 1.0f},
        engine::Color{0.5f, 0.1f, 0.7f, 1.0f}};

    ObjectBrick* brick = nullptr;

    // (5, 6) holds 41 of the board's highest 100 hit points: one hit takes it down a colour band.
    void SetUp() override { startWithBrickIn(13, 6); }
    // The brick of 41 hit points in column 5, `row`, on a board of `rows`.
    void startWithBrickIn(int rows, int row) {
        tables.SetBandColors(kBands);
        world.Context().Scene.TriggerColor = kTrigger;
        MapBuilder m(rows);
        m.put(5, row, "BLK001", 41).put(1, 9, "BLK001", 100);
        startNormal(m, 1);
        brick = brickAt(5, row);
        ASSERT_NE(brick, nullptr);
    }
    void hit() {
        std::int32_t code = 0;
        brick->OnBallContact(*ball(), code);
    }
    engine::Color healthColour() const { return tables.GetNormalizedColor(brick->HealthPoint(), 100); }
    float scale() const { return brick->HPText.LocalScale.x; }
    engine::Color body() const { return brick->TheRenderers[0].TheColor; }

    static engine::Color lerp(engine::Color a, engine::Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static void expectColour(engine::Color got, engine::Color want, const std::string& where) {
        EXPECT_FLOAT_EQ(got.r, want.r) << where;
        EXPECT_FLOAT_EQ(got.g, want.g) << where;
        EXPECT_FLOAT_EQ(got.b, want.b) << where;
        EXPECT_FLOAT_EQ(got.a, want.a) << where;
    }
    // Steps through a pulse that began with the body at `from`, checking every frame up to
    // and past its end; returns the number of frames it ran.
    int expectWholePulse(engine::Color from, float dt = kDt) {
        float elapsed = 0.0f;
        int frames = 0;
        while (true) {
            step(1, dt);
            elapsed += dt;
            ++frames;
            const std::string where = "frame " + std::to_string(frames);
            if (elapsed >= 0.1f) break;
            const float t = elapsed / 0.1f;
            EXPECT_FLOAT_EQ(scale(), 1.0f + 0.8f * t) << where;
            EXPECT_FLOAT_EQ(brick->HPText.LocalScale.y, 1.0f + 0.8f * t) << where;
            expectColour(body(), lerp(from, kTrigger, t), where);
        }
        EXPECT_EQ(scale(), 1.0f) << "settled";
        expectColour(body(), healthColour(), "settled");
        step(3, dt);
        EXPECT_EQ(scale(), 1.0f) << "stays settled";
        expectColour(body(), healthColour(), "stays settled");
        return frames;
    }
};

TEST_F(BrickHitPulseTest, AHitSwellsTheTextAndTintsTheBodyForATenthOfASecondThenSettles) {
    const engine::Color before = body();
    expectColour(before, kBands[2], "before the hit");
    hit();
    EXPECT_EQ(brick->HealthPoint(), 40);
    EXPECT_EQ(brick->HPText.Text, "40");
    // The hit itself shows the new colour at scale 1; the pulse moves from the next frame on.
    EXPECT_EQ(scale(), 1.0f);
    expectColour(body(), kBands[1], "the frame of the hit");
    EXPECT_EQ(expectWholePulse(before), 7);
}

TEST_F(BrickHitPulseTest, AHitDuringThePulseStartsItOver) {
    hit();
    step(3);
    ASSERT_GT(scale(), 1.2f);
    const engine::Color before = healthColour();
    hit();
    EXPECT_EQ(scale(), 1.0f);
    expectColour(body(), healthColour(), "the frame of the second hit");
    expectWholePulse(before);
    // Two hits in one frame: the second starts the pulse over from its own first step.
    hit();
    step(2);
    hit();
    const engine::Color beforeLast = healthColour();
    hit();
    EXPECT_EQ(scale(), 1.0f);
    expectWholePulse(beforeLast);
}

TEST_F(BrickHitPulseTest, APausedGameHoldsThePulse) {
    hit();
    step(2);
    const float held = scale();
    engine::Time::setTimeScale(0.0f);
    step(5);
    EXPECT_EQ(scale(), held);
    engine::Time::setTimeScale(1.0f);
    step(6);
    EXPECT_EQ(scale(), 1.0f);
    expectColour(body(), healthColour(), "settled after the pause");
}

TEST_F(BrickHitPulseTest, AHiddenBrickKeepsThePulseWhereItStoodUntilItsNextHit) {
    hit();
    step(2);
    const float held = scale();
    const engine::Color heldColour = body();
    brick->gameObject().setActive(false);
    step(3);
    brick->gameObject().setActive(true);
    step(10);
    EXPECT_EQ(scale(), held) << "a stopped pulse does not settle";
    expectColour(body(), heldColour, "a stopped pulse does not settle");
    const engine::Color before = healthColour();
    hit();
    EXPECT_EQ(scale(), 1.0f);
    expectWholePulse(before);
}

TEST_F(BrickHitPulseTest, EveryHitShowsTheHitPointsLeftAndTheirBandColour) {
    // A halving counts the text down from 41 over half a second; a hit in between shows its own
    // value at once and the count goes on toward it.
    brick->OnGameItem(0);
    ASSERT_EQ(brick->HealthPoint(), 20);
    for (int frame = 0; frame < 40; ++frame) {
        if (frame == 3) {
            hit();
            EXPECT_EQ(brick->HPText.Text, "19");
        }
        step(1);
        const int shown = std::stoi(brick->HPText.Text);
        EXPECT_EQ(brick->HPText.Text, std::to_string(shown));
        EXPECT_GE(shown, 19);
        EXPECT_LE(shown, 41);
    }
    EXPECT_EQ(brick->HPText.Text, "19");
    // 19 down to 1: across a power of ten and through every band below the top.
    for (int hp = 18; hp >= 1; --hp) {
        hit();
        ASSERT_EQ(brick->HealthPoint(), hp);
        EXPECT_EQ(brick->HPText.Text, std::to_string(hp));
        step(hp % 3 == 0 ? 9 : 1);  // some hits after the pulse has settled
        if (hp % 3 == 0) expectColour(body(), healthColour(), "settled at " + std::to_string(hp));
    }
}

// Whatever way a hit goes (a one-point step of the text, a many-point blow, a step across a
// power of ten or a band, a brick at rest or one a board effect struck in the same frame), it
// sounds once, then the destruction sounds after the last hit's own.
TEST_F(BrickHitPulseTest, EveryHitSoundsOnceAndTheLastOneBeforeTheDestruction) {
    ObjectBall& b = *ball();
    const auto hitWith = [&](int attack) {
        b.AttackPoint = attack;
        std::int32_t code = 0;
        brick->OnBallContact(b, code);
        EXPECT_EQ(code, 1) << "a plain brick reflects";
    };
    struct Case {
        const char* what;
        int attack;
        bool effectFirst;  // a board effect strikes it first, in the same frame
        int framesAfter;
    };
    // From 41 hit points: 40, 39 in the same frame, 32, 30, then 29 once settled, 10, 9.
    const Case cases[] = {
        {"one down", 1, false, 1},      {"one down from 40 in the same frame", 1, false, 0},
        {"a blow of 7", 7, false, 1},   {"after a board effect", 1, true, 12},
        {"at rest", 1, false, 1},       {"down to 10", 19, false, 1},
        {"one down from 10", 1, false, 1},
    };
    int expectedHp = brick->HealthPoint();
    for (const Case& c : cases) {
        host.sfx.clear();
        if (c.effectFirst) {
            brick->OnDamageAction(1);
            --expectedHp;
        }
        hitWith(c.attack);
        expectedHp -= c.attack;
        ASSERT_EQ(brick->HealthPoint(), expectedHp) << c.what;
        EXPECT_EQ(brick->HPText.Text, std::to_string(expectedHp)) << c.what;
        EXPECT_EQ(host.sfx, (std::vector<int>{Constant::AudEffID_BrickHit})) << c.what;
        expectColour(body(), healthColour(), c.what);
        EXPECT_EQ(scale(), 1.0f) << c.what;
        EXPECT_FALSE(brick->updatePaused()) << c.what;
        step(c.framesAfter);
        if (c.framesAfter > 10) {
            EXPECT_TRUE(brick->updatePaused()) << "settled after " << c.what;
        }
    }
    ASSERT_EQ(expectedHp, 9);
    host.sfx.clear();
    hitWith(9);
    EXPECT_EQ(host.sfx, (std::vector<int>{Constant::AudEffID_BrickHit, Constant::AudEffID_BrickDestroy}));
    EXPECT_TRUE(brick->IsDestroying());
}

TEST_F(BrickHitPulseTest, ABrickDestroyedMidPulseLeavesQuietly) {
    hit();
    step(2);
    brick->Destroy(true);
    hit();  // a ball meeting it in the frame it goes
    step(10);
    EXPECT_EQ(brickAt(5, 6), nullptr);
}

TEST_F(BrickHitPulseTest, ABrickAtRestLeavesTheUpdatePassAndAHitBringsItBack) {
    step(2);
    EXPECT_TRUE(brick->updatePaused()) << "settled in place, nothing to do";
    const engine::Color before = body();
    hit();
    EXPECT_FALSE(brick->updatePaused());
    expectWholePulse(before);
    EXPECT_TRUE(brick->updatePaused()) << "the pulse settled";
    // A new state wakes it too: the turn's drop moves it down a row.
    brick->ChangeDropdownState();
    EXPECT_FALSE(brick->updatePaused());
    ASSERT_TRUE(stepUntil([&] { return brick->TheState() == ObjectBrick::State::Ready; }, 200));
    EXPECT_EQ(brick->VertIndex(), 5);
    step(1);
    EXPECT_TRUE(brick->updatePaused());
}

// A brick entering the board at the top fades in from its appearance colour; a hit during the
// fade, being the later of the two, shows its pulse over the fade, which goes on afterwards.
class BrickFadeInPulseTest : public BrickHitPulseTest {
protected:
    void SetUp() override { startWithBrickIn(14, 13); }
};

TEST_F(BrickFadeInPulseTest, TheLaterOfFadeAndPulseSetsTheColour) {
    brick->ChangeDropdownState();
    // The fade waits 0.35 s, then runs for a third of a second.
    step(30);
    ASSERT_LT(body().a, 1.0f) << "fading in";
    const engine::Color before = healthColour();
    hit();
    float elapsed = 0.0f;
    while (true) {
        step(1);
        elapsed += kDt;
        if (elapsed >= 0.1f) break;
        expectColour(body(), lerp(before, kTrigger, elapsed / 0.1f), "pulse over the fade");
    }
    expectColour(body(), healthColour(), "the pulse settles");
    step(1);
    EXPECT_LT(body().a, 1.0f) << "the fade goes on";
    step(30);
    expectColour(body(), healthColour(), "faded in");
}

}  // namespace playtest
