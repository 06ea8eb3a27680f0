/*
 * Plays named animations on numbered tracks and tells listeners what happens, without posing
 * anything. setAnimation() and addAnimation() build entries from the skeleton data; start() and
 * end() swap a track's current entry and raise the events. update() feeds tick(), which scales the
 * time and lets advance() move each track, raise events and completions and hand over to queued
 * entries. Ended entries wait in retired_ until a tick with a positive step finishes, since
 * listeners may still be running on them.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"

namespace engine {

float SkeletonTrackEntry::animationTime() const {
    if (duration <= 0.0f) return 0.0f;
    if (!loop) return std::min(trackTime, duration);
    // For a loop of 0.5 s, a track time of 1.2 gives 0.2. fmod keeps the sign of its input, so a
    // negative time is shifted up by one duration.
    const float t = std::fmod(trackTime, duration);
    return t < 0.0f ? t + duration : t;
}

SkeletonAnimation::SkeletonAnimation() { initialize(SkeletonData::mascot()); }

void SkeletonAnimation::initialize(std::shared_ptr<const SkeletonData> data, std::string_view initialSkin) {
    // Entries are destroyed here without onEnd, unlike in clearTracks(), and pointers handed out
    // for them become invalid.
    tracks_.clear();
    attachments_.clear();
    data_ = data ? std::move(data) : SkeletonData::mascot();
    skin_ = data_->findSkin(initialSkin) ? std::string(initialSkin) : data_->defaultSkin;
}

std::unique_ptr<SkeletonTrackEntry> SkeletonAnimation::makeEntry(int track, std::string_view name, bool loop,
                                                                 float delay) {
    // Looked up before anything changes, so callers can return on null with the track untouched.
    const SkeletonData::Animation* a = data_->findAnimation(name);
    if (!a) {
        Log::error("skeleton of \"" + (isCreated() ? gameObject().path() : std::string("?")) + "\" has no animation \"" +
                   std::string(name) + "\"");
        return nullptr;
    }
    auto e = std::make_unique<SkeletonTrackEntry>();
    e->track = track;
    e->animation = a->name;
    e->duration = a->duration;
    e->loop = loop;
    e->delay = delay;
    return e;
}

void SkeletonAnimation::start(Track& t, std::unique_ptr<SkeletonTrackEntry> entry) {
    // The old entry's end is heard before the new one's start, and the new entry is in place when
    // onStart is raised.
    end(t);
    t.current = std::move(entry);
    onStart.invoke(*t.current);
}

void SkeletonAnimation::end(Track& t) {
    if (!t.current) return;
    // Moved out first, so listeners of the end find no current entry on the track. The entry's own
    // listeners hear it before the skeleton's.
    std::unique_ptr<SkeletonTrackEntry> old = std::move(t.current);
    old->onEnd.invoke(*old);
    onEnd.invoke(*old);
    // A listener of the entry may be the one that replaced it: the entry outlives the
    // events it is raising and goes at the end of the step.
    retired_.push_back(std::move(old));
}

SkeletonTrackEntry* SkeletonAnimation::setAnimation(int track, std::string_view name, bool loop) {
    auto e = makeEntry(track, name, loop, 0.0f);
    if (!e) return nullptr;
    Track& t = tracks_[track];
    // Waiting entries go without any event, as they never started.
    t.queue.clear();
    start(t, std::move(e));
    return t.current.get();
}

SkeletonTrackEntry* SkeletonAnimation::addAnimation(int track, std::string_view name, bool loop, float delay) {
    auto e = makeEntry(track, name, loop, delay);
    if (!e) return nullptr;
    Track& t = tracks_[track];
    // On an idle track the entry starts at once and its delay is not waited for.
    if (!t.current) {
        start(t, std::move(e));
        return t.current.get();
    }
    t.queue.push_back(std::move(e));
    return t.queue.back().get();
}

void SkeletonAnimation::clearTrack(int track) {
    auto it = tracks_.find(track);
    if (it == tracks_.end()) return;
    it->second.queue.clear();
    end(it->second);
    tracks_.erase(it);
}

void SkeletonAnimation::clearTracks() {
    while (!tracks_.empty()) clearTrack(tracks_.begin()->first);
}

const SkeletonTrackEntry* SkeletonAnimation::current(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : it->second.current.get();
}

std::string SkeletonAnimation::currentName(int track) const {
    const SkeletonTrackEntry* e = current(track);
    return e ? e->animation : std::string();
}

std::size_t SkeletonAnimation::queued(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? 0 : it->second.queue.size();
}

bool SkeletonAnimation::setSkin(std::string_view name) {
    if (!data_->findSkin(name)) {
        Log::error("skeleton has no skin \"" + std::string(name) + "\"");
        return false;
    }
    skin_ = std::string(name);
    return true;
}

void SkeletonAnimation::setAttachment(std::string_view slot, std::string_view attachment) {
    if (attachment.empty())
        attachments_.erase(std::string(slot));
    else
        attachments_[std::string(slot)] = std::string(attachment);
}

std::string SkeletonAnimation::attachment(std::string_view slot) const {
    auto it = attachments_.find(slot);
    return it == attachments_.end() ? std::string() : it->second;
}

void SkeletonAnimation::update() {
    const FrameClock& clock = Engine::get().clock();
    tick(updateMode == UpdateMode::Unscaled ? clock.unscaledDeltaTime : clock.deltaTime);
}

void SkeletonAnimation::tick(float dt) {
    const float step = dt * timeScale;
    // With time stopped nothing advances, and retired entries are kept until a later step.
    if (step <= 0.0f) return;
    // Listeners may add or clear tracks during the step, so the ids are copied and each is looked
    // up again. A track added meanwhile first advances on the next tick.
    std::vector<int> ids;
    for (auto& [id, t] : tracks_) ids.push_back(id);
    for (int id : ids) {
        auto it = tracks_.find(id);
        if (it != tracks_.end()) advance(it->second, step);
    }
    retired_.clear();
}

void SkeletonAnimation::advance(Track& t, float dt) {
    // One entry at a time: an entry that starts inside this step gets the step's remainder.
    // `dt` is in skeleton time; each entry plays it at its own speed.
    while (t.current && dt > 0.0f) {
        SkeletonTrackEntry& e = *t.current;
        const float speed = e.timeScale;
        // A stopped entry also holds back its queue. Leaving here keeps the divisions by speed
        // below valid.
        if (speed <= 0.0f) break;
        const SkeletonData::Animation* a = data_->findAnimation(e.animation);
        const float before = e.trackTime;
        // The time at which the next entry of the queue takes over, if any.
        float handOver = -1.0f;
        if (!t.queue.empty()) {
            const float delay = t.queue.front()->delay;
            // A loop ends at its next full pass: with duration 0.5 and track time 1.2 that is 1.5.
            // A one-shot ends at its duration.
            const float end = e.loop ? (std::floor(before / e.duration) + 1.0f) * e.duration : e.duration;
            // Never earlier than the present time: a one-shot of 0.45 s that has been holding
            // since then, now at 2.0, hands over at once and leaves the whole step to the next
            // entry.
            handOver = std::max(end + delay, before);
        }
        float after = before + dt * speed;
        if (handOver >= 0.0f && after >= handOver) after = handOver;
        // Converts back to skeleton time. An entry at speed 1 going from 0.5 with a step of 0.1
        // but a hand-over at 0.55 uses 0.05, and the next entry gets the other 0.05.
        const float used = (after - before) / speed;
        // Events and completions passed in (before, after].
        const auto passes = [&](float at) { return at > before && at <= after; };
        // Counts the loop ends crossed: with duration 0.5, going from 0.4 to 1.1 crosses two. A
        // one-shot counts once, in the step that reaches its end.
        const int loops = e.loop ? static_cast<int>(std::floor(after / e.duration)) - static_cast<int>(std::floor(before / e.duration))
                                 : (before < e.duration && after >= e.duration ? 1 : 0);
        if (a) {
            const int firstLoop = e.loop ? static_cast<int>(std::floor(before / e.duration)) : 0;
            // Covers the partly played loops at both ends of the step. For an event at 0.8 in a
            // 1.6 s loop, going from 1.5 to 2.5 tests 0.8 and 2.4, and only 2.4 is raised.
            for (int k = firstLoop; k <= firstLoop + loops; ++k)
                for (const SkeletonData::Event& ev : a->events)
                    if (passes(k * e.duration + ev.time)) onEvent.invoke(e, ev.name);
        }
        // Set after the named events and before the completions, so onComplete listeners read the
        // new time while onEvent listeners read the old one.
        e.trackTime = after;
        // Once a listener replaces the entry, its remaining completions and the rest of the step
        // are dropped.
        for (int i = 0; i < loops; ++i) {
            ++e.completions;
            e.onComplete.invoke(e);
            if (t.current.get() != &e) return;  // a listener replaced the entry
            onComplete.invoke(e);
            if (t.current.get() != &e) return;
        }
        dt -= used;
        if (handOver >= 0.0f && after >= handOver) {
            std::unique_ptr<SkeletonTrackEntry> next = std::move(t.queue.front());
            t.queue.pop_front();
            start(t, std::move(next));
            continue;
        }
        break;
    }
}

}  // namespace engine
