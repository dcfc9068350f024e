/*
 * Forwards Finish to the game manager's ArrowFinish and keeps no state.
 */
#include "game/room_move.h"

#include "game/game_manager.h"

void RoomMove::Finish() { gm->ArrowFinish(); }
