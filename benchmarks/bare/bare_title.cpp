// The bare counterpart of the game's cold start: a program that does only what
// showing the title takes, with the same libraries and decoder. It opens SDL's
// window and renderer as the game does (offscreen: SDL's dummy driver and the
// software renderer), reads the title picture and the shared atlas by rows with
// libpng, uploads them band by band, draws the picture and the three buttons, sets the
// two captions with SDL_ttf and presents once. It prints the time from its start to that present in the
// game's own words, so that one script reads both.
//   bare_title CONTENT [--offscreen] [--font FILE]
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "benchmarks/bare/bare_png.h"

namespace {

// Read a band of rows at a time and uploaded band by band, as the game's renderer
// takes its pictures.
SDL_Texture* upload(SDL_Renderer* renderer, const std::string& file) {
    SDL_Texture* t = nullptr;
    int width = 0;
    const bool read = readPngBands(
        file.c_str(),
        [&](int w, int h) {
            width = w;
            t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
            return t != nullptr;
        },
        [&](int y, int n, const png_byte* rgba) {
            const SDL_Rect r{0, y, width, n};
            return SDL_UpdateTexture(t, &r, rgba, width * 4) == 0;
        });
    if (!read) {
        if (t) SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    if (argc < 2) {
        std::fprintf(stderr, "usage: bare_title CONTENT [--offscreen] [--font FILE]\n");
        return 2;
    }
    const std::string content = argv[1];
    bool offscreen = false;
    std::string font = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--offscreen") == 0) offscreen = true;
        if (std::strcmp(argv[i], "--font") == 0 && i + 1 < argc) font = argv[++i];
    }
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (offscreen ? SDL_WINDOW_HIDDEN : 0);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, flags);
    if (!window) return 1;
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, (offscreen ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED));
    if (!renderer) return 1;

    SDL_Texture* title = upload(renderer, content + "/Assets/Atelier/Sprites/UI/Title.png");
    SDL_Texture* share = upload(renderer, content + "/ShareSpriteAtlas.png");
    TTF_Font* face = TTF_OpenFont(font.c_str(), 40);
    if (!title || !share || !face) return 1;

    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, title, nullptr, nullptr);
    // The buttons: a part of the shared atlas each, as the title's are.
    const SDL_Rect from{0, 0, 520, 140};
    const SDL_Rect buttons[] = {{10, 650, 260, 70}, {10, 740, 260, 70}, {470, 10, 60, 60}};
    for (const SDL_Rect& to : buttons) SDL_RenderCopy(renderer, share, &from, &to);
    const char* captions[] = {"はじめから", "つづきから"};
    for (int i = 0; i < 2; ++i) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(face, captions[i], SDL_Color{60, 47, 42, 255});
        if (!s) continue;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_Rect to{40, 660 + 90 * i, s->w, s->h};
        SDL_RenderCopy(renderer, t, nullptr, &to);
        SDL_DestroyTexture(t);
        SDL_FreeSurface(s);
    }
    SDL_RenderPresent(renderer);
    const auto presented = std::chrono::steady_clock::now();
    std::printf("first frame on screen %.1f ms after the start\n",
                std::chrono::duration<double, std::milli>(presented - start).count());
    TTF_CloseFont(face);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
