/*
 * Replaces the base log line without calling the base version.
 */
#include "puzzles/effect_game1.h"

#include "engine/core/log.h"

void Effect_Game1::Tests() { log().info("Game1 Class"); }
