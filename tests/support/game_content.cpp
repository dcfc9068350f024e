/*
 * Builds the content a game test runs on: a constructor copies a scene folder from the test data,
 * and the writing methods then add generated files under the same root. Pictures, atlases and
 * sounds are real files in their formats, made from flat colours and silence. writeTestGame()
 * calls those methods for the whole set of one game. A picture or atlas that cannot be written
 * throws, so the test stops during setup. A temporary folder goes away with the object, while a
 * folder named by the caller stays.
 */
#include "tests/support/game_content.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "engine/assets/image.h"
#include "tools/atlas_pack/atlas_pack.h"

namespace fs = std::filesystem;

namespace {
// Shared by the content folders and the atlas source folders. Together with the process id it
// keeps names apart, both between objects in one process and between test processes running at
// once.
std::atomic<int> counter{0};

// Turns a colour part from 0 to 1 into a byte, rounding to nearest: 0.5 gives 127.5 + 0.5 = 128,
// and 1 gives 255. Values must lie within 0 to 1, as nothing clamps them.
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(v * 255.0f + 0.5f); }
}  // namespace

GameContent::GameContent(const std::string& source) {
    const fs::path base = fs::temp_directory_path() /
                          ("escape_content_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // Process ids get reused, so a folder left by an earlier run could carry the same name, and
    // its old files would mix with the new ones.
    fs::remove_all(base);
    root_ = base / "content";
    data_ = base / "data";
    fs::create_directories(root_);
    fs::create_directories(data_);
    fs::copy(fs::path(ESCAPE_TEST_DATA) / source, root_, fs::copy_options::recursive);
}

GameContent::GameContent(const fs::path& folder, const std::string& source) : keep_(true) {
    root_ = folder;
    data_ = folder / "data";
    // Whatever `folder` held is deleted here, so it must not be a folder with anything worth
    // keeping.
    fs::remove_all(root_);
    fs::create_directories(root_);
    fs::copy(fs::path(ESCAPE_TEST_DATA) / source, root_, fs::copy_options::recursive);
}

GameContent::~GameContent() {
    if (keep_) return;
    std::error_code ec;
    // The parent of root_ is the temporary base, so this removes content and data together. The
    // error_code form is used because an exception leaving a destructor would end the program.
    fs::remove_all(root_.parent_path(), ec);
}

void GameContent::picture(const std::string& relative, engine::Color c, int width, int height) const {
    const fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    // Four bytes per pixel: the default 64 by 64 picture takes 16384 bytes.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = channel(c.r);
        rgba[i + 1] = channel(c.g);
        rgba[i + 2] = channel(c.b);
        rgba[i + 3] = channel(c.a);
    }
    std::string error;
    if (!engine::writePng(file, width, height, rgba, error)) throw std::runtime_error(error);
}

void GameContent::atlas(const std::string& relativeIndex, const std::vector<std::string>& names) const {
    // The single pictures go beside the content root, not in it, so only the packed atlas becomes
    // content.
    const fs::path source = root_.parent_path() / ("atlas_src_" + std::to_string(counter++));
    fs::create_directories(source);
    float shade = 0.1f;
    for (const std::string& name : names) {
        std::string error;
        // One shade fills all four channels, alpha included: 0.1 gives the byte 26.
        std::vector<std::uint8_t> rgba(32 * 32 * 4, channel(shade));
        if (!engine::writePng(source / (name + ".png"), 32, 32, rgba, error)) throw std::runtime_error(error);
        // Shades climb from 0.1 in steps of 0.07 to 0.94 and then start over, so neighbours differ
        // and the fourteenth picture repeats the first shade.
        shade = shade > 0.9f ? 0.1f : shade + 0.07f;
    }
    const fs::path index = root_ / relativeIndex;
    fs::create_directories(index.parent_path());
    std::string error;
    if (!engine::packFolder(source, index, engine::PackOptions{}, error)) throw std::runtime_error(error);
    fs::remove_all(source);
}

void GameContent::sound(const std::string& relative) const {
    const fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t samples = 441;  // 10 ms of silence at 44.1 kHz, 16-bit mono
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 36 header bytes plus 441 * 2 = 882
    // data bytes make 918.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    // Bytes per second, 88200: each mono sample takes 2 bytes.
    u32(44100 * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) u16(0);
}

void GameContent::writeTestGame() const {
    const std::string sprites = "Assets/Test/Sprites/";
    // Red rises by 0.2 per picture, so the four backgrounds differ from each other.
    for (int i = 0; i < 4; ++i)
        picture(sprites + "Room/Main_" + std::to_string(i) + ".png", {0.2f * static_cast<float>(i), 0.5f, 0.6f, 1});
    // The close-up pictures (roomSprites_name), one per view.
    for (const char* name : {"BoxView", "BoxView_After", "NoteView", "DoorView", "CabinetView", "ShelfView", "ExitView",
                             "SafeView", "PanelView", "LightsView", "TrayView", "LockSpriteView", "LockRotationView",
                             "LockColorView", "LockMoveView", "LockMoveAndScaleView", "LockAlphabetView", "VaseView",
                             "PotView", "ChestView", "DanboruView", "ClockView", "ArtView", "CrateView", "SmokeView",
                             "GardenView"})
        picture(sprites + "Room/" + name + ".png", {0.8f, 0.7f, 0.5f, 1});
    // In the list too, and also loaded on demand when the pot changes; the light is
    // loaded on demand only.
    for (const char* name : {"PotView_After", "FloorLamp_LightON"})
        picture(sprites + "Room/" + name + ".png", {0.9f, 0.9f, 0.6f, 1});
    for (const char* name : {"Coin", "Key", "Box_Key", "Book", "Fish", "Bone", "Seed", "Flower", "Cutter", "ChestKey",
                             "Crowbar", "Gear", "Brush"})
        picture(sprites + "ItemIcon/" + name + ".png", {1, 0.8f, 0.2f, 1});
    std::vector<std::string> digits;
    for (int i = 0; i < 10; ++i) digits.push_back("Num_" + std::to_string(i));
    for (const char* letter : {"A", "B", "C"}) digits.push_back(letter);
    atlas("ShareSpriteAtlas.spriteatlas", digits);
    atlas(sprites + "SpriteAtlas.spriteatlas", {"Lamp", "Drawer", "Plant", "Cat", "Cat_After", "Dog", "Dog_After", "Face0",
                                               "Face1", "Face2", "Chain_0", "Chain_1", "Lid_0", "Lid_1", "BoxLid",
                                               "Smoke_0", "Wing_0", "Wing_1"});
    sound("Assets/Test/BGM.wav");
    // The number in each name is the effect's SE value, which is how GameWorld::clip() spells it.
    for (int i = 0; i < 12; ++i) sound("Assets/Test/Sounds/SE_" + std::to_string(i) + ".wav");
}
