/*
 * Plays a short arrival scene as a one-state machine. Update turns the saved pending flag into a
 * transition; EnterIntro then picks a direction out to sea, scores the columns that way for a
 * raft, queues three messages and places the scripted camera. UpdateIntro moves that camera by
 * setting its speed until it reaches the player's eyes, then hands the view to the first-person
 * camera and leaves the state. An empty state name means that nothing is running, and the messages
 * come from the game clock, apart from the state machine.
 */
#include "game/components/player/IntroSequenceComponent.h"

#include "engine/math/MathHelpers.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/Contents.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/RiderComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/models/DriftingModelComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/generation/ContentGenerator.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/FirstPersonCamera.h"
#include "game/view/ScriptedCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Game
{
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        constexpr int WaterContent = Contents::Water;
        constexpr int MagmaContent = Contents::Magma;
        // The raft's forward (-z at heading 0) in the plane of x and z.
        const Vector2 RaftForward(0.0f, -1.0f);
    } // namespace

    IntroSequenceComponent::IntroSequenceComponent() = default;

    void IntroSequenceComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        Entities::EntityContainer& container = *Container();
        gameClock = container.FindSubsystem<GameClockSubsystem>(true);
        terrain = container.FindSubsystem<TerrainSubsystem>(true);
        worldInfo = container.FindSubsystem<WorldInfoSubsystem>(true);
        player = Entity()->FindComponent<PlayerComponent>(true);
        introPending = values.GetValue<bool>(PendingKey, false);
        // Intro is the only named state; the scene ends by a transition to the empty name, which
        // is what IsRunning tests.
        machine.AddState(
            IntroState, [this] { EnterIntro(); }, [this] { UpdateIntro(); });
    }

    void IntroSequenceComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex&)
    {
        values.SetValue(PendingKey, introPending);
    }

    void IntroSequenceComponent::Update(float)
    {
        if (introPending)
        {
            // Cleared before the scene starts, so a save made while it plays stores false and the
            // scene is not played again after loading.
            introPending = false;
            machine.TransitionTo(IntroState);
        }
        machine.Update();
    }

    Vector2 IntroSequenceComponent::FindOceanDirection(const ContentGenerator& generator, Vector2 point)
    {
        float best = std::numeric_limits<float>::max();
        Vector2 result = Vector2::Zero;
        for (int i = 0; i < 36; ++i)
        {
            // Steps of 10 degrees, shifted by 0.01 radians: i = 9 gives about 1.581.
            float angle = static_cast<float>(i) / 36.0f * 2.0f * 3.14159265f + 0.01f;
            Vector2 d = Vector2::FromAngle(angle);
            Vector2 p = point + d * 50.0f;
            // The shore distance falls towards the open sea and is negative there, so the smallest
            // value is the best one.
            float distance = generator.ShoreDistance(p.X, p.Y);
            if (distance < best)
            {
                best = distance;
                result = d;
            }
        }
        return result;
    }

    float IntroSequenceComponent::IntroColumnScore(std::int32_t x, std::int32_t z, Vector2 centre) const
    {
        const ContentGenerator& generator = *terrain->ContentGenerator();
        float c = generator.ShoreDistance(static_cast<float>(x), static_cast<float>(z));
        // Less than 8 out from the shore costs 100 points, which outweighs the small differences
        // the other terms make between nearby columns.
        float s = c > -8.0f ? -100.0f : 0.0f;
        s -= 0.25f * c;
        // One point is lost for each cell off a ring of 20 cells round the centre, whether nearer
        // or farther.
        s -= std::fabs(Vector2::Distance(Vector2(static_cast<float>(x), static_cast<float>(z)), centre) - 20.0f);
        int n = 2;
        const Terrain& cells = *terrain->Terrain();
        const TerrainChunk* chunk = cells.ChunkAtCell(x, z);
        // The depth is read only where the chunk exists and its State has reached 5. Elsewhere the
        // assumed depth of 2 stands, which escapes the penalty for shallow water and earns 4
        // points.
        if (chunk != nullptr && chunk->State >= 5)
        {
            n = 0;
            // Counts liquid cells from sea level downwards, at most six, and stops at the first
            // other content or at height 0.
            for (int y = generator.SeaLevel(); y >= std::max(generator.SeaLevel() - 5, 0); --y)
            {
                int content = cells.ReadCellContent(x, y, z);
                if (content != WaterContent && content != MagmaContent)
                    break;
                ++n;
            }
        }
        if (n < 2)
            s -= 100.0f;
        // With a shore distance of -20, 25 cells from the centre and six liquid cells: 0 + 5 - 5 +
        // 12 = 12.
        return s + 2.0f * static_cast<float>(n);
    }

    void IntroSequenceComponent::EnterIntro()
    {
        // IntroColumnScore dereferences the generator without a test of its own, so the null check
        // below has to come before the search.
        const ContentGenerator* generator = terrain->ContentGenerator();
        GameViewWidget* view = player->ViewWidget();
        // A world without a generator of its own has no sea to arrive from.
        if (generator == nullptr || view == nullptr)
        {
            machine.TransitionTo(std::string());
            return;
        }
        Vector3 position = player->Body()->Position();
        Vector2 p(position.X, position.Z);
        Vector2 dir = FindOceanDirection(*generator, p);
        // Only the middle of the search lies 25 cells out; the scoring is still measured from the
        // player at p. With a zero direction the search is centred on the player.
        Vector2 c = p + dir * 25.0f;
        // Whether the player rides something as the sequence starts, which the second message tells of.
        bool mounted = player->Rider() != nullptr && player->Rider()->Mount() != nullptr;

        int bestX = static_cast<int>(std::floor(c.X)), bestZ = static_cast<int>(std::floor(c.Y));
        float best = -std::numeric_limits<float>::max();
        // Covers 30 by 30 columns, and a later column must score strictly higher to replace an
        // earlier one.
        for (int z = bestZ - 15; z <= bestZ + 14; ++z)
            for (int x = static_cast<int>(std::floor(c.X)) - 15; x <= static_cast<int>(std::floor(c.X)) + 14; ++x)
            {
                float score = IntroColumnScore(x, z, p);
                if (score > best)
                {
                    best = score;
                    bestX = x;
                    bestZ = z;
                }
            }
        std::shared_ptr<Entities::Entity> raft =
            ContentTableManager::CreateContainerEntity(*Container(), DriftingTemplateName);
        // Position and heading are set before AddEntity, so the raft enters the world already in
        // its place, half a cell above sea level.
        raft->FindComponent<FrameComponent>(true)->Position(Vector3(
            static_cast<float>(bestX), static_cast<float>(generator->SeaLevel()) + 0.5f, static_cast<float>(bestZ)));
        // The heading that turns the raft's forward onto the way out to sea.
        raft->FindComponent<DriftingModelComponent>(true)->Heading(Vector2::Angle(dir, RaftForward));
        Container()->AddEntity(raft);

        // The clock may still hold these callbacks after the component is gone. The weak token
        // tells them so, and it has to be tested before anything is read through this.
        std::weak_ptr<const int> token = lifeToken;
        auto message = [this, token](std::string text)
        {
            return [this, token, text]()
            {
                if (token.expired() || player->PlayerGui() == nullptr)
                    return;
                player->PlayerGui()->DisplayLargeMessage(std::string(), TextTable::Get(text), 5.0f, 0.0f);
            };
        };
        gameClock->QueueGameTimeDelayedExecution(2.0, message("Intro.Arrival1"));
        gameClock->QueueGameTimeDelayedExecution(7.0, message(mounted ? "Intro.Arrival2Mounted" : "Intro.Arrival2"));
        gameClock->QueueGameTimeDelayedExecution(12.0, message("Intro.Arrival3"));

        auto* camera = view->FindCamera<ScriptedCamera>(true);
        view->ActiveCamera(camera);
        Vector3 eye = player->CreatureModel() != nullptr ? player->CreatureModel()->EyePosition() : position;
        Vector3 spawn = player->PlayerData() != nullptr ? player->PlayerData()->SpawnPosition() : position;
        Vector3 dir3(dir.X, 0.0f, dir.Y);
        // Starts 12 out to sea from the spawn point, 8 up and 5 to the side: for the direction (1,
        // 0) the offset is (12, 8, 5).
        camera->Position =
            spawn + Vector3(12.0f * dir.X, 8.0f, 12.0f * dir.Y) + Vector3(-5.0f * dir.Y, 0.0f, 5.0f * dir.X);
        camera->TargetPosition = eye + dir3 * 2.5f;
        // The camera is held still here; UpdateIntro raises the speed later.
        camera->Speed = 0.0f;
        camera->Destination = eye;
    }

    // Without a view the state simply waits, since neither the speed nor the arrival can be
    // handled.
    void IntroSequenceComponent::UpdateIntro()
    {
        GameViewWidget* view = player->ViewWidget();
        if (view == nullptr)
            return;
        auto* camera = view->FindCamera<ScriptedCamera>(true);
        double t = worldInfo->TotalGameTime();
        // Follows the world's total game time, not the time since the scene began: 0 up to 6 s, 4
        // at 7.5 s and 8 from 9 s on.
        camera->Speed = 8.0f * Engine::MathHelpers::Saturate((static_cast<float>(t) - 6.0f) / 3.0f);
        // Arrival is a distance below 0.3 rather than equality, as a camera moved in steps need
        // not land exactly on the goal.
        if (Vector3::Distance(camera->Destination, camera->Position) < 0.3f)
        {
            view->ActiveCamera(view->FindCamera<FirstPersonCamera>(true));
            machine.TransitionTo(std::string());
        }
    }
} // namespace Game
