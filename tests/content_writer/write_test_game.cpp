// write_test_game FOLDER: writes the test game's content (its scenes and clue marks,
// and the pictures, atlases and sounds the tests generate) into FOLDER, for the
// commands the suite runs over it.
#include <cstdio>
#include <exception>

#include "tests/support/game_content.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_test_game FOLDER\n");
        return 2;
    }
    try {
        GameContent content(argv[1], "game");
        content.writeTestGame();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "write_test_game: %s\n", e.what());
        return 1;
    }
    return 0;
}
