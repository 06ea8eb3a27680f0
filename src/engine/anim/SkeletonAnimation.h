#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/anim/SkeletonData.h"
#include "engine/base/Event.h"

namespace engine {

// One animation playing or waiting on a track.
struct SkeletonTrackEntry {
    int track = 0;
    std::string animation;
    float duration = 0.0f;
    bool loop = false;
    float delay = 0.0f;      // queued: seconds after the previous entry's end (loops: its next loop end)
    float trackTime = 0.0f;  // seconds played, growing past the duration for loops
    int completions = 0;
    // This entry's own speed, on top of the skeleton's timeScale.
    float timeScale = 1.0f;
    // Heard only for this entry: each completion (every loop end, or the end of a
    // one-shot) and its end (replaced or cleared). A sequence waits on its own animation
    // this way and its handlers go with the entry.
    Event<const SkeletonTrackEntry&> onComplete;
    Event<const SkeletonTrackEntry&> onEnd;

    // Where in the animation it stands, 0..duration.
    float animationTime() const;
};

// A character's skeletal animation, as a small state of tracks without bones or art: each
// track plays one named animation, looped or once, with a queue of animations to follow.
// Listeners hear when an entry starts, completes (at each loop end, and once at the end of
// a one-shot, which then holds its last pose), ends (replaced or cleared) and passes one of
// its named events. A skin is chosen by name. SkeletonShapeView draws it in the window.
class SkeletonAnimation : public Behaviour {
public:
    enum class UpdateMode { Scaled, Unscaled };

    Event<const SkeletonTrackEntry&> onStart;
    Event<const SkeletonTrackEntry&> onComplete;
    Event<const SkeletonTrackEntry&> onEnd;
    Event<const SkeletonTrackEntry&, const std::string&> onEvent;

    SkeletonAnimation();

    // New data: every track is cleared and the skin goes to `initialSkin` (or the data's
    // default when empty or unknown).
    void initialize(std::shared_ptr<const SkeletonData> data, std::string_view initialSkin = {});
    const std::shared_ptr<const SkeletonData>& data() const { return data_; }

    // Plays `name` now on `track`, dropping the queue; null (with a logged error) when the
    // skeleton has no such animation, and the track is left as it was. The entry lives
    // until it ends; its events may be listened to until then.
    SkeletonTrackEntry* setAnimation(int track, std::string_view name, bool loop);
    // Queues `name` after the last entry of the track (or plays it when the track is empty).
    SkeletonTrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay = 0.0f);
    void clearTrack(int track);
    void clearTracks();

    const SkeletonTrackEntry* current(int track = 0) const;
    // The name playing on the track, "" when none.
    std::string currentName(int track = 0) const;
    std::size_t queued(int track = 0) const;

    bool setSkin(std::string_view name);
    const std::string& skin() const { return skin_; }

    // Attachments by slot ("Head"); an empty name clears the slot.
    void setAttachment(std::string_view slot, std::string_view attachment);
    std::string attachment(std::string_view slot) const;

    float timeScale = 1.0f;
    UpdateMode updateMode = UpdateMode::Scaled;
    // Mirrors the drawing (a negative x faces left).
    float scaleX = 1.0f, scaleY = 1.0f;

    void update() override;
    // Advances every track by `dt` seconds (before timeScale).
    void tick(float dt);

private:
    struct Track {
        std::unique_ptr<SkeletonTrackEntry> current;
        std::deque<std::unique_ptr<SkeletonTrackEntry>> queue;
    };

    std::unique_ptr<SkeletonTrackEntry> makeEntry(int track, std::string_view name, bool loop, float delay);
    void start(Track& t, std::unique_ptr<SkeletonTrackEntry> entry);
    void end(Track& t);
    void advance(Track& t, float dt);

    std::shared_ptr<const SkeletonData> data_;
    std::map<int, Track> tracks_;
    std::vector<std::unique_ptr<SkeletonTrackEntry>> retired_;  // ended, kept to the step's end
    std::string skin_;
    std::map<std::string, std::string, std::less<>> attachments_;
};

}  // namespace engine
