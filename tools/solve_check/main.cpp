// solve_check CONTENT_DIR [options]: explores every progress state of a game's content
// (solve_check.h) and prints the summary; exits 1 on any failure, 2 when the content
// or an option cannot be used.
//   --scene NAME       the game scene (default Main)
//   --clues FILE       the clue marks (default Scenes/<scene>.clues.json, none when
//                      that is absent; a FILE named here must be there)
//   --chart FILE.dot   writes the puzzle dependency chart, and FILE.svg and FILE.png
//                      beside it when Graphviz's dot is installed
//   --states FILE.dot  writes the state graph (small games only)
//   --max-states N     stops exploring past N states (default 5000000) and reports
//                      only what the explored states prove
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/solve_check/solve_check.h"

namespace fs = std::filesystem;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: solve_check CONTENT_DIR [--scene NAME] [--clues FILE] [--chart FILE.dot] [--states FILE.dot] "
                 "[--max-states N]\n");
    return 2;
}

bool writeFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// The pictures of a dot file through Graphviz (SVG and PNG beside it), when installed.
void drawWithGraphviz(const fs::path& dotFile) {
    if (std::system("command -v dot >/dev/null 2>&1") != 0) {
        std::printf("(Graphviz's dot is not installed: %s is left as dot text)\n", dotFile.string().c_str());
        return;
    }
    if (dotFile.string().find('\'') != std::string::npos) {
        std::fprintf(stderr, "solve_check: %s: a quote in the path; draw it with dot by hand\n", dotFile.string().c_str());
        return;
    }
    for (const char* format : {"svg", "png"}) {
        fs::path picture = dotFile;
        picture.replace_extension(std::string(".") + format);
        const std::string cmd = std::string("dot -T") + format + " '" + dotFile.string() + "' -o '" + picture.string() + "'";
        if (std::system(cmd.c_str()) == 0)
            std::printf("chart drawn: %s\n", picture.string().c_str());
        else
            std::fprintf(stderr, "solve_check: dot could not draw %s\n", picture.string().c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const fs::path root = argv[1];
    std::string sceneName = "Main";
    fs::path clues, chart, states;
    std::size_t maxStates = 5'000'000;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string v = argv[++i];
        if (a == "--scene")
            sceneName = v;
        else if (a == "--clues")
            clues = v;
        else if (a == "--chart")
            chart = v;
        else if (a == "--states")
            states = v;
        else if (a == "--max-states") {
            char* end = nullptr;
            const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            if (!end || *end || n == 0) return usage();
            maxStates = static_cast<std::size_t>(n);
        } else
            return usage();
    }
    std::string error;
    auto game = solve::loadGame(root, sceneName, clues, error);
    if (!game) {
        std::fprintf(stderr, "solve_check: %s\n", error.c_str());
        return 2;
    }
    const fs::path sceneFile = root / "Scenes" / (sceneName + ".scene.json");
    const auto start = std::chrono::steady_clock::now();
    const solve::Report report = solve::check(*game, maxStates);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s", solve::formatReport(report, sceneFile.string()).c_str());
    std::printf("explored in %.2f s\n", seconds);
    if (!chart.empty()) {
        if (!writeFile(chart, report.chart)) {
            std::fprintf(stderr, "solve_check: cannot write %s\n", chart.string().c_str());
            return 2;
        }
        drawWithGraphviz(chart);
    }
    if (!states.empty()) {
        if (report.stateGraph.empty())
            std::printf("(the state graph has more than %zu states and is not written)\n", solve::kMaxDrawnStates);
        else if (!writeFile(states, report.stateGraph)) {
            std::fprintf(stderr, "solve_check: cannot write %s\n", states.string().c_str());
            return 2;
        }
    }
    return report.failures.empty() && !report.truncated ? 0 : 1;
}
