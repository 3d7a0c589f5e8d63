// Line layout of a label's rich-text runs in pixels: word wrap at spaces within a width, hard
// breaks at "\n", each line placed in the block by the horizontal alignment.
#pragma once

#include "engine/ui/RichText.h"

#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache;

// Source bytes drawn with one face, the top of its line box at (x, y) pixels from the block's
// top-left corner.
struct TextPiece {
    size_t begin = 0;
    size_t length = 0;
    int run = 0;
    int x = 0;
    int y = 0;
    TTF_Font* face = nullptr;
};

class TextLayout {
public:
    // Lays the runs of text out. Run sizes are canvas units, times pixelsPerUnit for the faces.
    // A maxWidth above 0 wraps at spaces (a longer word keeps its own line); alignX places each
    // line in the block: 0 left, 0.5 centred, 1 right. Empty without a font.
    void Build(std::string_view text, const std::vector<RichTextRun>& runs, float pixelsPerUnit,
               float maxWidth, float alignX, FontCache& fonts);

    // Valid until the next Build or until the fonts are trimmed.
    const std::vector<TextPiece>& pieces() const { return _pieces; }
    int width() const { return _width; }
    int height() const { return _height; }
    int lineCount() const { return static_cast<int>(_lines.size()); }

private:
    enum class TokenKind { Word, Space, Break };
    struct Token {
        TokenKind kind;
        int run;
        size_t begin;
        size_t length;
        int width;
    };
    struct Line {
        size_t first = 0; // range of _placed
        size_t end = 0;
        int run = 0; // whose face gives an empty line its height
        size_t firstPiece = 0;
        int width = 0;
    };

    int Measure(std::string_view text, TTF_Font* face);
    void Tokenize(std::string_view text, const std::vector<RichTextRun>& runs);
    void BreakLines(float maxWidth);
    void Place(std::string_view text, float alignX);

    std::vector<TTF_Font*> _faces; // per run
    std::vector<Token> _tokens;
    std::vector<size_t> _placed; // token indices, line after line
    std::vector<Line> _lines;
    std::vector<TextPiece> _pieces;
    std::string _scratch; // SDL_ttf wants terminated strings
    int _width = 0;
    int _height = 0;
};

} // namespace engine
