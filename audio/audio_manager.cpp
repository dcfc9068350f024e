/*
 * Music and effects each have one audio source, which holds that channel's mute flag, while its
 * slider holds the volume. The block images mirror the flags. A volume change goes to the mixer
 * and may flip the mute through MuteButton; SaveData_Load sets flags, sliders and images together.
 */
#include "audio/audio_manager.h"

#include "engine/core/log.h"

void AudioManager::PlayOneShot(SE audioName) {
    // A negative value wraps to a huge size_t here, so the single upper-bound test rejects it too.
    const auto index = static_cast<std::size_t>(audioName);
    // A value outside the clip list is a content fault; it must not read past the list.
    if (index >= audioClips.size()) {
        log().warning("no sound-effect clip for SE " + std::to_string(static_cast<int>(audioName)));
        return;
    }
    se->playOneShot(audioClips[index]);
}

void AudioManager::BgmClip(engine::AudioClipPtr audioClip) { bgm->setClip(std::move(audioClip)); }

void AudioManager::BgmPlay() { bgm->play(); }

void AudioManager::MuteButton(std::string type) {
    if (type == "BGM") {
        bgm->setMute(!bgm->mute());
        bgmBlock->setEnabled(bgm->mute());
    } else if (type == "SE") {
        se->setMute(!se->mute());
        seBlock->setEnabled(se->mute());
    }
    log().info("ミュート：" + type);
}

void AudioManager::SetBGM(float volume) {
    audioMixer->setFloat("BGMVol", volume);
    // MuteButton toggles, so the current flag is tested first. With a minimum of -80, say, a first
    // -80 mutes, a repeated -80 changes nothing, and -79 unmutes.
    if (volume == bgmSlider->minValue() && !bgm->mute()) {
        MuteButton("BGM");
        return;
    }
    if (volume > bgmSlider->minValue() && bgm->mute()) MuteButton("BGM");
}

void AudioManager::SetSE(float volume) {
    audioMixer->setFloat("SEVol", volume);
    if (volume == seSlider->minValue() && !se->mute()) {
        MuteButton("SE");
        return;
    }
    if (volume > seSlider->minValue() && se->mute()) MuteButton("SE");
}

void AudioManager::SaveData_Load(bool bgmMute, bool seMute, float bgmVol, float seVol) {
    bgmSlider->setValue(bgmVol);
    seSlider->setValue(seVol);
    // Set after the sliders, so the saved flags win over any mute a slider change might have
    // toggled.
    bgm->setMute(bgmMute);
    se->setMute(seMute);
    bgmBlock->setEnabled(bgm->mute());
    seBlock->setEnabled(se->mute());
}

bool AudioManager::Mute(const std::string& type) const {
    if (type == "BGM") return bgm->mute();
    if (type == "SE") return se->mute();
    return false;
}

float AudioManager::Volume(const std::string& type) const {
    if (type == "BGM") return bgmSlider->value();
    if (type == "SE") return seSlider->value();
    return 0.0f;
}
