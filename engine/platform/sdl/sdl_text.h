// Text labels through SDL_ttf: each label is set into lines by the engine's line
// setting (measured with the font), rendered once into a white texture, the lines one
// pitch apart and aligned as the label says, and kept until its text, its pixel size,
// its wrap width or its alignment changes (the colour is applied when drawing, so
// fades do not re-render). Labels not drawn in a frame are forgotten at the end of
// it. Depends on SDL2 and SDL2_ttf.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/ui/text_layout.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Log;
class Text;

class SdlText {
public:
    // The font used when none is given: IPA Gothic (Debian's fonts-ipafont-gothic).
    static constexpr const char* kDefaultFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

    SdlText(SDL_Renderer* renderer, Log& log, std::string fontPath = kDefaultFont);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    bool ok() const { return ttfInit_ && fontReadable_; }

    // How the lines stand in their block.
    enum class Column { Left, Center, Right };

    struct Rendered {
        SDL_Texture* texture = nullptr;  // nullptr for empty text
        int width = 0;
        int height = 0;
    };
    // The label's texture at this pixel size, set in lines at most wrapWidth pixels
    // wide: as wide as its widest line, as high as its lines.
    Rendered get(const Text& text, int pixelSize, int wrapWidth);

    // The lines of `text` in `font` at `width` pixels; the content check measures
    // with this too.
    static LineSet setLinesWith(TTF_Font* font, const std::string& text, float width);

    // Drops labels that were not asked for since the last call.
    void endFrame();
    // Forgets every label (the scene changed).
    void clear();

    // How many times a label was rendered, for tests of the cache.
    std::uint64_t renders() const { return renders_; }

private:
    struct Entry {
        std::uint64_t revision = 0;
        std::string text;
        int pixelSize = 0;
        int wrapWidth = 0;
        int alignment = 0;
        Rendered rendered;
        bool used = false;
    };
    // The font at a size. One face serves every size, set before each use: each face
    // opened would hold the font's tables again.
    TTF_Font* font(int pixelSize);
    SDL_Surface* render(TTF_Font* font, const std::string& text, int pixelSize, int wrapWidth, Column column);

    SDL_Renderer* renderer_;
    Log& log_;
    std::string fontPath_;
    bool ttfInit_ = false;
    bool fontReadable_ = true;
    bool warned_ = false;
    TTF_Font* font_ = nullptr;
    int fontSize_ = 0;
    std::map<const Text*, Entry> entries_;
    std::uint64_t renders_ = 0;
};

}  // namespace engine
