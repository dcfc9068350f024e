/*
 * Plays one named clip at a time on an object: play() selects and rewinds, advance() moves an
 * integer microsecond clock, queues the events passed and then writes the sampled pose to the
 * targets. The first advance after play() also records where relative targets stand. Membership in
 * the animation system's list follows a single test, enabled and still playing, which is repeated
 * after each change that can affect it. Applying a pose can call back into play(), so advance()
 * settles its own state before the pose is written.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/graphic.h"

namespace engine {

// A null clip is ignored, leaving an existing state of that name as it was. Sorting works on a
// copy because the clip is const and may be shared. Replacing the state being played does not
// touch clip_, so the new clip is used from the next play().
void Animator::addState(std::string name, ClipPtr clip) {
    if (!clip) return;
    if (!clip->eventsSorted()) {
        auto sorted = std::make_shared<AnimationClip>(*clip);
        sorted->sortEvents();
        clip = std::move(sorted);
    }
    states_.clips[std::move(name)] = std::move(clip);
}

bool Animator::hasState(std::string_view name) const {
    auto it = states_.clips.find(name);
    return it != states_.clips.end() && it->second;
}

void Animator::play(std::string_view state) {
    auto it = states_.clips.find(state);
    if (it == states_.clips.end() || !it->second) {
        log().warning("Animator on " + gameObject().path() + ": no state named '" + std::string(state) + "'");
        return;
    }
    state_ = it->first;
    clip_ = it->second;
    time_ = 0;
    // Makes the next advance include events at time 0 and record the relative bases anew, even
    // when the same state is replayed.
    fresh_ = true;
    finished_ = false;
    everPlayed_ = true;
    // Needed for a clip that had ended: its animator left the list and must rejoin to be advanced.
    syncRunning();
}

void Animator::syncRunning() {
    // In the animation system's list while enabled with a clip to play: an animator
    // whose clip has ended costs a frame nothing until it plays again.
    const bool want = isActiveAndEnabled() && isPlaying();
    // Makes repeated calls harmless, so the animator is never listed twice.
    if (want == registered_) return;
    registered_ = want;
    if (want)
        engine().animation().animatorEnabled(*this);
    else
        engine().animation().animatorDisabled(*this);
}

void Animator::onEnable() {
    if (!everPlayed_ && !defaultState_.empty()) play(defaultState_);
    // Has no effect if play() above already joined the list; it matters when an animator is
    // enabled again partway through a clip.
    syncRunning();
}

void Animator::onDisable() { syncRunning(); }

namespace {
// Clip times are written in seconds; the animator counts whole microseconds of the
// engine clock, so a clip of 1 s ends exactly when 1 s of frames has passed, however
// the frames divide it (summing float frame times would fall just short).
Micros clipMicros(float secondsValue) { return std::llround(static_cast<double>(secondsValue) * 1e6); }
}  // namespace

void Animator::advance(Micros dt, std::vector<PendingAnimationEvent>& out) {
    if (!clip_ || finished_) return;
    // Held locally: a hook run while the pose is applied (an object activated by an
    // "active" track) may play another state and drop the last reference to this clip.
    ClipPtr clip = clip_;
    // A negative dt counts as zero, so time never runs backwards.
    const Micros step = std::max<Micros>(dt, 0);
    const Micros length = std::max<Micros>(clipMicros(clip->length), 0);
    bool inclusive = fresh_;
    // Bases are taken here and not in play(), so a move made between the two is part of the
    // starting position.
    if (fresh_) captureRelativeBases(*clip);
    // Cleared before the pose is applied; if a hook then calls play(), the flag it sets survives
    // for the next advance.
    fresh_ = false;

    // A looping clip of zero length also ends here, since the wrapping loop below could never use
    // up its time.
    if (!clip->loop || length <= 0) {
        // With a 1,000,000 length, time 900,000 and a step of 200,000, the clock stops at
        // 1,000,000 and the rest is dropped.
        const Micros to = std::min(time_ + step, length);
        collectEvents(clip, time_, to, inclusive, out);
        time_ = to;
        if (to >= length) {
            finished_ = true;
            // Leaves the list at once, yet the final pose is still written below.
            syncRunning();
        }
    } else {
        // Each pass covers the rest of one cycle; reaching the end fires the events at
        // `length` and then those at 0 of the next cycle.
        Micros pos = time_;
        Micros remaining = step;
        int cycles = 0;
        for (;;) {
            const Micros end = pos + remaining;
            // Landing exactly on the length counts as a wrap, so the clock shows 0 and the next
            // cycle's events at 0 fire in this advance.
            if (end < length) {
                collectEvents(clip, pos, end, inclusive, out);
                pos = end;
                break;
            }
            // With length 1,000,000, position 900,000 and step 300,000, this pass covers 900,000
            // to 1,000,000; the next covers 0 to 200,000, with 0 included.
            collectEvents(clip, pos, length, inclusive, out);
            remaining = end - length;
            pos = 0;
            inclusive = true;
            // Dropping whole cycles leaves less than one length, so the next pass is the last.
            // With length 100 and 250 remaining after the eighth wrap, 50 is left, the same
            // position that full looping would reach.
            if (++cycles >= kMaxCyclesPerAdvance) remaining %= length;
        }
        time_ = pos;
    }
    // The time is read before any track is applied, so all tracks are sampled at the same moment
    // even if a hook rewinds the animator.
    applyPose(*clip, stateTime());
}

void Animator::collectEvents(const ClipPtr& clip, Micros from, Micros to, bool includeFrom,
                             std::vector<PendingAnimationEvent>& out) {
    const auto& events = clip->events;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Micros t = clipMicros(events[i].time);
        // Relies on the events being sorted by time. Since `to` never exceeds the clip length,
        // events placed after it do not fire.
        if (t > to) break;
        // Excluding `from` keeps an event on the border of two advances from firing twice: it
        // already fired when that time was the earlier advance's `to`.
        if (t > from || (includeFrom && t == from)) out.push_back(PendingAnimationEvent{Ref<Animator>(this), clip, i});
    }
}

void Animator::captureRelativeBases(const AnimationClip& clip) {
    // One slot per track keeps indices aligned with clip.tracks; tracks that are not relative, or
    // whose target is not found, keep a zero base.
    relativeBases_.assign(clip.tracks.size(), Vec3(0.0f));
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        if (!track.relative) continue;
        GameObject* target = track.path.empty() ? &gameObject() : gameObject().find(track.path);
        if (target) relativeBases_[i] = target->transform().localPosition();
    }
}

void Animator::applyPose(const AnimationClip& clip, float t) {
    AnimationSystem& system = engine().animation();
    auto relativeBase = [this](const AnimationClip& c, const AnimationTrack& track) {
        // The index comes from the track's address, so callers must pass a reference into c.tracks
        // and not a copy.
        std::size_t i = static_cast<std::size_t>(&track - c.tracks.data());
        return track.relative && i < relativeBases_.size() ? relativeBases_[i] : Vec3(0.0f);
    };
    for (const AnimationTrack& track : clip.tracks) {
        // Sampling indexes the values by key, so a track with no keys or mismatched counts has to
        // be left out.
        if (!track.wellFormed()) continue;
        GameObject* target = track.path.empty() ? &gameObject() : gameObject().find(track.path);
        if (!target) {
            system.warnOnce(&clip, &track, [&] {
                return "clip '" + clip.name + "' on " + gameObject().path() + ": no object '" + track.path +
                       "' for its " + std::string(animPropertyName(track.property)) + " track";
            });
            continue;
        }
        Transform& tr = target->transform();
        Graphic* graphic = nullptr;
        switch (track.property) {
            case AnimProperty::Color:
            case AnimProperty::Alpha:
            case AnimProperty::Sprite:
            case AnimProperty::GraphicEnabled:
                graphic = target->getComponent<Graphic>();
                if (!graphic) {
                    system.warnOnce(&clip, &track, [&] {
                        return "clip '" + clip.name + "' on " + gameObject().path() + ": " + target->path() +
                               " has no picture for its " + std::string(animPropertyName(track.property)) + " track";
                    });
                    // Moves on to the next track, so the graphic cases in the second switch can
                    // use the pointer unchecked.
                    continue;
                }
                break;
            default:
                break;
        }
        switch (track.property) {
            case AnimProperty::Position: {
                Vec4 v = track.valueAt(t);
                tr.setLocalPosition(relativeBase(clip, track) + Vec3(v.x, v.y, v.z));
                break;
            }
            case AnimProperty::PositionX:
            case AnimProperty::PositionY:
            case AnimProperty::PositionZ: {
                // Starts from the current position so that separate tracks for x, y and z can
                // combine on one target.
                Vec3 p = tr.localPosition();
                int axis = track.property == AnimProperty::PositionX ? 0 : track.property == AnimProperty::PositionY ? 1 : 2;
                // Adds to the recorded base, not to the current position, so offsets do not pile
                // up: base 100 and key value 5 give 105 on every frame.
                p[axis] = relativeBase(clip, track)[axis] + track.valueAt(t).x;
                tr.setLocalPosition(p);
                break;
            }
            case AnimProperty::Scale: {
                Vec4 v = track.valueAt(t);
                tr.setLocalScale(Vec3(v.x, v.y, v.z));
                break;
            }
            case AnimProperty::Rotation:
                tr.setLocalRotation(rotationZ(track.valueAt(t).x));
                break;
            case AnimProperty::Color: {
                Vec4 v = track.valueAt(t);
                graphic->setColor(Color{v.r, v.g, v.b, v.a});
                break;
            }
            case AnimProperty::Alpha: {
                // Keeps the current RGB. Tracks apply in list order, so a Color track listed later
                // overwrites this alpha.
                Color c = graphic->color();
                c.a = track.valueAt(t).x;
                graphic->setColor(c);
                break;
            }
            case AnimProperty::Sprite:
                graphic->setSprite(track.spriteAt(t));
                break;
            case AnimProperty::Active:
                target->setActive(track.valueAt(t).x != 0.0f);
                break;
            case AnimProperty::GraphicEnabled:
                graphic->setEnabled(track.valueAt(t).x != 0.0f);
                break;
        }
    }
}

}  // namespace engine
