// Text labels through SDL_ttf: each label is rendered once into a white texture and
// kept until its text, its pixel size or its wrap width changes (the colour is
// applied when drawing, so fades do not re-render). Labels not drawn in a frame are
// forgotten at the end of it. Depends on SDL2 and SDL2_ttf.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct SDL_Renderer;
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

    struct Rendered {
        SDL_Texture* texture = nullptr;  // nullptr for empty text
        int width = 0;
        int height = 0;
    };
    // The label's texture at this pixel size, wrapped at wrapWidth pixels.
    Rendered get(const Text& text, int pixelSize, int wrapWidth);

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
    TTF_Font* font(int pixelSize);

    SDL_Renderer* renderer_;
    Log& log_;
    std::string fontPath_;
    bool ttfInit_ = false;
    bool fontReadable_ = true;
    bool warned_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<const Text*, Entry> entries_;
    std::uint64_t renders_ = 0;
};

}  // namespace engine
