/*
 * Logs one fixed line unless a derived class overrides it.
 */
#include "puzzles/effect.h"

#include "engine/core/log.h"

void Effect::Tests() { log().info("Base Class"); }
