// The game's executable. Until the window front end exists it runs the engine
// headless: it loads the start scene from the content folder, runs a few seconds of
// frames on the engine clock and reports what happened.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/ads/simulated_ad_network.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_platform.h"

namespace {

struct Options {
    std::string content = "content";
    std::string scene = "Main";
    std::string dataDir;
    std::string ads;
    int seconds = 3;
    bool keepLog = false;
};

void usage() {
    std::puts(
        "usage: escape [--content DIR] [--scene NAME] [--data-dir DIR] [--seconds N] [--keep-log] [--ads LIST]\n"
        "  --content DIR   content folder (default: content)\n"
        "  --scene NAME    scene to start (default: Main)\n"
        "  --data-dir DIR  where progress and settings are kept (default: $ESCAPE_DATA_DIR,\n"
        "                  else the XDG data folder)\n"
        "  --seconds N     how long to run headless (default: 3)\n"
        "  --keep-log      keep the game's log lines on after it switches them off\n"
        "  --ads LIST      behaviour of the simulated advertising network, comma-separated:\n"
        "                  offline, nofill[=banner+interstitial+rewarded], showfail[=...],\n"
        "                  slow, latency=MS, adtime=MS, autoclose");
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (a == "--content") {
            if (!value(o.content)) return false;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--seconds") {
            std::string s;
            if (!value(s)) return false;
            o.seconds = std::atoi(s.c_str());
        } else if (a == "--ads") {
            if (!value(o.ads)) return false;
        } else if (a == "--keep-log") {
            o.keepLog = true;
        } else if (a == "--help" || a == "-h") {
            usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    std::string adsError;
    const auto adOptions = engine::parseAdNetworkOptions(options.ads, &adsError);
    if (!adOptions) {
        std::fprintf(stderr, "--ads: %s\n", adsError.c_str());
        return 2;
    }
    engine::HeadlessPlatform platform;
    platform.setDataFolder(engine::defaultDataFolder("escape-room", options.dataDir));
    engine::Engine engine(platform, engine::EngineConfig{options.content});
    engine.log().setForceOn(options.keepLog);
    if (auto* network = engine::simulatedAdNetwork(engine)) network->setOptions(*adOptions);
    engine.log().setEcho(true);

    if (!engine.loadSceneNow(options.scene)) {
        std::fprintf(stderr, "could not start the scene %s; running an empty scene\n", options.scene.c_str());
        engine.newScene("Empty");
    }
    const engine::Micros frame = 1'000'000 / 60;
    const engine::Micros end = engine::seconds(options.seconds);
    while (engine.clock().now() < end) engine.step(frame);
    std::printf("ran %llu frames of %s headless\n", static_cast<unsigned long long>(engine.time().frameCount),
                engine.scene() ? engine.scene()->name().c_str() : "no scene");
    return 0;
}
