// How deeply a JSON text nests its arrays and objects, measured by a flat scan before
// parsing. The readers of scene files, clips and field values, and the JSON library's
// conversions, copies and dump, recurse once a level; a file nested deeper than its
// format allows is refused on this count before any of them sees it.
// Depends on nothing.
#pragma once

#include <string_view>

namespace engine {

// The deepest nesting of arrays and objects in `text` ("1" is 0, "[]" 1, "[{}]" 2).
// Brackets in strings and in comments ("// ..." and "/* ... */", as the scene parser
// skips them) do not count. For a text the parser would refuse the count may be off,
// but never below the depth of anything the parser reads before refusing it.
int jsonTextDepth(std::string_view text);

}  // namespace engine
