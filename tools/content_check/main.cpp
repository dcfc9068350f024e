// content_check CONTENT_DIR [--font FILE]: checks every scene of a game's content
// folder (see content_check.h), measuring texts with FILE (the game's default font
// when not given); prints one line per finding and exits 1 when there is any, 2 when
// the folder cannot be read.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/content_check/content_check.h"

int main(int argc, char** argv) {
    std::string font = kCheckFont;
    if (argc == 4 && std::string(argv[2]) == "--font") font = argv[3];
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--font")) {
        std::fprintf(stderr, "usage: content_check CONTENT_DIR [--font FILE]\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::error_code ec;
    if (!std::filesystem::is_directory(root / "Scenes", ec)) {
        std::fprintf(stderr, "content_check: %s has no Scenes folder\n", root.string().c_str());
        return 2;
    }
    const auto findings = checkContent(root, font);
    for (const Finding& f : findings) std::printf("%s\n", formatFinding(f).c_str());
    if (findings.empty()) std::printf("content_check: %s: no findings\n", root.string().c_str());
    return findings.empty() ? 0 : 1;
}
