// The one component that sounds: the music player, the sound-effect player, the
// mixer with its two volume parameters, the sound-effect clips indexed by SE, the two
// volume sliders of the settings panel and the two images that mark a muted channel.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

class AudioManager : public engine::Component {
public:
    enum class SE : int {
        none = 0,
        Cursor = 1,
        Key_Oven = 2,
        UnPlug = 3,
        PlugIN = 4,
        Enter = 5,
        Pi = 6,
        Door = 7,
        Match = 8,
        IshiKudakeru = 9,
        Card = 10,
        PaperTear = 11,
    };

    // Scene.
    engine::Ref<engine::AudioSource> bgm;
    engine::Ref<engine::AudioSource> se;
    engine::Ref<engine::AudioMixer> audioMixer;
    std::vector<engine::AudioClipPtr> audioClips;
    engine::Ref<engine::Image> bgmBlock;
    engine::Ref<engine::Image> seBlock;
    engine::Ref<engine::Slider> bgmSlider;
    engine::Ref<engine::Slider> seSlider;

    void PlayOneShot(SE audioName);
    void BgmClip(engine::AudioClipPtr audioClip);
    void BgmPlay();
    void MuteButton(std::string type);
    void SetBGM(float volume);
    void SetSE(float volume);
    void SaveData_Load(bool bgmMute, bool seMute, float bgmVol, float seVol);
    engine::AudioSource* AudioSourceGet() const { return bgm.get(); }
    bool Mute(const std::string& type) const;
    float Volume(const std::string& type) const;
};

using SE = AudioManager::SE;
