// A save of the game's progress (SaveManager, one step of play: a solved lock,
// written whole to its file and replaced) against a bare program writing the same
// bytes to a temporary file, syncing it and renaming it over the old one. Both in
// a folder of their own under the system's temporary folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_platform.h"
#include "game/game_manager.h"
#include "progress/save_manager.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
    fs::path path = fs::temp_directory_path() / ("escape-save-bench-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The game's save store in a scene of its own, saving into `folder`.
struct Game {
    engine::HeadlessPlatform platform;
    std::unique_ptr<engine::Engine> engine;
    SaveManager* save = nullptr;

    explicit Game(const fs::path& folder) {
        platform.setDataFolder(folder.string());
        engine = std::make_unique<engine::Engine>(platform);
        auto scene = std::make_unique<engine::Scene>(*engine, "bench");
        engine::GameObject* o = scene->createObject("GameManager");
        auto* gm = o->addComponent<GameManager>();
        gm->title = "Bench";
        save = o->addComponent<SaveManager>();
        save->gm = gm;
        engine->setScene(std::move(scene));
        // A game well under way: forty steps saved before.
        for (int i = 0; i < 40; ++i) save->Save_Clear("Lock" + std::to_string(i));
    }
};

// Each save adds a step to forty, as the bare program's file has: the game starts
// again (untimed) every time.
void BM_SaveGame(benchmark::State& state) {
    Folder folder;
    std::unique_ptr<Game> game;
    for (auto _ : state) {
        state.PauseTiming();
        game.reset();
        game = std::make_unique<Game>(folder.path);
        state.ResumeTiming();
        game->save->Save_Clear("Step");
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(game->save->DataPath()));
}
// Every run starts a game (forty saves, untimed): a fixed count keeps it short.
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMicrosecond)->Iterations(200);

// The bytes of the game's own file after forty-one steps, each time.
void BM_SaveBare(benchmark::State& state) {
    Folder folder;
    std::string text;
    {
        Game game(folder.path);
        game.save->Save_Clear("Step");
        std::ifstream in(game.save->DataPath(), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const fs::path file = folder.path / "bare.json", temp = folder.path / "bare.json.tmp";
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0) {
            state.SkipWithError("cannot write");
            return;
        }
        ::close(fd);
        std::rename(temp.c_str(), file.c_str());
        const int dir = ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(dir);
        ::close(dir);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SaveBare)->Unit(benchmark::kMicrosecond);

}  // namespace
