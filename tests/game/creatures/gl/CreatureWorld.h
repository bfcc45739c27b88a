#pragma once

// A world of every subsystem with creatures on terrain written cell by cell: chunks around the
// origin that are ready (state 9), a floor of granite up to y 4 (so creatures stand at y 5), and
// steps that run the clock, the world's time and every updatable component of the creatures.

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "entity/EntityTypes.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/ChunkLightPass.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureParts.h"

namespace GameTests
{
    class CreatureWorldTest : public BodyWorldTest
    {
    protected:
        std::vector<std::string> Subsystems() const override { return CreatureWorldSubsystems(); }

        void SetUp() override
        {
            BodyWorldTest::SetUp();
            worldInfo = world->FindSubsystem<Game::WorldInfoSubsystem>(true);
            UpdateTopHeights();
        }

        // Sunlight and light sources of every chunk, as the terrain's updater would compute them, with
        // the columns' heights.
        void Relight()
        {
            Game::ChunkLightPass light(*terrain);
            for (Game::TerrainChunk* chunk : *terrain->AllChunks())
                light.GenerateChunkSunLightAndHeight(*chunk, 15);
            for (Game::TerrainChunk* chunk : *terrain->AllChunks())
                light.GenerateChunkLightSources(*chunk);
            light.PropagateLightSources();
        }

        // Cells written one by one leave the columns' top heights behind: bring them up to date.
        void UpdateTopHeights()
        {
            for (int x = -32; x < 32; ++x)
                for (int z = -32; z < 32; ++z)
                    terrain->SetTopHeight(x, z, terrain->ScanTopHeight(x, z));
        }

        Game::CreatureHub& AddCreature(const std::string& templateName, const Engine::Vector3& position)
        {
            auto entity = CreateEntity(*world, templateName);
            auto* hub = entity->FindComponent<Game::CreatureHub>(true);
            hub->Body()->Position(position);
            world->AddEntity(entity);
            entities.push_back(entity);
            return *hub;
        }

        // One game step: the clock, the world's time, then every updatable component of the test's
        // entities in update order.
        void Tick(float dt = 1.0f / 60.0f)
        {
            clock->FixedTimeStep(dt);
            clock->TimeSpeed(1.0f);
            clock->Update();
            worldInfo->Update(dt);
            std::vector<Game::Updatable*> updatables;
            for (auto& entity : entities)
                if (entity->IsAddedToContainer())
                    for (Game::Updatable* updatable : entity->FindComponents<Game::Updatable>())
                        updatables.push_back(updatable);
            std::stable_sort(updatables.begin(), updatables.end(),
                             [](auto* a, auto* b) { return a->UpdateOrder() < b->UpdateOrder(); });
            for (Game::Updatable* updatable : updatables)
                updatable->Update(dt);
        }

        void Ticks(int n, float dt = 1.0f / 60.0f)
        {
            for (int i = 0; i < n; ++i)
                Tick(dt);
        }

        Game::WorldInfoSubsystem* worldInfo = nullptr;
    };
} // namespace GameTests
