// A throwaway content folder for game tests: the scene files of tests/data/game are
// copied in, and pictures, atlases and sounds are generated, so no binary test files
// live in the repository.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.h"

class GameContent {
public:
    // Copies tests/data/<source> into a new temporary folder.
    explicit GameContent(const std::string& source = "game");
    // Copies tests/data/<source> into `folder` (emptied first) and leaves it there: the
    // content a command of the suite runs over.
    GameContent(const std::filesystem::path& folder, const std::string& source);
    ~GameContent();
    GameContent(const GameContent&) = delete;
    GameContent& operator=(const GameContent&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // A per-user data folder beside the content, for the save files.
    const std::filesystem::path& dataFolder() const { return data_; }

    // A plain picture at `relative` ("Assets/Test/Sprites/Room/Main_0.png").
    void picture(const std::string& relative, engine::Color color, int width = 64, int height = 64) const;
    // An atlas index (and its PNG) holding one plain picture per name.
    void atlas(const std::string& relativeIndex, const std::vector<std::string>& names) const;
    // A short silent WAV file.
    void sound(const std::string& relative) const;

    // Everything the test game "Test" loads: room and close-up pictures, item icons,
    // the two atlases, the music and the twelve sound effects.
    void writeTestGame() const;

private:
    std::filesystem::path root_;
    std::filesystem::path data_;
    bool keep_ = false;
};
