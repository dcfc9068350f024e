/*
 * Ties text names to the SE enumerators and to AudioManager's members, so that both can be looked
 * up by string through the type registry. The enum is registered before the component whose
 * PlayOneShot takes it.
 */
#include "audio/audio_types.h"

#include "audio/audio_manager.h"
#include "engine/assets/asset_codecs.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"

void registerAudioTypes(engine::TypeRegistry& types) {
    // Each string is written out separately from its enumerator, so renaming one in C++ leaves the
    // registered name as it was. A new SE needs its own entry here.
    types.addEnum<SE>("SE", {{"none", SE::none},
                             {"Cursor", SE::Cursor},
                             {"Key_Oven", SE::Key_Oven},
                             {"UnPlug", SE::UnPlug},
                             {"PlugIN", SE::PlugIN},
                             {"Enter", SE::Enter},
                             {"Pi", SE::Pi},
                             {"Door", SE::Door},
                             {"Match", SE::Match},
                             {"IshiKudakeru", SE::IshiKudakeru},
                             {"Card", SE::Card},
                             {"PaperTear", SE::PaperTear}});

    // BgmClip, SaveData_Load and the getters are not bound here; C++ code calls them directly.
    types.add<AudioManager>("AudioManager")
        .field("bgm", &AudioManager::bgm)
        .field("se", &AudioManager::se)
        .field("audioMixer", &AudioManager::audioMixer)
        .field("audioClips", &AudioManager::audioClips)
        .field("bgmBlock", &AudioManager::bgmBlock)
        .field("seBlock", &AudioManager::seBlock)
        .field("bgmSlider", &AudioManager::bgmSlider)
        .field("seSlider", &AudioManager::seSlider)
        .method("PlayOneShot", &AudioManager::PlayOneShot)
        .method("BgmPlay", &AudioManager::BgmPlay)
        .method("MuteButton", &AudioManager::MuteButton)
        .method("SetBGM", &AudioManager::SetBGM)
        .method("SetSE", &AudioManager::SetSE);
}
