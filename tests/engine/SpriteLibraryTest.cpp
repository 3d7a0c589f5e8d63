// Sprite files from their bytes: PNG or the text form, each fault named by file and line, and a
// PNG sprite loads by name as a text one does.
#include "engine/render/SpriteLibrary.h"
#include "engine/platform/Application.h"
#include "fixtures/EngineFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <sstream>

namespace {

// Tests sprite files in two ways: Check judges bytes handed to it together with a file name, and
// Get loads a sprite by name from the sprites folder of the data path. The text cases are given
// inline, while WritePng makes a real PNG with SDL and returns its bytes, so the same image can go
// through both.
class SpriteLibraryTest : public EngineFixture {
protected:
    // A 2x1 PNG: red, then clear.
    std::string WritePng(const std::filesystem::path& path) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA8888);
        // This SDL format is packed with red in the highest byte and alpha in the lowest, so
        // 0xFF0000FF is opaque red whatever the machine's byte order.
        static_cast<uint32_t*>(s->pixels)[0] = 0xFF0000FF;
        static_cast<uint32_t*>(s->pixels)[1] = 0x00000000;
        EXPECT_EQ(IMG_SavePNG(s, path.string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        // Binary mode keeps the bytes as they are; text mode on Windows would alter line ends
        // inside the PNG.
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

} // namespace

TEST_F(SpriteLibraryTest, CheckNamesTheFileAndTheLineOfEveryFault) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string file;
        std::string expected; // empty: sound
    };
    // Lines count from 1 at the top of the file, headers included: in the two-lengths case the
    // short row is the fifth line. The file's extension decides how the bytes are read, so text
    // that would be sound in Dot.txt is a fault in Dot.png.
    const Case cases[] = {
        {"sound text", "ppu 8\npivot 0.5 0\npalette\nr #FF0000\n. transparent\npixels\nr.\n",
         "Dot.txt", ""},
        {"unknown header word", "size 3\npalette\nr #FF0000\npixels\nr\n", "Dot.txt",
         "Dot.txt: line 1: expected ppu, pivot, palette or pixels"},
        {"scale too large for a float", "ppu 1e999\npalette\nr #FF0000\npixels\nr\n", "Dot.txt",
         "Dot.txt: line 1: expected ppu, pivot, palette or pixels"},
        {"bad colour", "palette\nr red\npixels\nr\n", "Dot.txt",
         "Dot.txt: line 2: expected a character and a colour"},
        {"rows of two lengths", "palette\nr #FF0000\npixels\nrr\nr\n", "Dot.txt",
         "Dot.txt: line 5: every pixel row must have the same length"},
        {"character not in the palette", "palette\nr #FF0000\npixels\nrx\n", "Dot.txt",
         "Dot.txt: line 4: character 'x' is not in the palette"},
        {"no pixels", "palette\nr #FF0000\n", "Dot.txt", "Dot.txt: pixels: no pixel rows"},
        {"text in a PNG file", "palette\nr #FF0000\npixels\nr\n", "Dot.png", "Dot.png: (file): "},
        {"nothing in a PNG file", "", "Dot.png", "Dot.png: (file): "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error = engine::SpriteLibrary::Check(c.bytes, c.file);
        // Every string starts with the empty string, so the prefix test below would pass for any
        // error; a sound file needs an exact comparison.
        if (c.expected.empty()) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
        }
    }
    // A sound Dot.txt was among the bytes checked, but checking does not make the sprite available
    // by name.
    EXPECT_FALSE(engine::SpriteLibrary::Exists("Dot"));
}

TEST_F(SpriteLibraryTest, PngSpriteLoadsByNameWithItsPixels) {
    // The PNG writer needs the folder to exist already.
    std::filesystem::create_directories(_saveDir / "sprites");
    std::string bytes = WritePng(_saveDir / "sprites" / "Pair.png");
    EXPECT_EQ(engine::SpriteLibrary::Check(bytes, "Pair.png"), "");
    engine::Application::SetDataPath(_saveDir.string());
    engine::Sprite sprite = engine::SpriteLibrary::Get("Pair");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width, 2);
    EXPECT_EQ(sprite->height, 1);
    // The loaded pixels keep the packing WritePng used, red highest and alpha lowest, from left to
    // right.
    EXPECT_EQ(sprite->pixels, (std::vector<uint32_t>{0xFF0000FF, 0x00000000}));
}
