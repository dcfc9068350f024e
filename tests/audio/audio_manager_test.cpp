// The audio manager: how the volume sliders, the mute buttons and the block images
// drive each other (bound as a scene binds them), the order in which saved settings
// are restored, channel names it does not know, and one-shots on the effect player.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_platform.h"

using namespace engine;

namespace {

constexpr float kMin = -80.0f;

struct AudioManagerTest : ::testing::Test {
    HeadlessPlatform platform;
    Engine engine{platform};
    LogCapture logs{engine.log()};
    AudioManager* am = nullptr;

    void SetUp() override {
        // The game's own registration, when present, binds the same operations.
        if (!engine.types().find<AudioManager>())
            engine.types()
                .add<AudioManager>("AudioManager")
                .method("SetBGM", &AudioManager::SetBGM)
                .method("SetSE", &AudioManager::SetSE)
                .method("MuteButton", &AudioManager::MuteButton);

        auto scene = std::make_unique<Scene>(engine, "audio");
        GameObject* root = scene->createObject("Audio");
        am = root->addComponent<AudioManager>();
        am->bgm = scene->createObject("BGM", root)->addComponent<AudioSource>();
        am->se = scene->createObject("SE", root)->addComponent<AudioSource>();
        auto* mixer = scene->createObject("Mixer", root)->addComponent<AudioMixer>();
        mixer->addParameter("BGMVol", 0.0f);
        mixer->addParameter("SEVol", 0.0f);
        am->audioMixer = mixer;
        am->bgmBlock = block(*scene, *root, "BGMBlock");
        am->seBlock = block(*scene, *root, "SEBlock");
        am->bgmSlider = slider(*scene, *root, "BGMSlider", "SetBGM");
        am->seSlider = slider(*scene, *root, "SESlider", "SetSE");
        engine.setScene(std::move(scene));
    }

    static Image* block(Scene& scene, GameObject& root, const std::string& name) {
        auto* image = scene.createObject(name, &root)->addComponent<Image>();
        image->setEnabled(false);
        return image;
    }
    // A slider from kMin to 0 whose value change calls the handler with the new value,
    // the way a scene binds a dynamic float argument.
    Slider* slider(Scene& scene, GameObject& root, const std::string& name, const char* handler) {
        auto* s = scene.createObject(name, &root)->addComponent<Slider>();
        s->setMinValue(kMin);
        s->setMaxValue(0.0f);
        s->setValue(0.0f);
        const MethodInfo* m = engine.types().find<AudioManager>()->findMethod(handler);
        EXPECT_NE(m, nullptr) << handler;
        s->onValueChanged.add(BoundCall{Ref<Component>(am), m, CallArg{}, true});
        return s;
    }

    float mixerValue(const char* name) {
        float v = 12345.0f;
        am->audioMixer->getFloat(name, v);
        return v;
    }
};

// Both channels behave alike; the table names each one's parts.
struct Channel {
    const char* name;
    const char* parameter;
    std::function<Slider&(AudioManager&)> slider;
    std::function<AudioSource&(AudioManager&)> source;
    std::function<Image&(AudioManager&)> block;
};

const std::vector<Channel>& channels() {
    static const std::vector<Channel> list = {
        {"BGM", "BGMVol", [](AudioManager& a) -> Slider& { return *a.bgmSlider; },
         [](AudioManager& a) -> AudioSource& { return *a.bgm; }, [](AudioManager& a) -> Image& { return *a.bgmBlock; }},
        {"SE", "SEVol", [](AudioManager& a) -> Slider& { return *a.seSlider; },
         [](AudioManager& a) -> AudioSource& { return *a.se; }, [](AudioManager& a) -> Image& { return *a.seBlock; }},
    };
    return list;
}

}  // namespace

TEST_F(AudioManagerTest, SliderAtMinimumMutesAndAboveUnmutes) {
    for (const Channel& ch : channels()) {
        SCOPED_TRACE(ch.name);
        Slider& slider = ch.slider(*am);
        AudioSource& source = ch.source(*am);
        Image& block = ch.block(*am);
        const std::string muteLine = std::string("ミュート：") + ch.name;

        slider.setValue(kMin);
        EXPECT_EQ(mixerValue(ch.parameter), kMin);
        EXPECT_TRUE(source.mute());
        EXPECT_TRUE(block.enabled());
        EXPECT_EQ(logs.count(muteLine), 1);

        slider.setValue(-79.5f);
        EXPECT_EQ(mixerValue(ch.parameter), -79.5f);
        EXPECT_FALSE(source.mute());
        EXPECT_FALSE(block.enabled());
        EXPECT_EQ(logs.count(muteLine), 2);

        // Muted by its button above the minimum, then dragged to the minimum: only
        // the mixer follows.
        am->MuteButton(ch.name);
        logs.clear();
        slider.setValue(kMin);
        EXPECT_EQ(mixerValue(ch.parameter), kMin);
        EXPECT_TRUE(source.mute());
        EXPECT_TRUE(block.enabled());
        EXPECT_EQ(logs.count(muteLine), 0);

        // The mute button at the minimum unmutes; slider and mixer stay there.
        am->MuteButton(ch.name);
        EXPECT_FALSE(source.mute());
        EXPECT_FALSE(block.enabled());
        EXPECT_EQ(slider.value(), kMin);
        EXPECT_EQ(mixerValue(ch.parameter), kMin);
        EXPECT_FALSE(am->Mute(ch.name));
        EXPECT_EQ(am->Volume(ch.name), kMin);
    }
}

TEST_F(AudioManagerTest, SavedMuteFlagsPrevailOverTheSliderHandlers) {
    // Both channels start muted by their sliders at the minimum.
    am->bgmSlider->setValue(kMin);
    am->seSlider->setValue(kMin);
    ASSERT_TRUE(am->bgm->mute() && am->se->mute());
    logs.clear();

    am->SaveData_Load(true, false, -20.0f, -40.0f);

    // On the way each handler unmuted its channel (the volume left the minimum)...
    EXPECT_EQ(logs.count("ミュート：BGM"), 1);
    EXPECT_EQ(logs.count("ミュート：SE"), 1);
    // ...and the saved flags set afterwards decide, with the blocks following them.
    EXPECT_TRUE(am->bgm->mute());
    EXPECT_TRUE(am->bgmBlock->enabled());
    EXPECT_FALSE(am->se->mute());
    EXPECT_FALSE(am->seBlock->enabled());
    EXPECT_EQ(mixerValue("BGMVol"), -20.0f);
    EXPECT_EQ(mixerValue("SEVol"), -40.0f);
    EXPECT_TRUE(am->Mute("BGM"));
    EXPECT_FALSE(am->Mute("SE"));
    EXPECT_EQ(am->Volume("BGM"), -20.0f);
    EXPECT_EQ(am->Volume("SE"), -40.0f);

    // A saved volume at the minimum with the flag off ends unmuted, block hidden.
    am->SaveData_Load(false, false, kMin, -40.0f);
    EXPECT_FALSE(am->bgm->mute());
    EXPECT_FALSE(am->bgmBlock->enabled());
    EXPECT_EQ(mixerValue("BGMVol"), kMin);
}

TEST_F(AudioManagerTest, UnknownChannelNamesChangeNothing) {
    am->MuteButton("SE");  // one channel muted, so "nothing changed" is visible on both states
    for (const char* type : {"Music", "bgm", "", "BGM "}) {
        SCOPED_TRACE(type);
        logs.clear();
        am->MuteButton(type);
        EXPECT_EQ(logs.texts(), (std::vector<std::string>{std::string("ミュート：") + type}));
        EXPECT_FALSE(am->bgm->mute());
        EXPECT_FALSE(am->bgmBlock->enabled());
        EXPECT_TRUE(am->se->mute());
        EXPECT_TRUE(am->seBlock->enabled());
        EXPECT_FALSE(am->Mute(type));
        EXPECT_EQ(am->Volume(type), 0.0f);
    }
    EXPECT_FALSE(am->Mute("BGM"));
    EXPECT_TRUE(am->Mute("SE"));
    EXPECT_EQ(am->Volume("BGM"), 0.0f);
}

TEST_F(AudioManagerTest, OneShotsOverlapOnTheEffectPlayer) {
    for (const char* name : {"Silence", "Cursor", "Key_Oven"})
        am->audioClips.push_back(std::make_shared<AudioClip>(name, std::string(name) + ".wav", 2.0f));
    RecordingAudioOutput* out = engine.audio().recording();
    ASSERT_NE(out, nullptr);

    am->PlayOneShot(SE::none);
    am->PlayOneShot(SE::Cursor);
    am->PlayOneShot(SE::Cursor);
    engine.step(millis(16));

    std::vector<std::string> played;
    for (const AudioCommand& c : out->commands())
        if (c.kind == AudioCommandKind::OneShot) {
            EXPECT_EQ(c.source, am->se->id());
            played.push_back(c.clip);
        }
    EXPECT_EQ(played, (std::vector<std::string>{"Silence", "Cursor", "Cursor"})) << "none plays entry 0";
    const RecordedSource* se = out->source(am->se->id());
    ASSERT_NE(se, nullptr);
    EXPECT_EQ(se->oneShots.size(), 3u) << "each one-shot is its own voice";
    EXPECT_EQ(am->bgm->id(), 0u) << "the music player is not touched";

    // A muted effect player still takes the one-shot, at no gain.
    am->MuteButton("SE");
    out->clearCommands();
    am->PlayOneShot(SE::Key_Oven);
    ASSERT_EQ(out->commands().size(), 1u);
    EXPECT_EQ(out->commands().back().gain, 0.0f);
}

TEST_F(AudioManagerTest, ValueWithoutAClipEntryPlaysNothing) {
    am->audioClips.push_back(std::make_shared<AudioClip>("Silence", "Silence.wav", 1.0f));
    for (SE value : {SE::PaperTear, SE::Cursor, static_cast<SE>(-1), static_cast<SE>(12)}) {
        SCOPED_TRACE(static_cast<int>(value));
        logs.clear();
        am->PlayOneShot(value);
        EXPECT_EQ(logs.texts(LogLevel::Warning).size(), 1u);
    }
    EXPECT_EQ(engine.audio().recording()->commands().size(), 0u);
}
