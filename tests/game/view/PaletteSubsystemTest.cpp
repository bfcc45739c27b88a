// The world's paint colours: copied from the world's palette when the world loads, their fabric
// forms with the saturation lowered, index errors, and the default palette where no world's is at
// hand.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Exceptions.h"
#include "entity/ValueTree.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/view/PaletteSubsystem.h"
#include "game/worlds/WorldPalette.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/support/TestWorld.h"

namespace PaletteSubsystemTests
{
    using namespace Game;
    using Engine::Color;

    namespace
    {
        bool Near(Color a, Color b, int tolerance = 1)
        {
            return std::abs(a.R() - b.R()) <= tolerance && std::abs(a.G() - b.G()) <= tolerance &&
                   std::abs(a.B() - b.B()) <= tolerance;
        }
    } // namespace

    TEST(PaletteSubsystemTest, TheWorldsPaletteIsCopiedAtLoadWithItsFabricColours)
    {
        auto world = GameTests::BuildWorld({"WorldInfoSubsystem", "PaletteSubsystem"});
        auto* info = world->FindSubsystem<WorldInfoSubsystem>(true);
        auto* palette = world->FindSubsystem<PaletteSubsystem>(true);
        EXPECT_EQ(palette->GetColor(3), WorldPalette::DefaultColors[3]);
        info->WorldSettings->Palette.Colors[3] = Color(255, 0, 0, 255);
        info->WorldSettings->Palette.Colors[4] = Color(128, 128, 128, 255);
        info->WorldSettings->Palette.Names[3] = "Poppy";
        // A change of the world's palette reaches the subsystem when the world loads again.
        EXPECT_EQ(palette->GetName(3), WorldPalette::DefaultNames[3]);
        Entities::ValueTree values;
        palette->Load(values);
        EXPECT_EQ(palette->GetColor(3), Color(255, 0, 0, 255));
        EXPECT_EQ(palette->GetName(3), "Poppy");
        struct Case
        {
            int Index;
            Color Fabric;
        };
        // Pure red loses some of its saturation; a grey has none to lose.
        for (const Case& c : {Case{3, Color(255, 38, 38, 255)}, Case{4, Color(128, 128, 128, 255)}})
        {
            EXPECT_TRUE(Near(palette->GetFabricColor(c.Index), c.Fabric)) << c.Index;
            EXPECT_TRUE(Near(PaletteSubsystem::FabricColourFromTerrain(nullptr, c.Index),
                             PaletteSubsystem::DefaultFabricColors()[static_cast<std::size_t>(c.Index)]))
                << "no world: the default palette's fabric";
        }
        EXPECT_EQ(PaletteSubsystem::CreateFabricColors(WorldPalette::DefaultColors),
                  PaletteSubsystem::DefaultFabricColors());
        EXPECT_EQ(PaletteSubsystem::FabricColourFromTerrain(nullptr, std::nullopt), Color::White);
        for (int index : {-1, 16})
        {
            EXPECT_THROW(palette->GetColor(index), Engine::IndexOutOfRangeException) << index;
            EXPECT_THROW(palette->GetName(index), Engine::IndexOutOfRangeException) << index;
            EXPECT_THROW(palette->GetFabricColor(index), Engine::IndexOutOfRangeException) << index;
            EXPECT_THROW(PaletteSubsystem::FabricColourFromTerrain(nullptr, index), Engine::IndexOutOfRangeException);
        }
        world->Dispose();
    }
} // namespace PaletteSubsystemTests
