// The on-screen message list: the colour of each kind, order and its cap.
#include "game/debug/DebugScreen.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/EngineFixture.h"

#include <string>
#include <vector>

namespace {

class DebugScreenTest : public EngineFixture {
protected:
    // No cap is given in the scene, so the tests run with the component's default of four
    // messages.
    static DebugScreen* AddScreen(bool enabled = true) {
        nlohmann::json scene = {
            {"objects",
             {{{"name", "Debug"},
               {"components", {{{"type", "DebugScreen"}, {"enabled", enabled}}}}}}}};
        return engine::SceneFile::Build(scene, "Debug.json")[0]->GetComponent<DebugScreen>();
    }
};

} // namespace

TEST_F(DebugScreenTest, FifthMessageWithMaxFourPushesOutTheFirst) {
    DebugScreen* screen = AddScreen();
    for (int i = 1; i <= 5; ++i) {
        screen->LogException("e" + std::to_string(i));
    }
    // Oldest first: e1 has gone and e5 is at the end. Each entry carries its own colour tag,
    // closing tag and newline, so dropping one leaves the others whole.
    EXPECT_EQ(screen->textArray(),
              (std::vector<std::string>{"<#E35BF9FF>e2</color>\n", "<#E35BF9FF>e3</color>\n",
                                        "<#E35BF9FF>e4</color>\n", "<#E35BF9FF>e5</color>\n"}));
}

TEST_F(DebugScreenTest, DisabledScreenKeepsNoMessages) {
    DebugScreen* screen = AddScreen(false);
    // A disabled component can still be called directly, so LogException itself has to drop the
    // message.
    screen->LogException("e");
    EXPECT_TRUE(screen->textArray().empty());
}

TEST_F(DebugScreenTest, EachKindTakesItsColour) {
    DebugScreen* screen = AddScreen();
    screen->Log("n");
    screen->LogWarning("w");
    screen->LogError("e");
    screen->LogException("x");
    // Four messages just fill the cap, so none is pushed out and each colour can be checked in one
    // list.
    EXPECT_EQ(screen->textArray(),
              (std::vector<std::string>{"<#FFFFFFFF>n</color>\n", "<#ECE058FF>w</color>\n",
                                        "<#F95B5BFF>e</color>\n", "<#E35BF9FF>x</color>\n"}));
}
