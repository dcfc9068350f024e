// The one place that puts every game folder's registrations together, in the order
// they need: enumerations before the bindable operations that take them (an operation
// learns its argument's value names when it is registered), base types before the
// types derived from them.
#include "game/game_types.h"

#include "ads/ads_types.h"
#include "audio/audio_types.h"
#include "devtools/devtools_types.h"
#include "game/flow_types.h"
#include "hints/hint_types.h"
#include "layout/layout_types.h"
#include "progress/progress_types.h"
#include "puzzles/button_types.h"
#include "puzzles/character_types.h"
#include "puzzles/dial_types.h"
#include "puzzles/gimmick_types.h"

void registerGameTypes(engine::TypeRegistry& types) {
    registerAudioTypes(types);  // the sound-effect names, taken by operations everywhere
    registerProgressTypes(types);
    registerFlowTypes(types);
    registerLayoutTypes(types);
    registerButtonTypes(types);
    registerCharacterTypes(types);
    registerGimmickTypes(types);
    registerDialTypes(types);
    registerDevtoolsTypes(types);
    registerHintTypes(types);
    registerAdsTypes(types);
}
