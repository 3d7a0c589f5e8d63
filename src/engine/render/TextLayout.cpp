// Tokens (words, spaces, breaks) measured with SDL_ttf, greedy line filling, then pieces that
// join neighbouring tokens of one run so kerning inside a line stays intact.
#include "engine/render/TextLayout.h"

#include "engine/render/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Lays rich text out in four passes that hand on through member vectors. Each run first gets a
// font face, its text is cut into measured tokens, the tokens are dealt out to lines, and the
// lines become positioned pieces. Tokens and pieces refer to the source by byte offset and to
// faces by run index, so the order of the passes and the one-to-one match of faces and runs must
// hold. Coordinates are pixels from the block's top-left corner.
bool IsBreakChar(char c) {
    return c == ' ' || c == '\n' || c == '\r';
}

int FacePixels(float size, float pixelsPerUnit) {
    float px = size * pixelsPerUnit;
    if (!(px >= 1.0f)) { // NaN too
        return 1;
    }
    // Capping before rounding keeps a huge or infinite size within the range of int.
    return static_cast<int>(std::lround(std::min(px, static_cast<float>(FontCache::MaxPixelSize))));
}

} // namespace

void TextLayout::Build(std::string_view text, const std::vector<RichTextRun>& runs,
                       float pixelsPerUnit, float maxWidth, float alignX, FontCache& fonts) {
    _faces.clear();
    _tokens.clear();
    _placed.clear();
    _lines.clear();
    _pieces.clear();
    _width = 0;
    _height = 0;
    for (const RichTextRun& run : runs) {
        TTF_Font* face = fonts.Get(FacePixels(run.size, pixelsPerUnit), run.bold);
        // One missing face empties the whole layout, because a gap would shift the run indices
        // that later passes use on _faces.
        if (face == nullptr) {
            _faces.clear();
            return;
        }
        _faces.push_back(face);
    }
    if (_faces.empty()) {
        return;
    }
    Tokenize(text, runs);
    BreakLines(maxWidth);
    Place(text, alignX);
}

int TextLayout::Measure(std::string_view text, TTF_Font* face) {
    _scratch.assign(text);
    int w = 0;
    int h = 0;
    // A failed measurement counts as zero width, so layout goes on.
    return TTF_SizeUTF8(face, _scratch.c_str(), &w, &h) == 0 ? w : 0;
}

void TextLayout::Tokenize(std::string_view text, const std::vector<RichTextRun>& runs) {
    for (size_t r = 0; r < runs.size(); ++r) {
        int run = static_cast<int>(r);
        // A run reaching past the text is cut to it, and one starting beyond it yields no tokens.
        size_t end = std::min(runs[r].begin + runs[r].length, text.size());
        size_t i = runs[r].begin;
        while (i < end) {
            char c = text[i];
            size_t j = i + 1;
            if (c == '\n') {
                _tokens.push_back({TokenKind::Break, run, i, 1, 0});
            } else if (c == ' ') {
                while (j < end && text[j] == ' ') {
                    ++j;
                }
                _tokens.push_back(
                    {TokenKind::Space, run, i, j - i, Measure(text.substr(i, j - i), _faces[r])});
            } else if (c != '\r') {
                // Break characters are ASCII and never occur inside a UTF-8 sequence, so cutting
                // at bytes splits no character.
                while (j < end && !IsBreakChar(text[j])) {
                    ++j;
                }
                _tokens.push_back(
                    {TokenKind::Word, run, i, j - i, Measure(text.substr(i, j - i), _faces[r])});
            }
            i = j;
        }
    }
}

void TextLayout::BreakLines(float maxWidth) {
    Line line;
    line.run = _tokens.empty() ? 0 : _tokens.front().run;
    float x = 0.0f;
    size_t pendingFirst = 0; // spaces waiting for the next word on this line
    size_t pendingCount = 0;
    float pendingWidth = 0.0f;
    // Closes the line and drops the pending spaces, so trailing spaces add nothing to the width
    // used for alignment.
    auto finish = [&](int nextRun) {
        line.end = _placed.size();
        _lines.push_back(line);
        line = Line{};
        line.first = _placed.size();
        line.run = nextRun;
        x = 0.0f;
        pendingCount = 0;
        pendingWidth = 0.0f;
    };
    size_t i = 0;
    while (i < _tokens.size()) {
        const Token& t = _tokens[i];
        if (t.kind == TokenKind::Break) {
            // An empty line takes its height from the run of the break that ends it.
            if (_placed.size() == line.first) {
                line.run = t.run;
            }
            finish(t.run);
            ++i;
            continue;
        }
        if (t.kind == TokenKind::Space) {
            if (pendingCount == 0) {
                pendingFirst = i;
            }
            ++pendingCount;
            pendingWidth += static_cast<float>(t.width);
            ++i;
            continue;
        }
        // A word may span runs ("<#…>10 coin</color>s"): it moves to the next line whole.
        size_t j = i;
        float w = 0.0f;
        while (j < _tokens.size() && _tokens[j].kind == TokenKind::Word) {
            w += static_cast<float>(_tokens[j].width);
            ++j;
        }
        bool lineEmpty = _placed.size() == line.first;
        // With maxWidth 100, a 60 wide word, a 5 wide space and a 40 wide word make 105, so the
        // second word starts a new line and the space is dropped. A word on an empty line is
        // placed however wide it is, which avoids an empty line before it; spaces that open a line
        // are kept as an indent.
        if (maxWidth > 0.0f && !lineEmpty && x + pendingWidth + w > maxWidth) {
            finish(t.run);
        } else {
            for (size_t k = 0; k < pendingCount; ++k) {
                _placed.push_back(pendingFirst + k);
            }
            x += pendingWidth;
        }
        for (size_t k = i; k < j; ++k) {
            _placed.push_back(k);
        }
        x += w;
        pendingCount = 0;
        pendingWidth = 0.0f;
        i = j;
    }
    // The last line is closed unconditionally, so empty text or a final "\n" still yields a line
    // with a height.
    line.end = _placed.size();
    _lines.push_back(line);
}

void TextLayout::Place(std::string_view text, float alignX) {
    int top = 0;
    for (Line& line : _lines) {
        line.firstPiece = _pieces.size();
        for (size_t p = line.first; p < line.end; ++p) {
            const Token& t = _tokens[_placed[p]];
            if (_pieces.size() > line.firstPiece) {
                TextPiece& last = _pieces.back();
                // Only bytes that touch in the source are joined; a skipped "\r" leaves a gap and
                // starts a new piece.
                if (last.run == t.run && last.begin + last.length == t.begin) {
                    last.length += t.length;
                    continue;
                }
            }
            _pieces.push_back({t.begin, t.length, t.run, 0, 0, _faces[static_cast<size_t>(t.run)]});
        }
        int ascent = 0;
        int lineHeight = 0;
        auto grow = [&](TTF_Font* face) {
            ascent = std::max(ascent, TTF_FontAscent(face));
            lineHeight = std::max({lineHeight, TTF_FontLineSkip(face), TTF_FontHeight(face)});
        };
        if (line.firstPiece == _pieces.size()) {
            grow(_faces[static_cast<size_t>(line.run)]);
        }
        int x = 0;
        for (size_t p = line.firstPiece; p < _pieces.size(); ++p) {
            TextPiece& piece = _pieces[p];
            grow(piece.face);
            piece.x = x;
            // Measured again as a whole, since kerning across the joined tokens can make the width
            // differ from the sum used for wrapping.
            x += Measure(text.substr(piece.begin, piece.length), piece.face);
        }
        for (size_t p = line.firstPiece; p < _pieces.size(); ++p) {
            // Puts all faces on one baseline: with ascents 20 and 12 the smaller piece sits 8
            // pixels lower.
            _pieces[p].y = top + ascent - TTF_FontAscent(_pieces[p].face);
        }
        line.width = x;
        _width = std::max(_width, x);
        top += lineHeight;
    }
    _height = top;
    // Needs a second pass because the block width is known only after the last line. Lines align
    // within the widest line, not within maxWidth: in a 100 wide block a 60 wide line at alignX
    // 0.5 moves by 20.
    for (size_t l = 0; l < _lines.size(); ++l) {
        size_t end = l + 1 < _lines.size() ? _lines[l + 1].firstPiece : _pieces.size();
        int offset =
            static_cast<int>(std::lround(static_cast<float>(_width - _lines[l].width) * alignX));
        for (size_t p = _lines[l].firstPiece; p < end; ++p) {
            _pieces[p].x += offset;
        }
    }
}

} // namespace engine
