#include "engine/core/json_depth.h"

#include <algorithm>

namespace engine {

int jsonTextDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            // To the closing quote; an escape takes the next character with it.
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            // The parser ends a line comment at a line break or a NUL as well.
            while (i + 1 < n && text[i + 1] != '\n' && text[i + 1] != '\r' && text[i + 1] != '\0') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            if (end == std::string_view::npos) break;  // unterminated: the parser refuses it there
            i = end + 1;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            // An unmatched closer ends what the parser reads; the count may go on lower.
            --depth;
        }
    }
    return deepest;
}

}  // namespace engine
