/*
 * Puts creatures into the world within crowding limits. Storage activations queue chunk
 * coordinates, Update drains those queues through SpawnInChunk, and a game clock event runs
 * SpawnAroundViews. Both paths draw a location kind, search for a cell that fits it, weigh the
 * matching rules at that cell and let the drawn rule create its creatures. Live bodies count
 * towards the limits, and the local counts add creatures held in storage. Load has to run before
 * Update, because it finds the subsystems that Update and the counts use through plain pointers.
 */
#include "game/subsystems/world/CreatureSpawnSubsystem.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Log.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/TemplateDatabase.h"
#include "entity/TemplateObject.h"
#include "entity/TemplateTypeSet.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SeasonSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/subsystems/world/EntityStorageSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/worlds/WorldSettings.h"

using Engine::Point2;
using Engine::Point3;
using Engine::Vector2;
using Engine::Vector3;

namespace Game
{
    namespace
    {
        bool IsFluid(int value)
        {
            // The table is indexed by content and holds null where a content is not a fluid. The
            // size test keeps a content beyond its end from reading outside the span.
            std::span<FluidBlock* const> fluids = BlockRegistry::GetFluidBlocks();
            auto content = static_cast<std::size_t>(CellValue::Content(value));
            return content < fluids.size() && fluids[content] != nullptr;
        }

        bool IsCollidable(int value)
        {
            return BlockRegistry::Block(value)->IsCollidable;
        }

        const std::string& TemplateNameOf(const Entities::Entity& entity)
        {
            // The function returns a reference, so an entity without a template needs a string
            // that outlives the call.
            static const std::string none;
            const Entities::TemplateObject* object = entity.Values().Template();
            return object ? object->Name() : none;
        }
    } // namespace

    CreatureSpawnSubsystem::CreatureSpawnSubsystem() = default;
    CreatureSpawnSubsystem::~CreatureSpawnSubsystem() = default;

    void CreatureSpawnSubsystem::Load(Entities::ValueTree&)
    {
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
        storage = Container()->FindSubsystem<EntityStorageSubsystem>(true);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        sky = Container()->FindSubsystem<SkySubsystem>(true);
        seasons = Container()->FindSubsystem<SeasonSubsystem>(true);
        bodyTracking = Container()->FindSubsystem<BodyTrackingSubsystem>(true);
        views = Container()->FindSubsystem<GameViewsSubsystem>(true);
        RegisterRules();
        // The handler captures this, so the token is kept for Dispose to take the handler out
        // again before the object goes.
        activationToken = storage->AreaActivated.Add([this](StorageArea& area) { OnChunkActivated(area); });
    }

    void CreatureSpawnSubsystem::Dispose()
    {
        // Storage is still null if Load did not get as far as finding it. Clearing it afterwards
        // makes a second Dispose do nothing.
        if (storage)
            storage->AreaActivated.Remove(activationToken);
        storage = nullptr;
    }

    void CreatureSpawnSubsystem::OnEntityAdded(Entities::Entity& entity)
    {
        // An entity may carry several hubs. The set holds plain pointers without owning them, and
        // inserting the same hub twice changes nothing.
        for (CreatureHub* hub : entity.FindComponents<CreatureHub>())
            creatures.insert(hub);
    }

    void CreatureSpawnSubsystem::OnEntityRemoved(Entities::Entity& entity)
    {
        // Without this, Creatures() would go on handing out pointers to hubs whose entity has left
        // the container.
        for (CreatureHub* hub : entity.FindComponents<CreatureHub>())
            creatures.erase(hub);
    }

    void CreatureSpawnSubsystem::Update(float)
    {
        // While the environment is paused nothing spawns; the queues wait.
        if (worldInfo->WorldSettings->ModeSetting1 != EnvironmentBehaviour::Living)
            return;
        if (!firstSpawnQueue.empty())
        {
            // The queue is moved to a local before spawning. An area activated while creatures are
            // being made then lands in the member queue and waits for the next Update, instead of
            // growing the vector under the loop. The clear puts the moved-from vector into a known
            // empty state.
            std::vector<Point2> queue = std::move(firstSpawnQueue);
            firstSpawnQueue.clear();
            // The queued areas share one total limit, so without a random order the areas
            // activated first would tend to use it up.
            Shuffle(queue);
            for (const Point2& area : queue)
                SpawnInChunk(area, 10, false);
        }
        if (!constantSpawnQueue.empty())
        {
            // Runs after the first spawn and is counted separately, since constant creatures carry
            // the flag that CountCreatures filters on. An area gets 2 attempts here against 10
            // above.
            std::vector<Point2> queue = std::move(constantSpawnQueue);
            constantSpawnQueue.clear();
            Shuffle(queue);
            for (const Point2& area : queue)
                SpawnInChunk(area, 2, true);
        }
        // Season 2 halves the rate: one periodic spawn in 120 s of game time instead of 60.
        double period = seasons->Season() == 2 ? 120.0 : 60.0;
        if (gameClock->PeriodicGameTimeEvent(period, 2.0))
            SpawnAroundViews();
    }

    void CreatureSpawnSubsystem::Shuffle(std::vector<Point2>& list)
    {
        // Swaps from the end with a random index from 0 to i, which gives each order the same
        // chance. The cast to int lets an empty list start at -1 and skip the loop, where an
        // unsigned size would wrap around.
        for (int i = static_cast<int>(list.size()) - 1; i > 0; --i)
            std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(random.Int(0, i))]);
    }

    void CreatureSpawnSubsystem::OnChunkActivated(StorageArea& area)
    {
        // A new area enters both queues, a visited one just this queue. Nothing filters
        // duplicates, so an area activated twice before the next Update is handled twice.
        constantSpawnQueue.push_back(area.Area);
        if (!area.Visited)
            firstSpawnQueue.push_back(area.Area);
    }

    void CreatureSpawnSubsystem::SpawnInChunk(const Point2& area, int attempts, bool constant)
    {
        // Constant creatures may number 12 from Hard upwards and 6 below it, with 4 near the
        // chunk. Ordinary ones may number 26, with 3 near it.
        int totalLimit = constant ? (worldInfo->WorldSettings->GameMode >= GameMode::Hard ? 12 : 6) : OrdinaryTotalLimit;
        int localLimit = constant ? 4 : 3;
        float margin = constant ? 42.0f : 16.0f;
        int total = CountCreatures(constant);
        float x0 = 16.0f * static_cast<float>(area.X), z0 = 16.0f * static_cast<float>(area.Y);
        // The local count covers the chunk's 16 by 16 square widened by the margin on each side.
        // For ordinary creatures and area.X = 2 that is x from 16 to 64; for constant ones the
        // square is 100 wide.
        int local = CountCreaturesInArea(constant, Vector2(x0 - margin, z0 - margin),
                                         Vector2(x0 + 16.0f + margin, z0 + 16.0f + margin));
        // The limits are tested before an attempt and not inside a rule, so a rule that makes a
        // group can end above them. An attempt that finds no point or draws no rule is still used
        // up.
        for (int i = 0; i < attempts && total < totalLimit && local < localLimit; ++i)
        {
            SpawnLocation kind = PickLocation();
            std::optional<Point3> point = FindChunkSpawnPoint(area, kind);
            if (!point)
                continue;
            std::vector<const SpawnRule*> candidates;
            std::vector<float> weights;
            for (const SpawnRule& rule : rules)
                if (rule.Location == kind && rule.Constant == constant)
                {
                    // Candidates and weights grow together, so the index drawn from one is valid
                    // for the other. The candidates point into rules, so that list must not change
                    // size while a rule's Spawn runs.
                    candidates.push_back(&rule);
                    weights.push_back(Suitability(rule, *point));
                }
            int index = PickWeighted(weights);
            if (index < 0)
                continue;
            const SpawnRule& rule = *candidates[static_cast<std::size_t>(index)];
            // The counts are not taken again inside the loop. They advance by what the rule
            // answers, so a Spawn that reports a wrong number shifts both limits for the remaining
            // attempts.
            int n = rule.Spawn(rule, *point);
            total += n;
            local += n;
        }
    }

    void CreatureSpawnSubsystem::SpawnAroundViews()
    {
        if (CountCreatures(false) >= OrdinaryTotalLimit)
            return;
        for (const auto& view : views->GameViews())
        {
            // A view without an active camera has no position to spawn around and is passed over.
            Camera* camera = view->ActiveCamera();
            if (!camera)
                continue;
            Vector3 v = camera->ViewPosition();
            // The square is 136 wide and centred on the view. The live total was below 26 when the
            // pass began, so a count of 52 comes largely from stored creatures, which
            // CountCreaturesInArea adds.
            if (CountCreaturesInArea(false, Vector2(v.X - 68.0f, v.Z - 68.0f), Vector2(v.X + 68.0f, v.Z + 68.0f)) >= 52)
                return;
            SpawnLocation kind = PickLocation();
            std::optional<Point3> point = FindSpawnPointNearView(v, kind);
            if (!point)
                continue;
            Vector2 p(static_cast<float>(point->X), static_cast<float>(point->Z));
            // A second, tighter test around the chosen point: 3 creatures within 16 cells on
            // either axis count as a full spot, even where the wide square has room.
            if (CountCreaturesInArea(false, p - Vector2(16.0f, 16.0f), p + Vector2(16.0f, 16.0f)) >= 3)
                return;
            std::vector<const SpawnRule*> candidates;
            std::vector<float> weights;
            for (const SpawnRule& rule : rules)
                if (rule.Location == kind && rule.Periodic)
                {
                    candidates.push_back(&rule);
                    weights.push_back(Suitability(rule, *point));
                }
            int index = PickWeighted(weights);
            // A negative index means that no periodic rule suited the point. The view then gets
            // nothing until the next periodic event.
            if (index >= 0)
            {
                const SpawnRule& rule = *candidates[static_cast<std::size_t>(index)];
                rule.Spawn(rule, *point);
            }
        }
    }

    SpawnLocation CreatureSpawnSubsystem::PickLocation()
    {
        // Gives lit ground 30 percent, dark ground 30 percent and fluid 40 percent. A draw of
        // 0.45, for example, is dark ground.
        float f = random.Float();
        if (f <= 0.3f)
            return SpawnLocation::LitGround;
        return f <= 0.6f ? SpawnLocation::DarkGround : SpawnLocation::Fluid;
    }

    std::optional<Point3> CreatureSpawnSubsystem::FindChunkSpawnPoint(const Point2& area, SpawnLocation kind)
    {
        for (int i = 0; i < 5; ++i)
        {
            // Picks a random column of the chunk and a random starting height; FindGround then
            // searches up and down from there. Chunk 2 covers x from 32 to 47. Five misses give no
            // point.
            int x = 16 * area.X + random.Int(0, 15);
            int y = random.Int(10, 246);
            int z = 16 * area.Y + random.Int(0, 15);
            if (std::optional<Point3> ground = FindGround(Point3(x, y, z), kind))
                return ground;
        }
        return std::nullopt;
    }

    std::optional<Point3> CreatureSpawnSubsystem::FindSpawnPointNearView(const Vector3& v, SpawnLocation kind)
    {
        for (int i = 0; i < 10; ++i)
        {
            // The sign has a statement of its own, which fixes the order of the two random calls;
            // inside one expression C++ leaves it open. A view at x = 100 gives 52 to 76 or 124 to
            // 148, so a point is at least 24 cells off on both axes.
            int sx = random.Sign();
            int x = Terrain::ToCell(v.X) + sx * random.Int(24, 48);
            int y = std::clamp(Terrain::ToCell(v.Y) + random.Int(-30, 30), 2, 254);
            int sz = random.Sign();
            int z = Terrain::ToCell(v.Z) + sz * random.Int(24, 48);
            if (std::optional<Point3> ground = FindGround(Point3(x, y, z), kind))
                return ground;
        }
        return std::nullopt;
    }

    std::optional<Point3> CreatureSpawnSubsystem::FindGround(const Point3& point, SpawnLocation kind)
    {
        int y0 = std::clamp(point.Y, 1, 254);
        TerrainChunk* chunk = terrain->Terrain()->ChunkAtCell(point.X, point.Z);
        // TestSpawnPoint reads cells without checks and relies on this test for a chunk that
        // exists and has passed state 6.
        if (!chunk || chunk->State <= 6)
            return std::nullopt;
        // Searches outwards from the start height, up before down, so the nearest fitting cell
        // wins and a tie goes to the upper one. From 64 the order is 64, 65, 63, 66, 62 and so on,
        // up to 29 cells away.
        for (int i = 0; i < 30; ++i)
        {
            Point3 up(point.X, y0 + i, point.Z);
            if (TestSpawnPoint(up, kind))
                return up;
            Point3 down(point.X, y0 - i, point.Z);
            if (TestSpawnPoint(down, kind))
                return down;
        }
        return std::nullopt;
    }

    bool CreatureSpawnSubsystem::TestSpawnPoint(const Point3& p, SpawnLocation kind) const
    {
        // Leaves heights 4 to 252. With the cell below and the two above, the reads stay between 3
        // and 254. FindGround depends on this, since its search can run past either end of the
        // column.
        if (p.Y <= 3 || p.Y >= 253)
            return false;
        const Terrain& cells = *terrain->Terrain();
        int below = cells.ReadCellUnchecked(p.X, p.Y - 1, p.Z);
        int at = cells.ReadCellUnchecked(p.X, p.Y, p.Z);
        int above = cells.ReadCellUnchecked(p.X, p.Y + 1, p.Z);
        switch (kind)
        {
        case SpawnLocation::LitGround:
        case SpawnLocation::DarkGround:
        {
            // Measures how much darker the cell is than the present sky value, not its light as
            // such. With a sky value of 15, a light of 12 or more is lit ground and 10 or less is
            // dark; 11 is neither. When the sky value is low, a dim cell can still count as lit.
            int difference = sky->SkyLightValue() - CellValue::Light(at);
            if (kind == SpawnLocation::LitGround ? difference > 3 : difference < 5)
                return false;
            // A fluid serves as floor too, so a creature may be placed just above a water surface.
            // The cell and the one above it must both be free.
            return (IsCollidable(below) || IsFluid(below)) && !IsCollidable(at) && !IsFluid(at) &&
                   !IsCollidable(above) && !IsFluid(above);
        }
        case SpawnLocation::Fluid:
            // The two cells above need not be fluid, just not collidable, so both the surface and
            // deeper water qualify.
            return IsFluid(at) && !IsCollidable(above) && !IsCollidable(cells.ReadCellUnchecked(p.X, p.Y + 2, p.Z));
        }
        throw Engine::InvalidOperationException("Unknown spawn location.");
    }

    float CreatureSpawnSubsystem::Suitability(const SpawnRule& rule, const Point3& point)
    {
        float weight = rule.Suitability(rule, point);
        // Eight bodies still give the full weight and the ninth cuts it to a quarter. Scaling
        // leaves a weight of zero at zero, so a rule that refuses a point goes on refusing it.
        if (CountTemplateCreatures(rule) > 8)
            weight *= 0.25f;
        return weight;
    }

    int CreatureSpawnSubsystem::PickWeighted(const std::vector<float>& weights)
    {
        float total = 0.0f;
        for (float w : weights)
            total += w;
        // The draw spans at least 1, so small weights leave a chance that nothing is chosen.
        // Weights 0.2 and 0.3 give index 0 in 20 percent of draws, index 1 in 30 percent and -1 in
        // the other half. From a total of 1 upwards the weights just share the range.
        float r = random.Float(0.0f, std::max(total, 1.0f));
        for (std::size_t i = 0; i < weights.size(); ++i)
        {
            if (r < weights[i])
                return static_cast<int>(i);
            r -= weights[i];
        }
        return -1;
    }

    std::vector<std::shared_ptr<Entities::Entity>> CreatureSpawnSubsystem::SpawnAtPoint(const SpawnRule& rule,
                                                                                       const std::string& templateName,
                                                                                       const Point3& point, int count)
    {
        std::vector<std::shared_ptr<Entities::Entity>> result;
        // The first try uses the point itself and later ones scatter around it. Failed tries count
        // towards the 50, so the result can hold fewer than count creatures or none.
        for (int i = 0; count > 0 && i < 50; ++i)
        {
            Point3 p = point;
            if (i > 0)
            {
                p.X += random.Int(-8, 8);
                p.Y += random.Int(-4, 8);
                p.Z += random.Int(-8, 8);
            }
            std::optional<Point3> g = FindGround(p, rule.Location);
            // The weight is asked again because the scattered cell may lie where the rule allows
            // nothing. Written as a negated comparison, the test rejects NaN as well.
            if (!g || !(Suitability(rule, *g) > 0.0f))
                continue;
            float x = static_cast<float>(g->X) + random.Float(0.4f, 0.6f);
            // Starts the creature near the middle of the cell and 1.1 above its lower face, so it
            // does not begin inside the floor.
            float y = static_cast<float>(g->Y) + 1.1f;
            float z = static_cast<float>(g->Z) + random.Float(0.4f, 0.6f);
            if (std::shared_ptr<Entities::Entity> e = CreateCreature(templateName, rule.Constant, Vector3(x, y, z)))
            {
                result.push_back(std::move(e));
                --count;
            }
        }
        return result;
    }

    std::shared_ptr<Entities::Entity> CreatureSpawnSubsystem::CreateCreature(const std::string& templateName,
                                                                             bool constant, const Vector3& position)
    {
        // A template that is missing or broken costs one creature and a warning, not the whole
        // spawn pass. Callers see the failure as null.
        try
        {
            const Entities::TemplateTypeSet& types = Container()->TypeSet();
            auto values = std::make_shared<Entities::ValueTree>();
            values->FillFrom(*types.Database()->FindObjectByName(templateName, types.EntityTemplateType(), true));
            std::shared_ptr<Entities::Entity> entity = Entities::EntityContainer::CreateEntity(*Container(), values);
            auto* frame = entity->FindComponent<FrameComponent>(true);
            // Place, heading and flag are set before AddEntity, so whatever reacts to the new
            // entity finds it complete. The flag is what CountCreatures and CountCreaturesInArea
            // compare.
            frame->Position(position);
            frame->Rotation(Engine::Quaternion::CreateFromAxisAngle(Vector3(0.0f, 1.0f, 0.0f),
                                                                    random.Float(0.0f, 6.2831855f)));
            entity->FindComponent<CreatureHub>(true)->StateFlag(constant);
            Container()->AddEntity(entity);
            return entity;
        }
        catch (const std::exception& e)
        {
            Engine::Log::Warning("A creature of template \"" + templateName + "\" could not be created: " + e.what());
            return nullptr;
        }
    }

    int CreatureSpawnSubsystem::CountCreatures(bool constant) const
    {
        int count = 0;
        // Looks at live bodies alone, so stored creatures do not use up the total limits. Bodies
        // without a hub are skipped.
        for (BodyComponent* body : bodyTracking->Bodies())
            if (auto* hub = body->Entity()->FindComponent<CreatureHub>(); hub && hub->StateFlag() == constant)
                ++count;
        return count;
    }

    int CreatureSpawnSubsystem::CountCreaturesInArea(bool constant, const Vector2& min, const Vector2& max)
    {
        // The list is a member so that its memory is reused between calls. A nested call would
        // overwrite it.
        bodiesScratch.clear();
        bodyTracking->FindBodiesInArea(min, max, bodiesScratch);
        // The area is flat: the Y of its corners is compared with world Z. Points on the border
        // count as inside.
        auto inside = [&](const Vector3& p) { return min.X <= p.X && p.X <= max.X && min.Y <= p.Z && p.Z <= max.Y; };
        int count = 0;
        for (BodyComponent* body : bodiesScratch)
            if (auto* hub = body->Entity()->FindComponent<CreatureHub>();
                hub && hub->StateFlag() == constant && inside(body->Position()))
                ++count;
        // Creatures held in storage are added chunk by chunk, so that they use up the local limit
        // as well. The chunk range can reach beyond the area, which is why each stored position is
        // tested too.
        Point2 first = Terrain::ToChunk(min), last = Terrain::ToChunk(max);
        for (int cx = first.X; cx <= last.X; ++cx)
            for (int cz = first.Y; cz <= last.Y; ++cz)
                if (StorageArea* area = storage->TryGetArea(Point2(cx, cz)))
                    for (const StoredEntity& stored : area->StoredEntities)
                        if (stored.Flag == constant && inside(stored.Position))
                            ++count;
        return count;
    }

    int CreatureSpawnSubsystem::CountTemplateCreatures(const SpawnRule& rule) const
    {
        int count = 0;
        // Compares template names with the rule's own name, so the quartering in Suitability works
        // just for a rule named exactly like its template. The walk covers the tracked bodies once
        // for each rule weighed.
        for (BodyComponent* body : bodyTracking->Bodies())
            if (TemplateNameOf(*body->Entity()) == rule.Name)
                ++count;
        return count;
    }
} // namespace Game
