/*
 * Checks the sound manager against a device that records calls instead of making noise. The
 * fixture registers a maker, so the first call to Instance() builds a manager with three effects
 * and one music clip, and later calls return the same one. Playing an effect holds its id for 0.05
 * s of real time, during which the same id is dropped; tests therefore step frames between plays.
 * The last tests drive the manager through animation events and button taps.
 */
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/sound/SoundEventController.h"
#include "framework/sound/SoundManager.h"
#include "framework/sound/UIClickSoundController.h"

using namespace Net::Orvane::Halcyx;
using engine::RecordingAudioDevice;
using Op = engine::RecordingAudioDevice::Op;

namespace {

class SoundManagerTest : public FrameworkFixture {
protected:
    RecordingAudioDevice device;
    // The ids follow the order of the list, so an effect id is also its index in the manager's
    // tables.
    const std::vector<SoundEffectEntry> effects{{0, "Sound/Hit"}, {1, "Sound/Break"}, {2, "Sound/Coin"}};

    void SetUp() override {
        FrameworkFixture::SetUp();
        // Registers the maker without running it, so a test can still reset the manager before one
        // exists. The "(Clone)" ending must be gone from the finished object's name, as the
        // creation test checks.
        SoundManager::SetTemplateMaker([this](const std::string& name) {
            // The joined string lives until the end of the statement, so c_str() stays valid for
            // the call.
            auto& go = object((name + "(Clone)").c_str());
            return &go.addComponent<SoundManager>(&device, effects, "Music/Main");
        });
    }
    SoundManager& manager() { return SoundManager::Instance(); }
    // Device sound ids started, in order.
    std::vector<int> played() const {
        std::vector<int> ids;
        for (const auto& c : device.callsOf(Op::PlaySound)) ids.push_back(c.id);
        return ids;
    }
    // Turns an effect id into the device's sound id, 0 into 1 for example. Calling it makes the
    // manager if there is none yet, and at() throws for an id outside the table.
    int soundIdOf(int effect) { return manager().ADR_AudiosResID.at(static_cast<std::size_t>(effect)); }
};

TEST_F(SoundManagerTest, CreationLoadsEveryEffectInIdOrderAndStartsTheMusic) {
    SoundManager& sm = manager();
    EXPECT_EQ(sm.gameObject().name(), "SoundManager");
    EXPECT_TRUE(sm.gameObject().keptAcrossLoads());
    EXPECT_EQ(device.loadedSounds(), (std::vector<std::string>{"Sound/Hit", "Sound/Break", "Sound/Coin"}));
    // Device ids start at 1, which leaves 0 to mark an effect that is not loaded.
    EXPECT_EQ(sm.ADR_AudiosResID, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(device.music().clip, "Music/Main");
    EXPECT_TRUE(device.music().loop);
    EXPECT_FLOAT_EQ(device.music().volume, 0.4f);
    EXPECT_TRUE(sm.FXLoopSourceInst.loop);
    EXPECT_EQ(&SoundManager::Instance(), &sm) << "made once";
}

TEST_F(SoundManagerTest, OneIdStartsOncePerHoldOtherIdsPlay) {
    SoundManager& sm = manager();
    sm.PlaySFX(0, 1.0f);
    // No frame has passed since the first play, so the id is held and this call is dropped. Id 1
    // has its own hold and gets through.
    sm.PlaySFX(0, 1.0f);
    sm.PlaySFX(1, 0.2f);
    EXPECT_EQ(played(), (std::vector<int>{soundIdOf(0), soundIdOf(1)}));
    const engine::EffectPlayback pb = device.callsOf(Op::PlaySound).back().playback;
    EXPECT_FLOAT_EQ(pb.leftVolume, 1.0f) << "the volume argument is not applied";
    EXPECT_FLOAT_EQ(pb.rightVolume, 1.0f);
    EXPECT_EQ(pb.priority, 1);
    EXPECT_FALSE(pb.loop);
    EXPECT_FLOAT_EQ(pb.rate, 1.0f);
}

TEST_F(SoundManagerTest, HoldCountsRealTimeWhateverTheTimeScale) {
    // The hold must ignore game time. At scale 2.334 a step of 0.03 s would count as 0.07 s and
    // end the 0.05 s hold too early; at scale 0 it would not end.
    for (float scale : {1.0f, 0.0f, 2.334f}) {
        SCOPED_TRACE(scale);
        SoundManager& sm = manager();
        engine.setTimeScale(scale);
        // Drops the calls of the round before, so played() counts this round alone.
        device.clearCalls();
        sm.PlaySFX(2, 1.0f);
        frames(1, 0.03f);  // the timer's first step counts nothing
        frames(1, 0.03f);  // 0.03 s
        sm.PlaySFX(2, 1.0f);
        EXPECT_EQ(played().size(), 1u) << "dropped 0.03 s after the start";
        frames(1, 0.03f);  // 0.06 s: the hold ends
        sm.PlaySFX(2, 1.0f);
        EXPECT_EQ(played().size(), 2u);
        // The first step counts nothing and the other three make 0.09 s, more than the hold needs.
        frames(4, 0.03f);  // let the second hold end before the next round
    }
}

TEST_F(SoundManagerTest, MutedEffectsPlayNothingButStillHoldTheId) {
    SoundManager& sm = manager();
    sm.EnableSFX(false);
    sm.PlaySFX(0, 1.0f);
    EXPECT_TRUE(played().empty());
    sm.EnableSFX(true);
    sm.PlaySFX(0, 1.0f);
    EXPECT_TRUE(played().empty()) << "still held";
    // Again the first step counts nothing; the other three make 0.06 s and release the id.
    frames(4, 0.02f);
    sm.PlaySFX(0, 1.0f);
    EXPECT_EQ(played().size(), 1u);
}

TEST_F(SoundManagerTest, SwitchesMuteSourcesAndPauseStreams) {
    SoundManager& sm = manager();
    sm.EnableSFX(false);
    EXPECT_TRUE(device.streamsPaused());
    EXPECT_TRUE(sm.FXSourceInst.mute);
    EXPECT_TRUE(sm.FXLoopSourceInst.mute);
    EXPECT_FALSE(sm.EnableSFX());
    // Forgets the pause caused by the switch, so the checks below see just what the app pause
    // adds.
    device.clearCalls();
    engine.setAppPaused(true);
    engine.setAppPaused(false);
    EXPECT_TRUE(device.callsOf(Op::PauseAll).empty()) << "app pause while muted changes nothing";
    EXPECT_TRUE(device.callsOf(Op::ResumeAll).empty());
    sm.EnableSFX(true);
    EXPECT_FALSE(device.streamsPaused());
    EXPECT_FALSE(sm.FXLoopSourceInst.mute);
    EXPECT_TRUE(sm.EnableSFX());
    // With effects on again, the same app pause does reach the device.
    engine.setAppPaused(true);
    EXPECT_TRUE(device.streamsPaused());
    engine.setAppPaused(false);
    EXPECT_FALSE(device.streamsPaused());
    // The music switch mutes the music, where the effects switch also pauses the streams.
    sm.EnableBGM(false);
    EXPECT_TRUE(device.music().muted);
    sm.EnableBGM(true);
    EXPECT_FALSE(device.music().muted);
}

TEST_F(SoundManagerTest, UnknownIdLogsPlaysNothingAndIsHeld) {
    SoundManager& sm = manager();
    engine::LogCapture log;
    // 3 and -1 lie just outside the valid ids 0 to 2, one on either side.
    sm.PlaySFX(3, 1.0f);
    sm.PlaySFX(-1, 1.0f);
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(log.errors().size(), 2u);
    log.clear();
    // No frame has run, so the hold stops the call before the id is looked up and no second error
    // appears.
    sm.PlaySFX(3, 1.0f);
    EXPECT_TRUE(log.entries().empty()) << "held for 0.05 s like any id";
    EXPECT_TRUE(sm.holdingAudioID.contains(3));
    frames(4, 0.02f);
    EXPECT_FALSE(sm.holdingAudioID.contains(3));
    EXPECT_TRUE(sm.holdingAudioDuplicates.empty());
}

TEST_F(SoundManagerTest, FailedLoadsAndBadEntriesAreLoggedAndSkipped) {
    // Here the manager is built by hand from a faulty list, so the fixture's template is not used.
    SoundManager::ResetForTests();
    device.failLoadsOf("Sound/Broken");
    engine::LogCapture log;
    std::vector<SoundEffectEntry> bad{{-2, "Sound/Negative"}, {0, "Sound/Broken"}, {2, "Sound/Ok"},
                                      {2, "Sound/Twice"}};
    auto& sm = object("Sound").addComponent<SoundManager>(&device, bad);
    // The table is indexed by id: -2 has no place in it, the unused id 1 leaves an empty path, and
    // the first entry for id 2 wins over the second.
    EXPECT_EQ(sm.ADR_AudiosPath, (std::vector<std::string>{"Sound/Broken", "", "Sound/Ok"}));
    EXPECT_EQ(sm.ADR_AudiosResID[0], 0);
    EXPECT_EQ(sm.ADR_AudiosResID[1], 0) << "an id without a sound is not loaded";
    EXPECT_TRUE(log.contains("Sound/Negative"));
    EXPECT_TRUE(log.contains("Sound/Twice"));
    EXPECT_TRUE(log.contains("Sound/Broken"));
    log.clear();
    // Effect 0 failed to load, so its play ends in an error; effect 2 still works beside it.
    sm.PlaySFX(0, 1.0f);
    EXPECT_EQ(log.errors().size(), 1u) << "the device refuses an unloaded sound";
    sm.PlaySFX(2, 1.0f);
    EXPECT_EQ(device.callsOf(Op::PlaySound).back().result, 1) << "a stream was started";
}

TEST_F(SoundManagerTest, WithoutATemplateASilentManagerStandsIn) {
    SoundManager::ResetForTests();
    engine::LogCapture log;
    SoundManager& sm = SoundManager::Instance();
    // One error for the lack of a template. The count is checked again at the end, so playing,
    // muting and stepping frames must add none.
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(sm.gameObject().name(), "SoundManager");
    sm.PlaySFX(0, 1.0f);
    sm.EnableSFX(false);
    frames(2);
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(SoundManagerTest, EventAndClickControllersPlayOnlyWhenAllowed) {
    SoundManager& sm = manager();
    auto& events = object("Anim").addComponent<SoundEventController>();
    events.setEnabled(false);
    events.OnEventSFX(1);
    EXPECT_TRUE(played().empty());
    events.setEnabled(true);
    // Plays although the same id was sent a moment ago: the disabled controller passed nothing on,
    // so no hold was left behind.
    events.OnEventSFX(1);
    EXPECT_EQ(played(), (std::vector<int>{soundIdOf(1)}));

    engine::GameObject& buttonObject = object("Button");
    auto& button = buttonObject.addComponent<engine::Button>();
    auto& click = buttonObject.addComponent<UIClickSoundController>();
    click.AudioIndex = 2;
    button.setInteractable(false);
    click.onClick({});
    // Still the one sound from the event above; a button that cannot be pressed stays silent.
    EXPECT_EQ(played().size(), 1u);
    button.setInteractable(true);
    click.onClick({});
    EXPECT_EQ(played().back(), soundIdOf(2));
    (void)sm;
}

TEST_F(SoundManagerTest, TappingAButtonPlaysItsClickSound) {
    manager();
    engine::GameObject& canvas = object("Canvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::GraphicRaycaster>();
    engine::GameObject& go = object("Shop", &canvas);
    engine::RectTransform::of(go).setSizeDelta({200, 100});
    go.addComponent<engine::Image>();
    go.addComponent<engine::Button>();
    go.addComponent<UIClickSoundController>().AudioIndex = 1;
    // The button keeps its default position, and the tap has to land inside its 200 by 100 area.
    // Press and release get a frame each, so both are processed in turn.
    engine.input().pointerDown({360, 640}, engine::PointerSpace::Reference);
    frames(1);
    engine.input().pointerUp({360, 640}, engine::PointerSpace::Reference);
    frames(1);
    EXPECT_EQ(played(), (std::vector<int>{soundIdOf(1)}));
}

}  // namespace
