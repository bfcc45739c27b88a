#pragma once

// A world of every subsystem (the terrain needs a GL context) with a few bodies, on terrain written cell by cell: chunks around the
// origin that are ready (state 9), ground of granite below y 5, and no updater work.

#include <memory>
#include <string>

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/body/BodyComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/engine/graphics/gl/GraphicsGlFixture.h"
#include "tests/game/support/BodyTemplate.h"
#include "tests/game/support/SharedTemplates.h"
#include "tests/game/support/TestWorld.h"

#include <gtest/gtest.h>

namespace GameTests
{
    constexpr int Granite = 3;
    constexpr int Snow = 61;
    constexpr int Ice = 62;
    constexpr int Water = 18;

    class BodyWorldTest : public GraphicsTests::GraphicsGlTest
    {
    protected:
        void SetUp() override
        {
            GraphicsGlTest::SetUp();
            InitializeBlocks();
            std::string templates = BodyTemplate("Walker", 0, "0.6, 1.8, 0.6", true, 0.5f) +
                                    BodyTemplate("Crate", 1, "0.5, 0.5, 0.5", false, 0.0f) +
                                    BodyTemplate("Pebble", 2, "0.1, 0.1, 0.1", false, 0.0f) +
                                    BodyTemplate("Climber", 3, "0.6, 1.8, 0.6", false, 0.2f) + MoreTemplates();
            world = BuildWorld(Subsystems(), "data:Worlds/Test", templates);
            clock = world->FindSubsystem<Game::GameClockSubsystem>(true);
            terrainSubsystem = world->FindSubsystem<Game::TerrainSubsystem>(true);
            terrain = terrainSubsystem->Terrain();
            for (int cx = -2; cx <= 1; ++cx)
                for (int cz = -2; cz <= 1; ++cz)
                    terrain->AllocateChunk(cx, cz)->State = 9;
            Fill(-32, 0, -32, 31, 4, 31, Granite);
        }

        // The world's subsystems: every one of a whole test world, unless a test needs more.
        virtual std::vector<std::string> Subsystems() const { return AllWorldSubsystems(); }

        // Entity templates a test adds to the bodies'.
        virtual std::string MoreTemplates() const { return std::string(); }

        void TearDown() override
        {
            for (auto& entity : entities)
                if (entity->IsAddedToContainer())
                    (void)world->RemoveEntity(*entity, true);
            world->Dispose();
            GraphicsGlTest::TearDown();
        }

        void Fill(int x0, int y0, int z0, int x1, int y1, int z1, int value)
        {
            for (int x = x0; x <= x1; ++x)
                for (int y = y0; y <= y1; ++y)
                    for (int z = z0; z <= z1; ++z)
                        terrain->WriteCellUnchecked(x, y, z, value);
        }

        Game::BodyComponent& AddBody(const std::string& templateName, const Engine::Vector3& position)
        {
            auto entity = CreateEntity(*world, templateName);
            auto* body = entity->FindComponent<Game::BodyComponent>(true);
            body->Position(position);
            world->AddEntity(entity);
            entities.push_back(entity);
            return *body;
        }

        // One game step of dt for every body, in update order (parents first).
        void Step(float dt = 1.0f / 60.0f)
        {
            // A world without players stands still: keep the clock going at normal speed.
            clock->FixedTimeStep(dt);
            clock->TimeSpeed(1.0f);
            clock->Update();
            std::vector<Game::BodyComponent*> bodies;
            for (auto& entity : entities)
                bodies.push_back(entity->FindComponent<Game::BodyComponent>(true));
            std::stable_sort(bodies.begin(), bodies.end(),
                             [](auto* a, auto* b) { return a->UpdateOrder() < b->UpdateOrder(); });
            for (Game::BodyComponent* body : bodies)
                body->Update(dt);
        }

        void Steps(int n, float dt = 1.0f / 60.0f)
        {
            for (int i = 0; i < n; ++i)
                Step(dt);
        }

        // Whether the body's box overlaps a collidable cell's box (touching does not count).
        bool OverlapsTerrain(const Game::BodyComponent& body) const
        {
            Engine::BoundingBox box = body.BoundingBox();
            for (int x = Game::Terrain::ToCell(box.Min.X); x <= Game::Terrain::ToCell(box.Max.X); ++x)
                for (int y = Game::Terrain::ToCell(box.Min.Y); y <= Game::Terrain::ToCell(box.Max.Y); ++y)
                    for (int z = Game::Terrain::ToCell(box.Min.Z); z <= Game::Terrain::ToCell(box.Max.Z); ++z)
                    {
                        int value = terrain->ReadCell(x, y, z);
                        if (Game::CellValue::Content(value) == 0)
                            continue;
                        Engine::Vector3 corner(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                        for (const auto& b : Game::BlockRegistry::Block(value)->GetCollisionBoxes(terrainSubsystem, value))
                            if (Game::BodyComponent::CalculateAxisSeparation(
                                    box, Engine::BoundingBox(b.Min + corner, b.Max + corner), 0) != 0.0f)
                                return true;
                    }
            return false;
        }

        std::unique_ptr<Entities::EntityContainer> world;
        std::vector<std::shared_ptr<Entities::Entity>> entities;
        Game::GameClockSubsystem* clock = nullptr;
        Game::TerrainSubsystem* terrainSubsystem = nullptr;
        Game::Terrain* terrain = nullptr;
    };
} // namespace GameTests
