// Audio sources on the recording output: effective gain from volume, mute and the
// mixer group, gains pushed only when changed, pause and resume, overlapping
// one-shots, sources that stop when disabled or destroyed, and the scene fields.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_platform.h"
#include "engine/scene/scene_loader.h"

using namespace engine;

namespace {

// Adds each comparison as 0 or 1. It counts over the whole recorded log, which nothing here
// clears, so totals within one test are cumulative: a second gain change is expected as 2, not 1.
int countOf(const RecordingAudioOutput& out, AudioCommandKind kind) {
    int n = 0;
    for (auto& c : out.commands()) n += c.kind == kind;
    return n;
}

// The game's arrangement: one mixer with the two volume parameters, a music player
// and an effects player.
struct AudioTest : ::testing::Test {
    // Must stay declared before the engine, which is constructed from it. Members are destroyed in
    // reverse order, so the platform also outlives the engine.
    HeadlessPlatform platform;
    Engine engine{platform};
    // The raw pointers below are borrowed and stay null until SetUp fills them. The scene file
    // test installs another scene and from then on uses pointers it looks up itself.
    Scene* scene = nullptr;
    AudioMixer* mixer = nullptr;
    AudioSource* bgm = nullptr;
    AudioSource* se = nullptr;
    RecordingAudioOutput* out = nullptr;
    AudioClipPtr music = std::make_shared<AudioClip>("Music", "Assets/BGM");
    // The last argument is the clip length in seconds. The one-shot and play-out tests pick their
    // step sizes around this 0.5.
    AudioClipPtr click = std::make_shared<AudioClip>("Cursor", "Assets/SE/Cursor", 0.5f);
    AudioClipPtr door = std::make_shared<AudioClip>("Door", "Assets/SE/Door", 0.5f);

    void SetUp() override {
        scene = &engine.newScene("s");
        GameObject* audio = scene->createObject("Audio");
        mixer = audio->addComponent<AudioMixer>();
        mixer->addParameter("BGMVol", 0.0f);
        mixer->addParameter("SEVol", 0.0f);
        mixer->setGroup("BGM", "BGMVol");
        mixer->setGroup("SE", "SEVol");
        bgm = scene->createObject("BGM", audio)->addComponent<AudioSource>();
        bgm->setMixer(mixer);
        bgm->setGroup("BGM");
        bgm->setClip(music);
        bgm->setLoop(true);
        se = scene->createObject("SE", audio)->addComponent<AudioSource>();
        se->setMixer(mixer);
        se->setGroup("SE");
        out = engine.audio().recording();
        // A fatal failure in SetUp makes gtest skip the test body, so tests can use the output
        // without checking it again.
        ASSERT_NE(out, nullptr);
    }
    void step(int ms = 16) { engine.step(millis(ms)); }
    // The lookup yields null once a source has been released, so call this only while the output
    // still knows the source.
    float gainOf(const AudioSource* s) { return out->source(s->id())->gain; }
};

}  // namespace

// Group levels are in decibels and convert as 10^(dB/20): -20 gives 0.1, and -6.0206 gives 0.5,
// which with volume 0.5 makes 0.25. At -80 and below the expected gain is 0.
TEST_F(AudioTest, EffectiveGainIsVolumeTimesMuteTimesTheMixerGroupGain) {
    struct Case {
        float volume;
        bool mute;
        float groupDb;
        float gain;
    };
    const Case cases[] = {
        {1.0f, false, 0.0f, 1.0f},          {0.5f, false, 0.0f, 0.5f},
        {1.0f, false, -20.0f, 0.1f},        {0.5f, false, -6.0206f, 0.25f},
        {1.0f, true, 0.0f, 0.0f},           {1.0f, false, -80.0f, 0.0f},
        {1.0f, false, -100.0f, 0.0f},       {2.0f, false, 0.0f, 1.0f},  // volume clamps to 1
    };
    // Played once, ahead of the loop, so each row changes the gain of a voice that is already
    // running. Each row sets all three inputs, so nothing carries over from the row before.
    bgm->play();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.mute << " " << c.groupDb);
        bgm->setVolume(c.volume);
        bgm->setMute(c.mute);
        ASSERT_TRUE(mixer->setFloat("BGMVol", c.groupDb));
        step();
        EXPECT_NEAR(bgm->effectiveGain(), c.gain, 1e-4f);
        EXPECT_NEAR(gainOf(bgm), c.gain, 1e-4f) << "pushed to the output";
        EXPECT_NEAR(out->source(bgm->id())->mainGain(), c.gain, 1e-4f);
    }
}

TEST_F(AudioTest, GainsArePushedOnlyWhenTheyChange) {
    bgm->play();
    se->playOneShot(click);
    step();
    EXPECT_EQ(countOf(*out, AudioCommandKind::SetGain), 0) << "started at the right gain";
    bgm->setVolume(0.5f);
    step();
    // Nothing changes before this second step. If gains were sent every frame, the count below
    // would be 2.
    step();
    EXPECT_EQ(countOf(*out, AudioCommandKind::SetGain), 1);
    // -20 dB is a gain of 0.1 for the SE group alone. The music source is in the other group, so
    // the total rises by just one and the last command belongs to the effects source.
    mixer->setFloat("SEVol", -20.0f);
    step();
    ASSERT_EQ(countOf(*out, AudioCommandKind::SetGain), 2);
    EXPECT_EQ(out->commands().back().source, se->id());
    EXPECT_NEAR(out->commands().back().gain, 0.1f, 1e-5f);
}

TEST_F(AudioTest, MixerParametersAreDeclaredAndUnknownOnesRefused) {
    LogCapture log(engine.log());
    EXPECT_FALSE(mixer->setFloat("MasterVol", -10.0f));
    EXPECT_TRUE(log.contains("no parameter named 'MasterVol'"));
    // The parameter exists here; it is the NaN value that is refused.
    EXPECT_FALSE(mixer->setFloat("BGMVol", std::nanf("")));
    float v = 1.0f;
    EXPECT_FALSE(mixer->getFloat("MasterVol", v));
    ASSERT_TRUE(mixer->setFloat("BGMVol", -6.0f));
    ASSERT_TRUE(mixer->getFloat("BGMVol", v));
    EXPECT_FLOAT_EQ(v, -6.0f);

    // A source naming a group the mixer lacks plays at its own level and warns once.
    bgm->setGroup("Music");
    // BGMVol is still -6 dB from above, so 0.5 shows that no group gain was applied; with it the
    // result would be about 0.25.
    bgm->setVolume(0.5f);
    bgm->play();
    step();
    step();
    EXPECT_FLOAT_EQ(gainOf(bgm), 0.5f);
    EXPECT_EQ(log.count("no group 'Music'"), 1);
}

TEST_F(AudioTest, PauseAndResumeKeepTheMusicWhereItWas) {
    bgm->play();
    step(1000);
    EXPECT_TRUE(bgm->isPlaying());
    bgm->pause();
    EXPECT_FALSE(bgm->isPlaying());
    EXPECT_TRUE(bgm->isPaused());
    // Five seconds pass for the engine but not for the voice, whose elapsed time must still be the
    // 1.0 s played before the pause.
    step(5000);
    const RecordedSource* rec = out->source(bgm->id());
    ASSERT_TRUE(rec->main);
    EXPECT_TRUE(rec->main->paused);
    EXPECT_EQ(rec->mainGain(), 0.0f);
    EXPECT_NEAR(rec->main->elapsed, 1.0f, 1e-4f) << "no time passes while paused";
    bgm->unPause();
    // Playback picks up at 1.0 s, so another 500 ms brings the elapsed time to 1.5 s.
    step(500);
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_NEAR(out->source(bgm->id())->main->elapsed, 1.5f, 1e-4f);
    EXPECT_EQ(countOf(*out, AudioCommandKind::Start), 1) << "resuming does not restart";
}

TEST_F(AudioTest, OneShotsOverlapAndFollowTheSourcesGain) {
    se->playOneShot(click);
    se->playOneShot(door, 0.5f);
    // Read without a step in between: one-shots reach the output during the call itself.
    const RecordedSource* rec = out->source(se->id());
    ASSERT_EQ(rec->oneShots.size(), 2u);
    EXPECT_EQ(rec->oneShots[1].clip->name(), "Door");
    EXPECT_FLOAT_EQ(out->commands().back().gain, 0.5f) << "one-shot gain is the source gain times its scale";
    step(300);
    se->setMute(true);
    // 400 ms in total, still short of the 0.5 s clips, so the mute acts on two live voices. The
    // next 200 ms takes them to 600 ms and past their end.
    step(100);
    ASSERT_EQ(out->source(se->id())->oneShots.size(), 2u) << "both still sounding";
    EXPECT_EQ(gainOf(se), 0.0f) << "mute reaches what is already playing";
    step(200);
    EXPECT_TRUE(out->source(se->id())->oneShots.empty()) << "each ended after its 0.5 s";
    EXPECT_FALSE(se->isPlaying()) << "one-shots are not the source's clip";
}

TEST_F(AudioTest, NonLoopingClipPlaysOut) {
    se->setClip(door);
    se->play();
    // 400 ms falls inside the 0.5 s clip and the following 200 ms passes its end. Looping is left
    // unset on this source; SetUp turns it on only for the music.
    step(400);
    EXPECT_TRUE(se->isPlaying());
    step(200);
    EXPECT_FALSE(se->isPlaying());
}

TEST_F(AudioTest, DisabledOrDestroyedSourcesStopTheirVoices) {
    bgm->play();
    se->playOneShot(click);
    step();
    bgm->setEnabled(false);
    EXPECT_FALSE(bgm->isPlaying());
    // The voice is gone as soon as the component is disabled, with no step needed.
    EXPECT_FALSE(out->source(bgm->id())->main);

    LogCapture log(engine.log());
    bgm->play();
    EXPECT_TRUE(log.contains("cannot play while disabled"));
    EXPECT_FALSE(out->source(bgm->id())->main);

    // Deactivating the object silences the source as well, but the output keeps its entry, unlike
    // destruction below.
    se->gameObject().setActive(false);
    EXPECT_TRUE(out->source(se->id())->oneShots.empty());
    se->gameObject().setActive(true);
    // Starts a fresh voice so that destroying the object has something to stop.
    se->playOneShot(click);
    // Copied first because the source pointer must not be used once its object is destroyed.
    AudioSourceId id = se->id();
    scene->destroy(&se->gameObject());
    step();
    EXPECT_EQ(out->source(id), nullptr) << "released with its source";
    EXPECT_EQ(out->commands().back().kind, AudioCommandKind::Stop);

    // Enabled again so that play gets past the disabled check and reaches the missing clip.
    bgm->setEnabled(true);
    bgm->setClip(nullptr);
    bgm->play();
    EXPECT_TRUE(log.contains("play without a clip"));
}

TEST_F(AudioTest, SceneFileSetsUpTheMixerAndItsSources) {
    // The mixer field names the object holding the mixer, here the source's own object. The
    // expected gain is volume 0.5 times 0.1 for -20 dB, which is 0.05.
    Json doc = Json::parse(R"({"objects": [{"name": "Audio", "components": [
        {"type": "AudioMixer", "fields": {"parameters": {"BGMVol": -20, "SEVol": 0}, "groups": {"BGM": "BGMVol"}}},
        {"type": "AudioSource", "fields": {"clip": null, "loop": true, "mute": false, "volume": 0.5,
                                           "mixer": "Audio", "group": "BGM"}}]}]})");
    std::string error;
    auto loaded = loadSceneJson(engine, doc, "inline", error);
    ASSERT_TRUE(loaded) << error;
    // Ownership moves to the engine and leaves the local pointer empty, so the scene is reached
    // through the engine afterwards.
    engine.setScene(std::move(loaded));
    GameObject* audio = engine.scene()->find("Audio");
    auto* m = audio->getComponent<AudioMixer>();
    auto* s = audio->getComponent<AudioSource>();
    EXPECT_TRUE(s->loop());
    EXPECT_EQ(s->mixer().get(), m);
    EXPECT_NEAR(s->effectiveGain(), 0.05f, 1e-5f);
    s->setClip(music);
    s->play();
    step();
    EXPECT_NEAR(gainOf(s), 0.05f, 1e-5f);

    struct Bad {
        const char* component;
        const char* message;
    };
    const Bad bad[] = {
        {R"({"type": "AudioMixer", "fields": {"parameters": {"BGMVol": "loud"}}})",
         "mixer parameter 'BGMVol' must be a number"},
        {R"({"type": "AudioMixer", "fields": {"parameters": [1]}})", "\"parameters\" must be an object"},
        {R"({"type": "AudioMixer", "fields": {"groups": {"BGM": 3}}})", "mixer group 'BGM' must name its gain parameter"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.component);
        Json broken = Json::parse(R"({"objects": [{"name": "Audio"}]})");
        broken["objects"][0]["components"] = Json::array({Json::parse(b.component)});
        // Cleared for each row so that a message left from the previous one cannot satisfy the
        // search.
        error.clear();
        EXPECT_FALSE(loadSceneJson(engine, broken, "inline", error));
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
}
