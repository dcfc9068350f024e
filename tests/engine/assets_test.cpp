// The asset loader on a temporary content folder: address confinement, missing and
// broken content, completion of asynchronous loads on the virtual clock, caching and
// release, the atlas format through the packer, audio clip resolution, and the scene
// field codecs for asset references.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/assets/asset_codecs.h"
#include "engine/assets/asset_loader.h"
#include "engine/assets/image.h"
#include "engine/assets/wav_header.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_platform.h"
#include "tools/atlas_pack/atlas_pack.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using PixelFn = std::function<std::array<std::uint8_t, 4>(int x, int y)>;

// A picture whose every pixel tells where it lies, so a misplaced copy shows.
std::array<std::uint8_t, 4> coordinates(int x, int y) {
    // The casts keep the low eight bits, so the values repeat every 256 pixels: x = 300 is stored
    // as 44. Alpha is 255, which makes a picture drawn with this function fully opaque.
    return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255};
}

// Decodes the pixels first, as a front end does when it draws the texture.
std::array<std::uint8_t, 4> pixelAt(const Texture& t, int x, int y) {
    // A texture that cannot be decoded reads as four zeros. `coordinates` gives alpha 255, so a
    // failed decode cannot pass for one of its pixels.
    if (!t.ensurePixels()) return {0, 0, 0, 0};
    // Rows are stored top to bottom, four bytes a pixel: in a picture 3 wide, pixel (2, 1) starts
    // at byte (1 * 3 + 2) * 4 = 20. Widening before the multiplication keeps the product out of
    // `int`.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)) * 4;
    return {t.rgba[i], t.rgba[i + 1], t.rgba[i + 2], t.rgba[i + 3]};
}

// Creates the parent folders and replaces the file if it exists. The length comes from the view,
// so zero bytes inside `text` are written too, which the forged PNG and WAV files depend on. The
// temporary stream closes at the end of its statement, so the file is complete on return.
void writeText(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Builds the RGBA bytes by calling `pixel` for each position and encodes them as a PNG, creating
// the parent folders first. It must return void, because ASSERT_TRUE leaves the function with a
// plain `return`.
void writePicture(const fs::path& file, int w, int h, const PixelFn& pixel = coordinates) {
    fs::create_directories(file.parent_path());
    std::vector<std::uint8_t> rgba;
    // Row by row from the top, the order in which `pixelAt` indexes the decoded bytes.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (std::uint8_t c : pixel(x, y)) rgba.push_back(c);
    std::string error;
    // A failure here ends this helper only; the calling test is marked failed but goes on to its
    // next statement.
    ASSERT_TRUE(writePng(file, w, h, rgba, error)) << error;
}

// Four bytes, highest first, the order PNG uses for its lengths and sizes: 100 becomes 00 00 00 64
// in hex.
std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A PNG chunk; its checksum is left zero: these files are refused before it is read.
std::string pngChunk(const char* type, std::string_view data) {
    // The length field counts the data alone, not the four type letters or the checksum, so an
    // empty chunk such as IEND takes 12 bytes in the file.
    return be32(static_cast<std::uint32_t>(data.size())) + type + std::string(data) + be32(0);
}

// The PNG signature and a header for a `w` x `h` picture (8-bit, colour type 0 grey or
// 6 RGBA), followed by `rest`.
std::string forgedPng(std::uint32_t w, std::uint32_t h, std::string_view rest, char colourType = 6) {
    // The 13 bytes of an IHDR: width, height, then bit depth 8, the colour type, and zeros for
    // compression, filter and interlace. The braces build the string from single characters, so
    // the zeros are kept.
    const std::string header = be32(w) + be32(h) + std::string{8, colourType, 0, 0, 0};
    // Signature and IHDR chunk together take 8 + 25 = 33 bytes; what the individual case wants to
    // break follows in `rest`.
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + std::string(rest);
}

// Four bytes, lowest first, the order RIFF uses: the mirror of `be32`, which serves the PNG files.
std::string le32(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

// A RIFF/WAVE file of the given chunks after "WAVE"; `fmt` is a mono 16-bit 8000 Hz
// format chunk.
std::string riffWave(std::string_view chunks) {
    // The RIFF size counts what follows it: the four letters "WAVE" plus the chunks. It is right
    // even where a chunk inside claims too much, so only that chunk is wrong in the file.
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + std::string(chunks);
}
// The 16 bytes are the PCM tag 1, one channel, 8000 samples a second, 16000 bytes a second, two
// bytes a sample frame and 16 bits a sample. The literals hold zero bytes, so their lengths are
// given; without them the strings would stop at the first zero.
const std::string kWavFmt = "fmt " + le32(16) + std::string("\x01\x00\x01\x00", 4) + le32(8000) + le32(16000) +
                            std::string("\x02\x00\x10\x00", 4);

// A mono 16-bit WAV of `samples` samples at `rate` Hz.
void writeWav(const fs::path& file, std::uint32_t rate, std::uint32_t samples) {
    // The clip's length in seconds is `samples / rate`: 11025 samples at 22050 Hz play for 0.5 s.
    // The content is silence.
    fs::create_directories(file.parent_path());
    std::string out;
    auto u32 = [&](std::uint32_t v) {
        // Lowest byte first, independent of the byte order of the machine running the test.
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](std::uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    // Two bytes a sample, as there is one 16-bit channel.
    const std::uint32_t dataSize = samples * 2;
    out += "RIFF";
    u32(36 + 8 + dataSize);  // with a LIST chunk the reader must skip
    out += "WAVE";
    out += "LIST";
    u32(4);
    out += "INFO";
    out += "fmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second. Together with the data size it yields the length: 8000 samples at 8000 Hz
    // are 16000 bytes at 16000 bytes a second, one second.
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataSize);
    out.append(dataSize, '\0');
    std::ofstream(file, std::ios::binary) << out;
}

// A component whose coroutine awaits a sprite load and notes what arrived and when on the virtual
// clock. `resumedAt` stays empty until the coroutine has gone past its await, so a test can tell a
// waiting routine from a finished one.
class Waiter : public Component {
public:
    SpritePtr sprite;
    std::optional<Micros> resumedAt;
    // The operation is taken by value, so the coroutine keeps its own handle while suspended; the
    // caller can go on asking its own copy whether it is done.
    Task<> waitFor(AsyncOperation<SpritePtr> op) {
        sprite = co_await op;
        // Read straight after the await, so it is the moment of resumption and not the time of the
        // request.
        resumedAt = engine().clock().now();
    }
};

// The least a codec needs to read a field outside a scene file: the engine, through which the
// asset loader is reached. References to objects are refused with an exception, so a codec that
// asked for one would make its test fail.
class TestLoadContext : public LoadContext {
public:
    explicit TestLoadContext(Engine& e) : engine_(e) {}
    Engine& engine() override { return engine_; }
    void resolveObject(const Json&, std::function<void(GameObject&, int)>) override {
        throw ContentError("no objects here");
    }
    // Null stands for a definition that was not found; no definitions exist in these tests.
    const Json* definition(std::string_view, std::string_view) override { return nullptr; }

private:
    Engine& engine_;
};

// Gives each test an engine on the headless platform, an empty content folder and a log capture.
// `content` lies inside `dir`, so a test can put files beside it that are outside the content
// folder yet still removed in TearDown. Time moves only when a test calls `engine->step`.
struct AssetsTest : ::testing::Test {
    fs::path dir;
    fs::path content;
    HeadlessPlatform platform;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<LogCapture> logs;

    void SetUp() override {
        // Process id, suite and test name together form the folder name, so tests running in
        // parallel processes do not share files.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("assets_test_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        // Clears what an interrupted run with the same process id may have left behind; a stale
        // file could turn an expected miss into a hit.
        fs::remove_all(dir);
        content = dir / "content";
        fs::create_directories(content);
        // The content folder exists before the engine is built on it, and the capture is attached
        // last because it needs the engine's log.
        engine = std::make_unique<Engine>(platform, EngineConfig{content});
        logs = std::make_unique<LogCapture>(engine->log());
    }
    void TearDown() override {
        // The capture was built on the engine's log, so it goes before the engine; the files are
        // deleted once nothing uses them.
        logs.reset();
        engine.reset();
        // With an error code, `remove_all` reports a failure there instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    AssetLoader& assets() { return engine->assets(); }
    // Looks for `text` in the captured lines above Info level. Lines pile up until
    // `logs->clear()`, so a test that checks several cases clears the log before each one;
    // otherwise a line from an earlier case would satisfy the check.
    bool warned(std::string_view text) const {
        for (const auto& l : logs->lines())
            if (l.level != LogLevel::Info && l.text.find(text) != std::string::npos) return true;
        return false;
    }
    // Packs pictures written to <dir>/src into the content folder at `indexAddress`.
    PackedAtlas packInto(const std::string& indexAddress, PackOptions options = {}) {
        // On failure the test is marked failed and an empty atlas is returned, so the caller can
        // read the result without checking it first.
        std::string error;
        auto packed = packFolder(dir / "src", content / indexAddress, options, error);
        EXPECT_TRUE(packed) << error;
        return packed ? *packed : PackedAtlas{};
    }
};

}  // namespace

// ---- addresses ----

TEST_F(AssetsTest, RefusesAddressesThatLeaveTheContentFolder) {
    // Files the refused addresses would reach if joined naively, so a refusal is not
    // mistaken for a missing file.
    writePicture(dir / "outside.png", 2, 2);
    writePicture(content / "a.png", 2, 2);
    writePicture(content / "Assets" / "a.png", 2, 2);
    struct Case {
        std::string address;
        std::string reason;
    };
    // Each address is paired with a fragment of the reason it must be refused for. The NUL case
    // gives its length, 10, because the literal would otherwise end at the zero byte and become
    // "a.png", a file that exists.
    const std::vector<Case> refused = {
        {(dir / "outside.png").string(), "absolute"},
        {"../outside.png", "'..' segment"},
        {"Assets/../../outside.png", "'..' segment"},
        {"Assets/..", "'..' segment"},
        {"Assets\\a.png", "backslash"},
        {"Assets//a.png", "empty segment"},
        {"/a.png", "absolute"},
        {"Assets/", "empty segment"},
        {"", "empty"},
        {std::string("a.png\0.txt", 10), "NUL"},
        {"Assets/a\n.png", "control character"},
        {"Assets/a\x7f.png", "control character"},
        {"./a.png", "'.' segment"},
        {"Assets/./a.png", "'.' segment"},
        {"C:/a.png", "colon"},
    };
    for (const Case& c : refused) {
        // Cleared for each address, so the reason found below belongs to this one.
        logs->clear();
        EXPECT_EQ(assets().loadSpriteNow(c.address), nullptr) << c.address;
        EXPECT_TRUE(warned("refused")) << c.address;
        EXPECT_TRUE(warned(c.reason)) << c.address;
        // Atlases and clips must refuse the same addresses as sprites; for them only the empty
        // result is checked.
        EXPECT_EQ(assets().loadAtlasNow(c.address), nullptr) << c.address;
        EXPECT_EQ(assets().loadAudioClipNow(c.address), nullptr) << c.address;
    }
    // This address was already refused in the loop; after the clear it has to be reported again,
    // so a repeated refusal is not silent.
    logs->clear();
    assets().loadSpriteNow("../outside.png");
    EXPECT_TRUE(warned("\"../outside.png\"")) << "the line names the address";

    // Dots are refused only when "." or ".." is a whole segment: "a..b.png", ".hidden.png" and a
    // folder named "..." are ordinary names. Spaces and the non-ASCII bytes of a UTF-8 name are
    // accepted too.
    const std::vector<std::string> accepted = {"a.png", "Assets/Game1/Sprites/Room/Main_0.png", "Assets/a b/ノート.png",
                                               "Assets/a..b.png", "Assets/.hidden.png", "Assets/.../x.png"};
    for (const std::string& address : accepted) {
        writePicture(content / address, 2, 2);
        logs->clear();
        EXPECT_NE(assets().loadSpriteNow(address), nullptr) << address;
        EXPECT_FALSE(warned("refused")) << address;
    }
}

// The addresses here are well formed, so the refusal must come from where a link leads. Links to a
// folder, a picture, a sidecar and an atlas picture are tried; those that stay inside the content
// folder keep working.
TEST_F(AssetsTest, RefusesALinkOutOfTheContentFolder) {
    writePicture(dir / "secret" / "s.png", 2, 2);
    writePicture(dir / "secret.png", 2, 2);
    writePicture(content / "real" / "r.png", 2, 2);
    // A linked folder and a linked file both lead out, and `inner` leads to another folder of the
    // content. The targets are real pictures, so a refusal cannot come from a missing file.
    fs::create_directory_symlink(dir / "secret", content / "linkdir");
    fs::create_symlink(dir / "secret.png", content / "link.png");
    fs::create_directory_symlink(content / "real", content / "inner");

    for (const char* address : {"linkdir/s.png", "link.png"}) {
        logs->clear();
        EXPECT_EQ(assets().loadSpriteNow(address), nullptr) << address;
        EXPECT_TRUE(warned("outside the content folder")) << address;
    }
    EXPECT_NE(assets().loadSpriteNow("inner/r.png"), nullptr) << "a link that stays inside is fine";

    // A sidecar is a file of its own: a link from the content folder to one outside is
    // not read, though the picture beside it is.
    writeText(dir / "secret.meta.json", R"({"pixelsPerUnit": 20, "pivot": [0, 1]})");
    // The picture is an ordinary file; only the sidecar beside it is a link.
    writePicture(content / "plain.png", 2, 2);
    fs::create_symlink(dir / "secret.meta.json", content / "plain.png.meta.json");
    logs->clear();
    SpritePtr plain = assets().loadSpriteNow("plain.png");
    ASSERT_NE(plain, nullptr);
    // 100 and the centre are the defaults. The sidecar outside says 20 and (0, 1), so either value
    // would give away that it had been read.
    EXPECT_FLOAT_EQ(plain->pixelsPerUnit(), 100.0f);
    EXPECT_EQ(plain->pivot(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(warned("plain.png.meta.json: it leads outside the content folder"));
    writeText(content / "real" / "meta.json", R"({"pixelsPerUnit": 20})");
    writePicture(content / "near.png", 2, 2);
    fs::create_symlink(content / "real" / "meta.json", content / "near.png.meta.json");
    SpritePtr near = assets().loadSpriteNow("near.png");
    ASSERT_NE(near, nullptr);
    EXPECT_FLOAT_EQ(near->pixelsPerUnit(), 20.0f) << "a sidecar linked inside is read";

    // So is an atlas's picture.
    fs::create_directories(content / "atlas");
    // The index itself is a plain file in the content folder and its 1 x 1 rectangle fits the 2 x
    // 2 picture, which leaves the linked image as the only reason to refuse the atlas.
    fs::create_symlink(dir / "secret.png", content / "atlas" / "img.png");
    writeText(content / "atlas" / "index.spriteatlas",
              R"({"image": "img.png", "sprites": [{"name": "a", "x": 0, "y": 0, "w": 1, "h": 1}]})");
    logs->clear();
    EXPECT_EQ(assets().loadAtlasNow("atlas/index"), nullptr);
    EXPECT_TRUE(warned("lies outside the content folder"));
}

// A missing asset gives an empty pointer and a log line with its kind and address, not an
// exception. The asynchronous load keeps the same rule and still completes.
TEST_F(AssetsTest, MissingAssetsGiveEmptyResultsAndALogLine) {
    // The address "BGM" names an existing folder, so a check for mere existence would wrongly find
    // a clip there.
    writeText(content / "BGM" / "readme.txt", "a folder named like the clip");
    // The three loaders return different pointer types; the function reduces each to whether its
    // result is empty, so one loop can check them.
    struct Case {
        std::string kind;
        std::function<bool()> loadIsEmpty;
        std::string address;
    };
    const std::vector<Case> cases = {
        {"sprite", [&] { return !assets().loadSpriteNow("Assets/Game1/Sprites/Room/None.png"); },
         "Assets/Game1/Sprites/Room/None.png"},
        {"atlas", [&] { return !assets().loadAtlasNow("NoAtlas"); }, "NoAtlas"},
        {"audio clip", [&] { return !assets().loadAudioClipNow("BGM"); }, "BGM"},
    };
    for (const Case& c : cases) {
        logs->clear();
        EXPECT_TRUE(c.loadIsEmpty()) << c.kind;
        EXPECT_TRUE(warned("asset not found: " + c.kind + " \"" + c.address + "\"")) << c.kind;
    }

    // Without a file the operation must still finish, with a null result; a coroutine awaiting it
    // would otherwise hang forever.
    auto op = assets().loadSprite("Assets/none.png");
    engine->step(millis(16));
    ASSERT_TRUE(op.done());
    EXPECT_EQ(op.result(), nullptr);
}

// ---- asynchronous completion ----

TEST_F(AssetsTest, AsyncLoadsCompleteOnTheClockNeverInsideTheCall) {
    writePicture(content / "Assets/Game1/Sprites/Room/Main_0.png", 4, 4);
    // The waiter is attached to an object of a scene, as a component needs to be for its routine
    // to run under the engine's clock.
    Waiter* waiter = engine->newScene("s").createObject("w")->addComponent<Waiter>();

    // Already cached, the load still waits for the next step.
    ASSERT_NE(assets().loadSpriteNow("Assets/Game1/Sprites/Room/Main_0.png"), nullptr);
    auto op = assets().loadSprite("Assets/Game1/Sprites/Room/Main_0.png");
    EXPECT_FALSE(op.done());
    waiter->startRoutine(waiter->waitFor(op));
    // Starting the routine does not carry it past the await, so code after a `co_await` never runs
    // inside the call that started it here.
    EXPECT_FALSE(waiter->resumedAt);
    // One microsecond, the smallest step of the clock. With the default latency that is enough,
    // and the clock, still at 0, then reads 1.
    engine->step(1);
    ASSERT_TRUE(waiter->resumedAt);
    EXPECT_EQ(*waiter->resumedAt, 1);
    ASSERT_NE(waiter->sprite, nullptr);
    EXPECT_EQ(waiter->sprite->name(), "Main_0");

    // The sprite is in the cache throughout, so the delay measured is the set latency and not the
    // reading of the file.
    for (int ms : {16, 300, 1000}) {
        assets().setLatency(millis(ms));
        // Taken before the request. The clock has moved on in earlier rounds, so the expected time
        // is relative: requested at t with 300 ms, it must resume at t + 300 ms.
        const Micros requested = engine->clock().now();
        waiter->resumedAt.reset();
        auto later = assets().loadSprite("Assets/Game1/Sprites/Room/Main_0.png");
        waiter->startRoutine(waiter->waitFor(later));
        // Stops one microsecond short of the due time, where the load must still be open; the next
        // single step reaches it exactly.
        engine->step(millis(ms) - 1);
        EXPECT_FALSE(later.done()) << ms << " ms";
        engine->step(1);
        ASSERT_TRUE(waiter->resumedAt) << ms << " ms";
        EXPECT_EQ(*waiter->resumedAt, requested + millis(ms));
    }
}

TEST_F(AssetsTest, AFileWrittenAfterTheRequestIsFoundAtCompletion) {
    // The load happens when it completes, as on a device the asset arrives then.
    assets().setLatency(millis(100));
    // Nothing exists at this address yet. If the file were looked up here, the result would be
    // null even though the picture is written before the load is due.
    auto op = assets().loadSprite("late.png");
    writePicture(content / "late.png", 2, 2);
    engine->step(millis(100));
    ASSERT_TRUE(op.done());
    EXPECT_NE(op.result(), nullptr);
}

// ---- caching, release, sprite properties ----

TEST_F(AssetsTest, SameAddressGivesTheSameObjectWhileLoaded) {
    writePicture(content / "Assets/a.png", 2, 2);
    writePicture(dir / "src" / "Num_0.png", 2, 2);
    packInto("ShareSpriteAtlas.spriteatlas");
    // 8000 samples at 8000 Hz, one second of silence.
    writeWav(content / "Assets/Game1/BGM.wav", 8000, 8000);

    SpritePtr first = assets().loadSpriteNow("Assets/a.png");
    // Counts as a request of its own although the sprite is cached; it has to deliver the object
    // the first load returned.
    auto op = assets().loadSprite("Assets/a.png");
    engine->step(1);
    EXPECT_EQ(op.result(), first);
    EXPECT_EQ(assets().loadSpriteNow("Assets/a.png"), first);
    // One immediate load, one asynchronous and one more immediate: requests are counted whether or
    // not the cache answers them.
    EXPECT_EQ(assets().requestCount("Assets/a.png"), 3);

    AtlasPtr atlas = assets().loadAtlasNow("ShareSpriteAtlas");
    ASSERT_NE(atlas, nullptr);
    // The address with its extension and the one without lead to the same file, and the cache must
    // see them as one.
    EXPECT_EQ(assets().loadAtlasNow("ShareSpriteAtlas.spriteatlas"), atlas) << "one file, one atlas";
    AudioClipPtr clip = assets().loadAudioClipNow("Assets/Game1/BGM");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(assets().loadAudioClipNow("Assets/Game1/BGM"), clip);

    // Three sprite, two atlas and two clip requests, recorded in the order made. Index 1 is
    // therefore the asynchronous sprite load and index 3 the first atlas load.
    ASSERT_EQ(assets().requests().size(), 7u);
    EXPECT_EQ(assets().requests()[1].mode, LoadMode::Async);
    EXPECT_EQ(assets().requests()[3].kind, AssetKind::Atlas);
}

// Release takes a sprite out of the loader's cache, while holders of the pointer keep its name,
// texture and pixels. The next load of the address builds a new sprite with a new texture.
TEST_F(AssetsTest, ReleaseKeepsTheSpriteValidForItsHolders) {
    writePicture(content / "Assets/Game1/Sprites/Room/Box_After.png", 3, 2);
    SpritePtr held = assets().loadSpriteNow("Assets/Game1/Sprites/Room/Box_After.png");
    ASSERT_NE(held, nullptr);
    // Noted before the release, to show that the held sprite keeps its texture and that the later
    // load gets another.
    const std::uint64_t textureId = held->texture()->id;

    assets().release(held);
    EXPECT_TRUE(held->released());
    EXPECT_FALSE(assets().isSpriteLoaded("Assets/Game1/Sprites/Room/Box_After.png"));
    EXPECT_EQ(held->name(), "Box_After");
    ASSERT_NE(held->texture(), nullptr) << "it may still be on screen";
    EXPECT_EQ(held->texture()->id, textureId);
    // The last pixel of the 3 x 2 picture. Nothing has read the pixels before, so decoding must
    // still work after the release.
    EXPECT_EQ(pixelAt(*held->texture(), 2, 1), coordinates(2, 1));

    SpritePtr again = assets().loadSpriteNow("Assets/Game1/Sprites/Room/Box_After.png");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, held) << "a released sprite is not handed out again";
    EXPECT_FALSE(again->released());
    EXPECT_NE(again->texture()->id, textureId);

    logs->clear();
    // By now the address belongs to `again`. Releasing the old sprite a second time may only log a
    // warning; a release that went by address would drop the new sprite, which the last check
    // rules out.
    assets().release(held);
    EXPECT_TRUE(warned("already released"));
    // A null sprite is reported in the log and otherwise ignored.
    assets().release(nullptr);
    EXPECT_TRUE(warned("no sprite"));
    EXPECT_TRUE(assets().isSpriteLoaded("Assets/Game1/Sprites/Room/Box_After.png")) << "the new load stays held";
}

// Three pictures: without a sidecar, with a valid one, and with one whose value has the wrong
// type. The last falls back to the defaults with a warning.
TEST_F(AssetsTest, SpriteTakesItsNameAndPixelsFromTheFileAndItsSidecar) {
    writePicture(content / "Assets/Room/Main_0.png", 5, 3);
    writePicture(content / "Assets/Room/Main_1.png", 40, 20);
    writeText(content / "Assets/Room/Main_1.png.meta.json", R"({"pixelsPerUnit": 20, "pivot": [0, 1]})");
    writePicture(content / "Assets/Room/Main_2.png", 2, 2);
    writeText(content / "Assets/Room/Main_2.png.meta.json", R"({"pixelsPerUnit": "many"})");

    SpritePtr plain = assets().loadSpriteNow("Assets/Room/Main_0.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->name(), "Main_0");
    // Without a sidecar the rectangle is the whole picture, the pivot its centre and the scale 100
    // pixels per unit.
    EXPECT_EQ(plain->rect(), (Rect{0, 0, 5, 3}));
    EXPECT_EQ(plain->pivot(), Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(plain->pixelsPerUnit(), 100.0f);
    const Texture& t = *plain->texture();
    EXPECT_EQ(t.width, 5);
    EXPECT_EQ(t.height, 3);
    EXPECT_EQ(pixelAt(t, 0, 0), coordinates(0, 0)) << "rows run top to bottom";
    EXPECT_EQ(pixelAt(t, 4, 2), coordinates(4, 2));

    SpritePtr meta = assets().loadSpriteNow("Assets/Room/Main_1.png");
    ASSERT_NE(meta, nullptr);
    EXPECT_FLOAT_EQ(meta->pixelsPerUnit(), 20.0f);
    EXPECT_EQ(meta->pivot(), Vec2(0.0f, 1.0f));
    // Size in units is pixels over pixels per unit: 40 / 20 = 2 wide and 20 / 20 = 1 high.
    EXPECT_EQ(meta->size(), Vec2(2.0f, 1.0f));
    EXPECT_NE(meta->texture()->id, plain->texture()->id);

    logs->clear();
    SpritePtr broken = assets().loadSpriteNow("Assets/Room/Main_2.png");
    ASSERT_NE(broken, nullptr) << "a bad sidecar costs only its values";
    EXPECT_FLOAT_EQ(broken->pixelsPerUnit(), 100.0f);
    EXPECT_TRUE(warned("Main_2.png.meta.json"));
}

// Sidecar numbers are parsed as doubles but stored as floats, so they must be judged after the
// conversion. A refused sidecar leaves the defaults in place and the picture usable.
TEST_F(AssetsTest, SidecarValuesAreCheckedAsTheFloatsTheyBecome) {
    writePicture(content / "Assets/p.png", 4, 4);
    struct Case {
        std::string json;
        std::string reason;
    };
    // 1e-50 is positive as a double but 0 as a float, and 1e39 is finite as a double but infinite
    // as a float, whose largest value is about 3.4e38. 1e400 is beyond a double, so the parser
    // already rejects it. The 100000 nested brackets must be stopped by the depth limit.
    const std::vector<Case> cases = {
        {R"({"pixelsPerUnit": 1e-50})", "\"pixelsPerUnit\" must be a positive number"},
        {R"({"pixelsPerUnit": -1e-50})", "\"pixelsPerUnit\" must be a positive number"},
        {R"({"pixelsPerUnit": 1e39})", "\"pixelsPerUnit\" must be a positive number"},
        {R"({"pivot": [1e39, 0]})", "\"pivot\" must be finite"},
        {R"({"pixelsPerUnit": 1e400})", "not valid JSON"},
        {R"({"pivot": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than 16 levels"},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters, since the nested case would otherwise print 200000 brackets.
        SCOPED_TRACE(c.json.substr(0, 40));
        writeText(content / "Assets/p.png.meta.json", c.json);
        logs->clear();
        SpritePtr sprite = assets().loadSpriteNow("Assets/p.png");
        ASSERT_NE(sprite, nullptr) << "a bad sidecar costs only its values";
        EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100.0f);
        EXPECT_EQ(sprite->pivot(), Vec2(0.5f, 0.5f));
        EXPECT_TRUE(warned("p.png.meta.json"));
        EXPECT_TRUE(warned(c.reason)) << (logs->lines().empty() ? "" : logs->lines().back().text);
        // All cases use the same picture. Without the release the next load would return the
        // cached sprite and the new sidecar would not be read.
        assets().release(sprite);
    }
    // 1e-30 lies well above the smallest normal float, about 1.2e-38, so it stays positive after
    // the conversion.
    writeText(content / "Assets/p.png.meta.json", R"({"pixelsPerUnit": 1e-30})");
    SpritePtr tiny = assets().loadSpriteNow("Assets/p.png");
    ASSERT_NE(tiny, nullptr);
    EXPECT_FLOAT_EQ(tiny->pixelsPerUnit(), 1e-30f) << "small is fine as long as the float is positive";
}

// Three ways to be no picture: plain text, a real PNG cut in half, and an empty file. The loader
// logs the address, and `loadPng`, called directly, names the file in its error string.
TEST_F(AssetsTest, UndecodablePicturesGiveAnErrorNamingTheFile) {
    writeText(content / "garbage.png", "not a picture at all");
    std::vector<std::uint8_t> png;
    {
        // Written outside the content folder and read back, because only its bytes are needed to
        // make the truncated file.
        writePicture(dir / "whole.png", 16, 16);
        std::ifstream in(dir / "whole.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The length is passed along because PNG bytes contain zeros. Half the file still begins with
    // a correct signature, so it gets past a check of the first bytes.
    writeText(content / "truncated.png", std::string_view(reinterpret_cast<const char*>(png.data()), png.size() / 2));
    writeText(content / "empty.png", "");

    for (const char* address : {"garbage.png", "truncated.png", "empty.png"}) {
        logs->clear();
        EXPECT_EQ(assets().loadSpriteNow(address), nullptr) << address;
        EXPECT_TRUE(warned(address)) << address;
    }
    std::string error;
    EXPECT_EQ(loadPng(content / "truncated.png", error), nullptr);
    EXPECT_NE(error.find("truncated.png"), std::string::npos) << error;
}

// A few dozen bytes can claim a huge picture or chunk. Sizes have to be checked against the file's
// length and the limits before memory is set aside for them, in the loader as well as in
// `loadPng`.
TEST_F(AssetsTest, ForgedPictureHeadersAreRefusedBeforeDecoding) {
    const std::string end = pngChunk("IEND", "");
    // The length 9 is given because the data contains zero bytes.
    const std::string someData = pngChunk("IDAT", std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9));
    struct Case {
        std::string label;
        std::string bytes;
        std::string reason;
    };
    // The first four break the chunk structure: lengths larger than the file, or no IEND. The
    // other three are complete files with too large a picture. 8192 x 4097 keeps both sides within
    // 8192, so only its total of 33562624 pixels can refuse it.
    const std::vector<Case> cases = {
        {"an IDAT claiming 2 GB in a file of under 100 bytes", forgedPng(1, 1, be32(0x7ffffff0) + "IDAT" + "xx"),
         "a chunk claims 2147483632 bytes, more than the file holds"},
        {"a chunk length beyond the format's bound", forgedPng(1, 1, be32(0xfffffff0) + "IDAT" + "xx"),
         "more than the file holds"},
        {"a chunk running past the end", forgedPng(1, 1, be32(100) + "tEXt" + "abc"), "more than the file holds"},
        {"no IEND", forgedPng(1, 1, someData), "the file ends inside a chunk"},
        {"119 x 4194306 grey", forgedPng(119, 4194306, someData + end, 0), "119x4194306, larger than a picture may be"},
        {"wider than 8192", forgedPng(8193, 1, someData + end), "8193x1, larger than a picture may be"},
        {"more pixels than the byte budget", forgedPng(8192, 4097, someData + end, 0), "8192x4097, larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Keeps the cases honest: a complete forged file has 33 + 21 + 12 = 66 bytes, so its
        // length gives no hint of the size it claims.
        EXPECT_LT(c.bytes.size(), 100u);
        writeText(content / "forged.png", c.bytes);
        logs->clear();
        EXPECT_EQ(assets().loadSpriteNow("forged.png"), nullptr);
        EXPECT_TRUE(warned("\"forged.png\"")) << "the line names the address";
        EXPECT_TRUE(warned(c.reason)) << (logs->lines().empty() ? "" : logs->lines().back().text);
        std::string error;
        EXPECT_EQ(loadPng(content / "forged.png", error), nullptr);
        EXPECT_NE(error.find((content / "forged.png").string()), std::string::npos) << error;
    }
    // The limit itself is allowed: 8192 passes where 8193 was refused above.
    writePicture(content / "wide.png", 8192, 1);
    SpritePtr wide = assets().loadSpriteNow("wide.png");
    ASSERT_NE(wide, nullptr) << "8192 a side is still taken";
    EXPECT_EQ(wide->texture()->width, 8192);
}

// ---- atlases ----

TEST_F(AssetsTest, PackedAtlasLoadsWithItsRectanglesAndPixels) {
    struct Picture {
        std::string name;
        int w, h;
    };
    // Wide, tall, square and single-pixel pictures, so a swapped width and height or an off-by-one
    // placement cannot go unnoticed.
    const std::vector<Picture> pictures = {{"Num_0", 30, 30}, {"Num_1", 12, 40}, {"Door", 50, 8}, {"Key", 1, 1}};
    // Each picture gets its own blue value so that a swapped placement shows.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // The index sets the blue value: "Num_0" has 10 and "Key" 13. The lambda captures it by
        // value.
        const auto blue = static_cast<std::uint8_t>(10 + i);
        writePicture(dir / "src" / (pictures[i].name + ".png"), pictures[i].w, pictures[i].h, [blue](int x, int y) {
            return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), blue, 255};
        });
    }
    // Only this picture has a sidecar; its pivot must travel through the packer into the atlas,
    // while the others get the centre.
    writeText(dir / "src" / "Key.png.meta.json", R"({"pivot": [0, 0]})");
    writeText(dir / "src" / "notes.txt", "ignored");

    // The scale of 50 differs from the 100 a plain sprite gets, so finding it later shows that the
    // option reached the index.
    PackOptions options;
    options.padding = 3;
    options.pixelsPerUnit = 50.0f;
    PackedAtlas packed = packInto("Assets/Game1/Sprites/SpriteAtlas.spriteatlas", options);
    EXPECT_TRUE(fs::exists(content / "Assets/Game1/Sprites/SpriteAtlas.png"));
    // A power of two shares no bit with the number below it: 64 & 63 is 0, while 48 & 47 is 32.
    EXPECT_EQ(packed.image.width & (packed.image.width - 1), 0) << "power of two";
    EXPECT_EQ(packed.image.height & (packed.image.height - 1), 0) << "power of two";
    EXPECT_LE(packed.image.width * packed.image.height, 128 * 64) << "no needlessly large atlas";

    AtlasPtr atlas = assets().loadAtlasNow("Assets/Game1/Sprites/SpriteAtlas.spriteatlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->name(), "SpriteAtlas");
    ASSERT_EQ(atlas->spriteCount(), pictures.size());
    std::vector<Rect> rects;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SpritePtr s = atlas->getSprite(pictures[i].name);
        ASSERT_NE(s, nullptr) << pictures[i].name;
        EXPECT_EQ(s->texture(), atlas->getSprite("Num_0")->texture()) << "one shared texture";
        const Rect r = s->rect();
        EXPECT_EQ(r.width, static_cast<float>(pictures[i].w));
        EXPECT_EQ(r.height, static_cast<float>(pictures[i].h));
        EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 50.0f);
        // Each pixel is compared at its place in the shared texture, offset by the sprite's
        // rectangle. Since x, y and blue are all encoded, a shifted, flipped or exchanged picture
        // fails.
        const Texture& t = *s->texture();
        for (int y = 0; y < pictures[i].h; ++y)
            for (int x = 0; x < pictures[i].w; ++x)
                ASSERT_EQ(pixelAt(t, static_cast<int>(r.x) + x, static_cast<int>(r.y) + y),
                          (std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                                       static_cast<std::uint8_t>(10 + i), 255}))
                    << pictures[i].name << " at " << x << "," << y;
        rects.push_back(r);
    }
    EXPECT_EQ(atlas->getSprite("Key")->pivot(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(atlas->getSprite("Door")->pivot(), Vec2(0.5f, 0.5f));
    for (std::size_t a = 0; a < rects.size(); ++a)
        for (std::size_t b = a + 1; b < rects.size(); ++b) {
            const Rect& p = rects[a];
            const Rect& q = rects[b];
            // Two rectangles are apart if at least one axis has a gap of 3 or more between them.
            // With p at x = 0 and 30 wide, q must start at x = 33 or later to count as clear on
            // its right.
            const bool apart = p.x + p.width + 3 <= q.x || q.x + q.width + 3 <= p.x || p.y + p.height + 3 <= q.y ||
                               q.y + q.height + 3 <= p.y;
            EXPECT_TRUE(apart) << pictures[a].name << " and " << pictures[b].name << " are closer than the padding";
        }

    // Packing the same folder again writes the same bytes.
    auto bytes = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // Both files are read before the second packing overwrites them at the same paths.
    const std::string index = bytes(content / "Assets/Game1/Sprites/SpriteAtlas.spriteatlas");
    const std::string image = bytes(content / "Assets/Game1/Sprites/SpriteAtlas.png");
    packInto("Assets/Game1/Sprites/SpriteAtlas.spriteatlas", options);
    EXPECT_EQ(bytes(content / "Assets/Game1/Sprites/SpriteAtlas.spriteatlas"), index);
    EXPECT_EQ(bytes(content / "Assets/Game1/Sprites/SpriteAtlas.png"), image);
}

// Each failed packing must return nothing, name the cause in its error and leave no index behind.
// The successful one comes last, because it writes the very file whose absence the loop checks.
TEST_F(AssetsTest, PackerReportsWhatCannotBePacked) {
    struct Case {
        std::string label;
        std::function<void()> prepare;
        PackOptions options;
        std::string expected;
    };
    // A 32 x 32 limit holds exactly four 16 px pictures without padding. With a padding of 2, two
    // of them side by side need 16 + 2 + 16 = 34 pixels and no longer fit.
    PackOptions small;
    small.maxSize = 32;
    small.padding = 0;
    PackOptions tight = small;
    tight.padding = 2;
    // Five pictures exceed the limit without padding, four with it. The two conditions are kept
    // apart by `small` and `tight`.
    const std::vector<Case> cases = {
        {"too large", [&] { writePicture(dir / "src" / "big.png", 40, 8); }, small, "big"},
        {"too many", [&] { for (int i = 0; i < 5; ++i) writePicture(dir / "src" / ("p" + std::to_string(i) + ".png"), 16, 16); },
         small, "do not fit"},
        {"padding counts", [&] { for (int i = 0; i < 4; ++i) writePicture(dir / "src" / ("p" + std::to_string(i) + ".png"), 16, 16); },
         tight, "do not fit"},
        {"unreadable", [&] { writeText(dir / "src" / "bad.png", "nope"); }, {}, "bad.png"},
        {"empty folder", [&] { fs::create_directories(dir / "src"); }, {}, "no .png"},
        {"same name", [&] {
             // Two files where the file system distinguishes case, but one sprite name, as the
             // name comes without the extension. Both must be picked up as pictures for the clash
             // to appear.
             writePicture(dir / "src" / "a.png", 2, 2);
             writePicture(dir / "src" / "a.PNG", 2, 2);
         }, {}, "\"a\""},
    };
    for (const Case& c : cases) {
        // Each case starts without a source folder, so pictures of the one before cannot change
        // its outcome.
        fs::remove_all(dir / "src");
        c.prepare();
        std::string error;
        EXPECT_FALSE(packFolder(dir / "src", content / "out.spriteatlas", c.options, error)) << c.label;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.label << ": " << error;
        EXPECT_FALSE(fs::exists(content / "out.spriteatlas")) << c.label;
    }
    // Four 16 px pictures fill 32 x 32 exactly when nothing lies between them.
    fs::remove_all(dir / "src");
    for (int i = 0; i < 4; ++i) writePicture(dir / "src" / ("p" + std::to_string(i) + ".png"), 16, 16);
    std::string error;
    auto packed = packFolder(dir / "src", content / "out.spriteatlas", small, error);
    ASSERT_TRUE(packed) << error;
    EXPECT_EQ(packed->image.width, 32);
    EXPECT_EQ(packed->image.height, 32);
}

// Each index breaks one rule and must produce an empty result with a single error line naming the
// index file and the reason.
TEST_F(AssetsTest, BrokenAtlasIndexGivesAnEmptyResultAndNamesTheFile) {
    writePicture(content / "atlas" / "img.png", 8, 8);
    // Lies exactly where "../../outside.png" leads from the atlas folder, so that case is refused
    // for its address and not for a missing file.
    writePicture(dir / "outside.png", 8, 8);
    // The common start of most cases; each adds the opening brace, its sprite list and the closing
    // brace.
    const std::string ok = R"("image": "img.png", "sprites": )";
    struct Case {
        std::string json;
        std::string reason;
    };
    // The image is 8 x 8, so x = 4 with w = 5 ends at 9, one past the edge. With x = 2147483647
    // and w = 1 the sum does not fit an `int`, so the bounds check must not rely on that addition.
    // The last case points at the index itself, a file that exists but is no PNG.
    const std::vector<Case> cases = {
        {"{ not json", "not valid JSON"},
        {"[]", "JSON object"},
        {R"({"sprites": []})", "\"image\""},
        {R"({"image": 5, "sprites": []})", "\"image\""},
        {R"({"image": "img.png"})", "\"sprites\""},
        {R"({"image": "img.png", "sprites": {}})", "\"sprites\""},
        {"{" + ok + R"([{"x": 0, "y": 0, "w": 1, "h": 1}]})", "\"name\""},
        {"{" + ok + R"([{"name": "a", "x": 0, "y": 0, "h": 1}]})", "missing \"w\""},
        {"{" + ok + R"([{"name": "a", "x": "0", "y": 0, "w": 1, "h": 1}]})", "\"x\" must be a whole number"},
        {"{" + ok + R"([{"name": "a", "x": 0.5, "y": 0, "w": 1, "h": 1}]})", "\"x\" must be a whole number"},
        {"{" + ok + R"([{"name": "a", "x": 4, "y": 4, "w": 5, "h": 1}]})", "outside the image"},
        {"{" + ok + R"([{"name": "a", "x": -1, "y": 0, "w": 1, "h": 1}]})", "outside the image"},
        {"{" + ok + R"([{"name": "a", "x": 2147483647, "y": 0, "w": 1, "h": 1}]})", "outside the image"},
        {"{" + ok + R"([{"name": "a", "x": 0, "y": 0, "w": 0, "h": 1}]})", "empty rectangle"},
        {"{" + ok + R"([{"name": "a", "x": 0, "y": 0, "w": 1, "h": 1, "pivot": [0]}]})", "\"pivot\""},
        {"{" + ok + R"([{"name": "a", "x": 0, "y": 0, "w": 1, "h": 1, "pixelsPerUnit": 0}]})", "\"pixelsPerUnit\""},
        {"{" + ok + R"([{"name": "a", "x": 0, "y": 0, "w": 1, "h": 1, "pixelsPerUnit": 1e-50}]})",
         "\"pixelsPerUnit\" must be a positive number"},
        {"{" + ok + R"([{"name": "a", "x": 0, "y": 0, "w": 1, "h": 1, "pivot": [0, -1e300]}]})", "\"pivot\" must be finite"},
        {"{" + ok + R"([{"name": "a", "x": 0, "y": 0, "w": 1, "h": 1e400}]})", "not valid JSON"},
        {"{" + ok + std::string(100000, '[') + std::string(100000, ']') + "}", "nested deeper than 16 levels"},
        {"{" + ok + R"([{"name": "a", "x": 0, "y": 0, "w": 1, "h": 1}, {"name": "a", "x": 1, "y": 0, "w": 1, "h": 1}]})",
         "duplicate sprite name \"a\""},
        {R"({"image": "missing.png", "sprites": []})", "image not found"},
        {R"({"image": "../../outside.png", "sprites": []})", "'..' segment"},
        {R"({"image": "index.spriteatlas", "sprites": []})", "not a PNG"},
    };
    for (const Case& c : cases) {
        // The same index is rewritten for every case without a release in between, so a cached
        // failure would hide the next reason.
        writeText(content / "atlas" / "index.spriteatlas", c.json);
        logs->clear();
        EXPECT_EQ(assets().loadAtlasNow("atlas/index"), nullptr) << c.json;
        const auto errors = logs->texts(LogLevel::Error);
        // The count must hold before `errors[0]` is read, and it also shows that one fault is not
        // reported several times.
        ASSERT_EQ(errors.size(), 1u) << c.json;
        EXPECT_NE(errors[0].find("index.spriteatlas"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    }
    // A broken atlas is not cached: once repaired, it loads.
    writeText(content / "atlas" / "index.spriteatlas",
              "{" + ok + R"([{"name": "a", "x": 0, "y": 0, "w": 8, "h": 8, "pivot": [0, 0], "pixelsPerUnit": 1.0}]})");
    AtlasPtr atlas = assets().loadAtlasNow("atlas/index");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->name(), "index");
    EXPECT_EQ(atlas->getSprite("a")->rect(), (Rect{0, 0, 8, 8}));
}

// What a scene loads at once is opened, not decoded: a picture is decoded when it is
// first drawn (or asked for its pixels). An atlas loaded asynchronously, behind a
// loading bar, arrives decoded.
TEST_F(AssetsTest, PicturesAreDecodedOnFirstUseAndAtlasesAsTheyArrive) {
    writePicture(content / "Assets/Room/Main_0.png", 3, 2);
    writePicture(dir / "src" / "Num_3.png", 4, 4);
    packInto("ShareSpriteAtlas.spriteatlas");
    // Both are loaded at once, not asynchronously: the path on which only the file's header is
    // needed.
    SpritePtr room = assets().loadSpriteNow("Assets/Room/Main_0.png");
    AtlasPtr now = assets().loadAtlasNow("ShareSpriteAtlas");
    ASSERT_TRUE(room && now);
    EXPECT_EQ(room->rect(), (Rect{0, 0, 3, 2})) << "the size is known from the header";
    EXPECT_FALSE(room->texture()->hasPixels());
    EXPECT_FALSE(now->getSprite("Num_3")->texture()->hasPixels());
    // Whether a picture is opaque depends on its alpha values, so the question cannot be answered
    // from the header.
    EXPECT_TRUE(room->opaque()) << "asking decodes";
    EXPECT_TRUE(room->texture()->hasPixels());

    // The atlas is already loaded but not yet decoded. The asynchronous request returns that same
    // object and decodes its texture on the way, so the sprites handed out earlier have their
    // pixels too.
    auto later = assets().loadAtlas("ShareSpriteAtlas");
    engine->step(millis(1));
    ASSERT_TRUE(later.done() && later.result() == now) << "the same atlas";
    EXPECT_TRUE(now->getSprite("Num_3")->texture()->hasPixels());
}

// Atlases and clips obey the set latency just as sprites do: open at 49 ms, finished at 50 ms.
TEST_F(AssetsTest, AsyncAtlasAndClipLoads) {
    writePicture(dir / "src" / "Num_3.png", 4, 4);
    packInto("ShareSpriteAtlas.spriteatlas");
    // Four bytes are enough for a clip here, since loading it does not decode the sound.
    writeText(content / "Assets/Game1/BGM.ogg", "OggS");
    assets().setLatency(millis(50));
    auto atlas = assets().loadAtlas("ShareSpriteAtlas");
    auto clip = assets().loadAudioClip("Assets/Game1/BGM");
    engine->step(millis(49));
    EXPECT_FALSE(atlas.done());
    EXPECT_FALSE(clip.done());
    engine->step(millis(1));
    ASSERT_TRUE(atlas.done() && atlas.result());
    EXPECT_NE(atlas.result()->getSprite("Num_3"), nullptr);
    ASSERT_TRUE(clip.done() && clip.result());
    EXPECT_EQ(clip.result()->name(), "BGM");
}

// ---- audio clips ----

TEST_F(AssetsTest, AudioClipsResolveExactThenOggThenWav) {
    writeText(content / "Assets/Game1/BGM.ogg", "OggS");
    writeWav(content / "Assets/Game1/BGM.wav", 8000, 8000);
    fs::create_directories(content / "Assets/Game1/BGM");  // a folder of that name is no clip
    // 11025 samples at 22050 Hz, half a second.
    writeWav(content / "Assets/SE/Key_Oven.wav", 22050, 11025);
    writeText(content / "Assets/SE/Exact.mp3", "ID3");

    struct Case {
        std::string address;
        std::string file;
        float length;
    };
    // "BGM" skips the folder of that name and takes the .ogg before the .wav; with ".wav" written
    // out, the exact file wins. A length is read from WAV headers only, so the .ogg and the .mp3
    // report 0.
    const std::vector<Case> cases = {
        {"Assets/Game1/BGM", "Assets/Game1/BGM.ogg", 0.0f},
        {"Assets/Game1/BGM.wav", "Assets/Game1/BGM.wav", 1.0f},
        {"Assets/SE/Key_Oven", "Assets/SE/Key_Oven.wav", 0.5f},
        {"Assets/SE/Exact.mp3", "Assets/SE/Exact.mp3", 0.0f},
    };
    for (const Case& c : cases) {
        AudioClipPtr clip = assets().loadAudioClipNow(c.address);
        ASSERT_NE(clip, nullptr) << c.address;
        EXPECT_EQ(fs::path(clip->path()), content / c.file) << c.address;
        EXPECT_EQ(clip->name(), fs::path(c.file).stem().string());
        EXPECT_FLOAT_EQ(clip->length(), c.length) << c.address;
    }
    // A WAV that ends after its first four letters still gives a clip, with length 0 in place of
    // an error.
    writeText(content / "Assets/SE/Short.wav", "RIFF");
    AudioClipPtr shortClip = assets().loadAudioClipNow("Assets/SE/Short");
    ASSERT_NE(shortClip, nullptr) << "the header is read only for the length";
    EXPECT_EQ(shortClip->length(), 0.0f);
}

// A false header costs the clip its length and nothing else. `readWavHeader` refuses the file and
// names the chunk and the size it claimed.
TEST_F(AssetsTest, WavHeadersClaimingMoreThanTheFileHoldsGiveNoLength) {
    struct Case {
        std::string label;
        std::string bytes;
        std::string reason;
    };
    // The sizes are absurd for the data chunk, the format chunk and a chunk that is merely
    // skipped, so each path through the reader must compare a size with what is left of the file.
    // In the last case all chunks are sound but no samples follow.
    const std::vector<Case> cases = {
        {"samples claiming 2 GB", riffWave(kWavFmt + "data" + le32(0x7ffffff0) + std::string(8, '\0')),
         "chunk \"data\" claims 2147483632 bytes, more than the file holds"},
        {"a format claiming 4 GB", riffWave("fmt " + le32(0xfffffff0) + std::string(16, '\1')),
         "chunk \"fmt \" claims 4294967280 bytes"},
        {"a chunk before the samples claiming too much",
         riffWave(kWavFmt + "LIST" + le32(1000) + "INFO" + "data" + le32(2) + "xx"), "chunk \"LIST\" claims 1000"},
        {"no samples", riffWave(kWavFmt), "the file ends before its \"data\" chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeText(content / "Assets/SE/Lie.wav", c.bytes);
        AudioClipPtr clip = assets().loadAudioClipNow("Assets/SE/Lie.wav");
        ASSERT_NE(clip, nullptr) << "the header is read only for the length";
        EXPECT_EQ(clip->length(), 0.0f);
        std::string error;
        EXPECT_FALSE(readWavHeader(content / "Assets/SE/Lie.wav", error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // 8000 data bytes at 16000 bytes a second give 0.5 s.
    writeText(content / "Assets/SE/True.wav", riffWave(kWavFmt + "data" + le32(8000) + std::string(8000, '\0')));
    std::string error;
    auto header = readWavHeader(content / "Assets/SE/True.wav", error);
    ASSERT_TRUE(header) << error;
    EXPECT_EQ(header->byteRate, 16000u);
    EXPECT_EQ(header->dataBytes, 8000u);
    EXPECT_FLOAT_EQ(assets().loadAudioClipNow("Assets/SE/True.wav")->length(), 0.5f);
}

// ---- scene field codecs ----

TEST_F(AssetsTest, SpriteCodecReadsEveryForm) {
    writePicture(content / "Assets/Game1/Sprites/Room/Main_0.png", 4, 4);
    writePicture(dir / "src" / "Num_0.png", 4, 4);
    packInto("ShareSpriteAtlas.spriteatlas");
    TestLoadContext ctx(*engine);

    // Starts out filled, so the null read next has to clear the field and not just leave it alone.
    SpritePtr s = std::make_shared<Sprite>("previous", nullptr, Rect{});
    FieldCodec<SpritePtr>::read(s, Json(nullptr), ctx);
    EXPECT_EQ(s, nullptr);

    FieldCodec<SpritePtr>::read(s, Json("Assets/Game1/Sprites/Room/Main_0.png"), ctx);
    // Pointer equality: the codec goes through the loader and its cache, and makes no sprite of
    // its own.
    EXPECT_EQ(s, assets().loadSpriteNow("Assets/Game1/Sprites/Room/Main_0.png"));

    FieldCodec<SpritePtr>::read(s, Json::parse(R"({"atlas": "ShareSpriteAtlas", "name": "Num_0"})"), ctx);
    EXPECT_EQ(s, assets().loadAtlasNow("ShareSpriteAtlas")->getSprite("Num_0"));

    // A name without an atlas or address gives a sprite with no texture, which can be told apart
    // by its name but has nothing to draw.
    FieldCodec<SpritePtr>::read(s, Json::parse(R"({"name": "Door_Open"})"), ctx);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name(), "Door_Open");
    EXPECT_EQ(s->texture(), nullptr);

    // Cloning a scene would map objects and components to their copies; this context returns them
    // unchanged, as a sprite refers to neither.
    struct NoClone : CloneContext {
        GameObject* mapObject(GameObject* o) override { return o; }
        Component* mapComponent(Component* c) override { return c; }
    } clone;
    SpritePtr copied;
    FieldCodec<SpritePtr>::copy(s, copied, clone);
    EXPECT_EQ(copied, s) << "copies share the sprite";

    struct Bad {
        std::string json;
        std::string message;
    };
    // Wrong JSON types, missing or empty keys, an unknown key, and addresses that do not load. In
    // a scene field a missing asset is an error, while the loader itself only logs it and returns
    // null.
    const std::vector<Bad> bad = {
        {"5", "not number"},
        {"true", "not boolean"},
        {"[]", "not array"},
        {R"({})", "\"name\""},
        {R"({"name": 3})", "\"name\""},
        {R"({"name": ""})", "\"name\""},
        {R"({"name": "a", "atlas": 1})", "\"atlas\""},
        {R"({"name": "a", "sprite": "x"})", "unknown key \"sprite\""},
        {R"("Assets/none.png")", "sprite \"Assets/none.png\" could not be loaded"},
        {R"("../escape.png")", "sprite \"../escape.png\" could not be loaded"},
        {R"({"atlas": "NoAtlas", "name": "Num_0"})", "sprite atlas \"NoAtlas\" could not be loaded"},
        {R"({"atlas": "ShareSpriteAtlas", "name": "Num_9"})", "has no sprite \"Num_9\""},
    };
    for (const Bad& b : bad) {
        SpritePtr out;
        // Caught by hand because the message is checked as well as the type. Reaching ADD_FAILURE
        // means the codec accepted the value.
        try {
            FieldCodec<SpritePtr>::read(out, Json::parse(b.json), ctx);
            ADD_FAILURE() << b.json << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << b.json << ": " << e.what();
        }
    }
}

// Unlike sprites, atlases and clips have no object form: a field holds null or an address, and
// anything else throws ContentError.
TEST_F(AssetsTest, AtlasAndClipCodecsTakeNullOrAnAddress) {
    writePicture(dir / "src" / "Num_0.png", 4, 4);
    packInto("ShareSpriteAtlas.spriteatlas");
    writeText(content / "Assets/Game1/BGM.ogg", "OggS");
    TestLoadContext ctx(*engine);

    AtlasPtr atlas;
    FieldCodec<AtlasPtr>::read(atlas, Json("ShareSpriteAtlas"), ctx);
    EXPECT_EQ(atlas, assets().loadAtlasNow("ShareSpriteAtlas"));
    // The field holds an atlas at this point, so null must clear it.
    FieldCodec<AtlasPtr>::read(atlas, Json(nullptr), ctx);
    EXPECT_EQ(atlas, nullptr);
    AudioClipPtr clip;
    FieldCodec<AudioClipPtr>::read(clip, Json("Assets/Game1/BGM"), ctx);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "BGM");
    FieldCodec<AudioClipPtr>::read(clip, Json(nullptr), ctx);
    EXPECT_EQ(clip, nullptr);

    // A number, the object form that only sprites accept, and an address without a file. Both
    // codecs must refuse all three.
    for (const char* json : {"3", R"({"atlas": "ShareSpriteAtlas"})", R"("Missing")"}) {
        EXPECT_THROW(FieldCodec<AtlasPtr>::read(atlas, Json::parse(json), ctx), ContentError) << json;
        EXPECT_THROW(FieldCodec<AudioClipPtr>::read(clip, Json::parse(json), ctx), ContentError) << json;
    }
}

// Two engines share one picture cache. They share textures but not sprites, and a file that has
// changed gets a new texture while holders of the old one keep theirs.
TEST_F(AssetsTest, SharedPicturesAreDecodedOnceAndAgainWhenTheFileChanges) {
    writePicture(content / "Assets/Room/Main_0.png", 3, 2);
    auto pictures = std::make_shared<PictureCache>();
    assets().sharePictures(pictures);
    SpritePtr first = assets().loadSpriteNow("Assets/Room/Main_0.png");
    ASSERT_NE(first, nullptr);

    // Declared before the engine built on it, so it is destroyed after that engine.
    HeadlessPlatform otherPlatform;
    Engine other(otherPlatform, EngineConfig{content});
    other.assets().sharePictures(pictures);
    SpritePtr second = other.assets().loadSpriteNow("Assets/Room/Main_0.png");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "each engine has sprites of its own";
    EXPECT_EQ(second->texture(), first->texture()) << "decoded once";
    EXPECT_EQ(pixelAt(*first->texture(), 2, 1), coordinates(2, 1));

    // Decoded, given up (as a front end does over its budget), and decoded again
    // after the file changed its size: refused, with the reason, rather than drawn
    // from pixels of another shape.
    writePicture(content / "Assets/Room/Later.png", 3, 2);
    SpritePtr later = assets().loadSpriteNow("Assets/Room/Later.png");
    ASSERT_NE(later, nullptr);
    ASSERT_TRUE(later->texture()->ensurePixels());
    // Gives up the decoded bytes; the texture can normally get them back by reading the file
    // again, which is about to change.
    later->texture()->dropPixels();
    writePicture(content / "Assets/Room/Later.png", 5, 5);
    std::string why;
    // The rectangle and the sprites were made for 3 x 2, so pixels of a 5 x 5 file would not match
    // them.
    EXPECT_FALSE(later->texture()->ensurePixels(&why));
    EXPECT_NE(why.find("5x5 now, not 3x2"), std::string::npos) << why;
    EXPECT_FALSE(later->texture()->reloadable()) << "a failed picture is not decoded again every frame";

    // Rewritten (another size, so another file length): decoded anew.
    writePicture(content / "Assets/Room/Main_0.png", 4, 4, [](int, int) { return std::array<std::uint8_t, 4>{9, 8, 7, 255}; });
    // Without the release this engine would answer the next load from its own sprite cache and not
    // look at the file again.
    other.assets().release(second);
    SpritePtr third = other.assets().loadSpriteNow("Assets/Room/Main_0.png");
    ASSERT_NE(third, nullptr);
    // The shared cache still knows the old texture at this address, so it has to notice the change
    // of the file and not answer by address alone.
    EXPECT_NE(third->texture(), first->texture());
    EXPECT_EQ(third->rect(), (Rect{0, 0, 4, 4}));
    EXPECT_EQ(pixelAt(*third->texture(), 3, 3), (std::array<std::uint8_t, 4>{9, 8, 7, 255}));
    EXPECT_EQ(pixelAt(*first->texture(), 2, 1), coordinates(2, 1)) << "the first holders keep their pixels";
}

// Once the front end has the pixels, the texture keeps one bit a pixel: whether each
// sprite of it is opaque reads the same as from the pixels.
TEST_F(AssetsTest, DroppedPixelsKeepWhatOpacityNeeds) {
    // 70 x 3 (more than one mask word a row), opaque but for one pixel at (65, 1).
    writePicture(content / "Assets/Atlas.png", 70, 3, [](int x, int y) {
        // Alpha 254 is the smallest departure from opaque, so a test for "nearly opaque" would
        // miss it. With 64-bit words, x = 65 falls in the second word of its row.
        return std::array<std::uint8_t, 4>{10, 20, 30, static_cast<std::uint8_t>(x == 65 && y == 1 ? 254 : 255)};
    });
    SpritePtr whole = assets().loadSpriteNow("Assets/Atlas.png");
    ASSERT_NE(whole, nullptr);
    struct Case {
        Rect rect;
        bool opaque;
    };
    // The rectangles close in on the pixel at (65, 1): 0 to 64 ends just before it, 66 to 69
    // starts just after it, 64 to 66 contains it, and row 2 from x = 65 lies directly below it. An
    // error of one in either direction changes an answer.
    const Case cases[] = {{{0, 0, 65, 3}, true},   {{64, 0, 3, 3}, false}, {{66, 0, 4, 3}, true},
                          {{65, 1, 1, 1}, false},  {{65, 2, 5, 1}, true},  {{0, 0, 70, 3}, false}};
    // A new sprite is made for every question, so the second round cannot reuse an answer kept in
    // a sprite from the first.
    auto opaqueOf = [&](const Case& c) { return Sprite("part", whole->texture(), c.rect).opaque(); };
    for (const Case& c : cases) EXPECT_EQ(opaqueOf(c), c.opaque) << c.rect.x << "," << c.rect.y << " with pixels";
    // The first round has to come before this line: it provides the answers from the real pixels
    // that the second round must repeat without them.
    whole->texture()->dropPixels();
    EXPECT_FALSE(whole->texture()->hasPixels());
    EXPECT_EQ(whole->texture()->width, 70) << "the size stays";
    for (const Case& c : cases) EXPECT_EQ(opaqueOf(c), c.opaque) << c.rect.x << "," << c.rect.y << " without pixels";
}
