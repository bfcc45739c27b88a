// Writing on a sign in a whole game, offscreen, driven only through SDL's event queue as a player
// with a mouse and a keyboard would drive it, in a creative world of flat terrain made through the
// world creation screen: a signpost taken from the creative panel is put up on the grass, used, and
// two lines are typed into the sign dialog through the platform's text input, one of them coloured
// with its colour button; after OK the text is drawn on the board. The world is saved and left
// through the game menu, opened again from the world list, and the text is back on the board.
#include "engine/math/Vector3.h"
#include "game/dialogs/world/SignTextDialog.h"
#include "game/subsystems/blocks/containers/SignSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/app/game/CreativeDriver.h"
#include "tests/app/game/GameDriver.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace SignsEndToEndTests
{
    using namespace Game;
    using namespace GameTests;
    using namespace GameTests::Creative;
    using Engine::Point3;
    using Engine::Vector3;

    namespace
    {
        SignSubsystem* Signs()
        {
            return GameSession::Container() ? GameSession::Container()->FindSubsystem<SignSubsystem>(false) : nullptr;
        }

        SignTextDialog* OpenSignDialog()
        {
            auto dialogs = DialogManager::Dialogs();
            for (int i = 0; i < dialogs.Count(); ++i)
                if (auto* dialog = dynamic_cast<SignTextDialog*>(dialogs[i].get()))
                    if (DialogManager::AnimationFactor(*dialog).value_or(0.0f) >= 1.0f)
                        return dialog;
            return nullptr;
        }

        // The board's text is printed in a row of the text texture and drawn.
        bool Drawn(const Point3& cell)
        {
            SignSubsystem* signs = Signs();
            if (!signs)
                return false;
            auto found = signs->Records().find(cell);
            if (found == signs->Records().end() || !found->second.TextureSlot || found->second.TextWidth <= 0.0f)
                return false;
            const auto& visible = signs->VisibleRecords();
            return std::find(visible.begin(), visible.end(), &found->second) != visible.end();
        }

        // The steps that type the text into the line box through the platform's text input: a tap opens
        // the entry, the old text is rubbed out, the text typed and Return closes the entry.
        void AddTypeLine(std::vector<Step>& script, int line, const std::string& text)
        {
            AddTypeInto(
                script, "line " + std::to_string(line + 1),
                [line]() -> TextBoxWidget* { return OpenSignDialog() ? &OpenSignDialog()->LineBox(line) : nullptr; },
                text);
        }

        // The steps that open the game menu with Escape and quit through it, which saves the world, until
        // the title menu shows.
        void AddLeaveWorld(std::vector<Step>& script)
        {
            script.push_back({"the game menu with Escape", 1,
                              []
                              {
                                  PushKey(SDL_SCANCODE_ESCAPE);
                                  return true;
                              }});
            AddQuitThroughGameMenu(script);
            script.push_back({"the title menu after quitting", 3000, [] { return IdleTitleMenu() != nullptr; }});
        }
    } // namespace

    static void PlaySignsScript();

    TEST(SignsEndToEndTest, ATextTypedIntoASignsDialogIsDrawnOnTheBoardAndKeptWithTheWorld)
    {
        ExpectPlayEndsCleanly(&PlaySignsScript);
    }

    static void PlaySignsScript()
    {
        Tests::TempFolder data;
        ASSERT_EQ(setenv("XDG_DATA_HOME", data.Path().c_str(), 1), 0);
        WriteSettings(data.Path(), 48);

        std::vector<Step> script;
        std::string failure;
        AddMakeFlatCreativeWorld(script, "doors");

        int S = 0, x0 = 0, z0 = 0;
        AddStandOnGrass(script, S, x0, z0, -3, 4);
        auto values = std::make_shared<std::vector<int>>();
        AddTakeBlocks(script, {"StandingSurfaceABlock"}, values);
        AddSelectSlot(script, 0);
        auto turn = std::make_shared<MouseTurn>();
        auto board = [&] { return Point3(x0 + 1, S, z0 - 2); };

        AddAim(
            script, "aim at the grass for the signpost", turn,
            [&] {
                return Vector3(static_cast<float>(x0 + 1) + 0.5f, static_cast<float>(S),
                               static_cast<float>(z0 - 2) + 0.5f);
            },
            [&](const TerrainRaycastHit& hit) {
                return hit.CellFace.X == x0 + 1 && hit.CellFace.Y == S - 1 && hit.CellFace.Z == z0 - 2 &&
                       hit.CellFace.Face == 4;
            });
        AddRightClickUntil(
            script, "put up the signpost",
            [&] { return CellValue::Content(Cell(board().X, board().Y, board().Z)) == SignSubsystem::StandingSignA; });
        AddAim(
            script, "aim at the signpost's board", turn,
            [&] {
                return Vector3(static_cast<float>(x0 + 1) + 0.5f, static_cast<float>(S) + 0.6f,
                               static_cast<float>(z0 - 2) + 0.5f);
            },
            [&](const TerrainRaycastHit& hit)
            { return hit.CellFace.X == board().X && hit.CellFace.Y == board().Y && hit.CellFace.Z == board().Z; });
        AddRightClickUntil(script, "use the signpost", [] { return OpenSignDialog() != nullptr; });
        script.push_back({"the dialog is on the board's cell", 1,
                          [&]
                          {
                              EXPECT_EQ(OpenSignDialog()->Position(), board());
                              EXPECT_EQ(OpenSignDialog()->LineBox(0).Text(), "");
                              return true;
                          }});
        AddTypeLine(script, 0, "Hello");
        AddTypeLine(script, 1, "World");
        AddTapUntil(
            script, "colour the second line red",
            []() -> WidgetBase* { return OpenSignDialog() ? &OpenSignDialog()->ColorButton(1) : nullptr; },
            [] { return OpenSignDialog() && OpenSignDialog()->ColorButton(1).Color() == SignTextDialog::Colors[1]; });
        AddPicture(script, "e2e_sign_dialog.png");
        AddTapUntil(
            script, "OK", []() -> WidgetBase* { return OpenSignDialog() ? &OpenSignDialog()->OkButton() : nullptr; },
            [&] { return Signs()->GetSignData(board()) != nullptr; });
        script.push_back({"the text is kept", 1,
                          [&]
                          {
                              const SignData* data = Signs()->GetSignData(board());
                              EXPECT_EQ(data->Lines, (std::array<std::string, 4>{"Hello", "World", "", ""}));
                              EXPECT_EQ(data->Colors[1], SignTextDialog::Colors[1]);
                              return true;
                          }});
        script.push_back({"the dialog closes", 120, [] { return DialogManager::Dialogs().Count() == 0; }});
        script.push_back({"the text is drawn on the board", 120, [&] { return Drawn(board()); }});
        AddWait(script, "a few frames", 10);
        AddPicture(script, "e2e_sign_written.png");

        AddLeaveWorld(script);
        AddToWorldList(script);
        AddOpenOnlyWorld(script);
        // The world opens again and the player waits to be let in (at least two seconds of the game
        // while the land comes back), at the longest frames the game clock takes.
        script.push_back({"the player is back in the world", 1000, Playing, 0.1f});
        script.push_back({"the chunks around are drawn again", 20000, ChunksSettled});
        script.push_back({"the text came back with the world", 1,
                          [&]
                          {
                              EXPECT_EQ(CellValue::Content(Cell(board().X, board().Y, board().Z)),
                                        SignSubsystem::StandingSignA);
                              const SignData* data = Signs()->GetSignData(board());
                              EXPECT_NE(data, nullptr);
                              if (data)
                              {
                                  EXPECT_EQ(data->Lines, (std::array<std::string, 4>{"Hello", "World", "", ""}));
                                  EXPECT_EQ(data->Colors[1], SignTextDialog::Colors[1]);
                              }
                              return true;
                          }});
        script.push_back({"the text is drawn on the board again", 120, [&] { return Drawn(board()); }});
        AddWait(script, "a few frames more", 10);
        AddPicture(script, "e2e_sign_reopened.png");
        AddLeaveWorld(script);

        size_t current = 0;
        int frames = RunScript(script, failure, current,
                               []
                               {
                                   if (GameSession::Container())
                                       GameSession::Container()->FindSubsystem<GameClockSubsystem>(true)->FixedTimeStep(
                                           ScriptFrameSeconds());
                               });
        EXPECT_EQ(failure, "") << "after " << frames << " frames";
        EXPECT_EQ(current, script.size());
    }
} // namespace SignsEndToEndTests
