/*
 * Looks up the game manager once, then starts FlagManager as the manager's routine.
 */
#include "game/flag.h"

#include "engine/core/scene.h"
#include "game/game_manager.h"

void Flag::onCreate() { gm = findGameManager(scene()); }

void Flag::Action(Type type) { gm->startRoutine(gm->FlagManager(type), "FlagManager"); }
