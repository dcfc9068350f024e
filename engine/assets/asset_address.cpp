/*
 * Checks asset addresses in two stages and derives names from them. addressProblem judges the text
 * alone without touching the disk, while the staysInside functions resolve real paths and so also
 * notice links that lead elsewhere. The second stage needs an existing file.
 */
#include "engine/assets/asset_address.h"

namespace engine {

std::string addressProblem(std::string_view address) {
    if (address.empty()) return "the address is empty";
    // unsigned char keeps UTF-8 bytes from 0x80 up from counting as negative and being taken for
    // control characters.
    for (unsigned char c : address) {
        if (c == 0) return "it contains a NUL character";
        if (c < 0x20 || c == 0x7f) return "it contains a control character";
        if (c == '\\') return "it contains a backslash";
    }
    if (address.front() == '/') return "it is an absolute path";
    // A drive or scheme prefix ("C:", "file:") would make the joined path absolute
    // elsewhere; addresses never carry one.
    if (address.find(':') != std::string_view::npos) return "it contains a colon";
    std::size_t start = 0;
    while (true) {
        const std::size_t end = address.find('/', start);
        const std::string_view segment =
            address.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Catches "a//b" and also a trailing slash: "a/" leaves an empty last segment.
        if (segment.empty()) return "it has an empty segment";
        if (segment == ".") return "it has a '.' segment";
        if (segment == "..") return "it has a '..' segment";
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {};
}

bool staysInside(const std::filesystem::path& root, const std::filesystem::path& file) {
    std::error_code ec;
    const auto realRoot = std::filesystem::canonical(root, ec);
    if (ec) return false;
    return staysInsideCanonical(realRoot, file);
}

bool staysInsideCanonical(const std::filesystem::path& realRoot, const std::filesystem::path& file) {
    std::error_code ec;
    const auto realFile = std::filesystem::canonical(file, ec);
    // canonical fails for a missing file, which therefore counts as outside.
    if (ec) return false;
    // Compares whole path elements, not characters, so "/data/ab" is not inside "/data/a".
    auto r = realRoot.begin();
    auto f = realFile.begin();
    for (; r != realRoot.end(); ++r, ++f) {
        if (f == realFile.end() || *r != *f) return false;
    }
    return true;
}

std::string addressStem(std::string_view address) {
    const std::size_t slash = address.rfind('/');
    std::string_view last = slash == std::string_view::npos ? address : address.substr(slash + 1);
    const std::size_t dot = last.rfind('.');
    // A leading dot is not an extension: ".png" stays whole, while "a.b.png" becomes "a.b".
    if (dot != std::string_view::npos && dot > 0) last = last.substr(0, dot);
    return std::string(last);
}

}  // namespace engine
