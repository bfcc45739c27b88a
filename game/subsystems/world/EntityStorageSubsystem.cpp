/*
 * Takes creatures that are far from the cameras out of the world, keeps each as a small record in
 * the 16 by 16 cell area it stood in, and puts it back when a camera comes near that area again.
 * Update drives four passes on separate timers over the shared area map: Purge, Stamp, Restore,
 * Store. The entity callbacks maintain the tracked set that Store picks from, while Restore
 * empties the records Store filled. Load has to run before Update, since it looks up the
 * subsystems the passes use. Load and Save carry the area map between sessions, with the records
 * packed into one text per area.
 */
#include "game/subsystems/world/EntityStorageSubsystem.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Log.h"
#include "engine/serialization/TextForms.h"
#include "engine/serialization/ValueTextConverter.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/TemplateDatabase.h"
#include "entity/TemplateObject.h"
#include "entity/TemplateTypeSet.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/StorableComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/worlds/WorldLimits.h"

using Engine::Point2;
using Engine::Vector3;

namespace Game
{
    namespace
    {
        // Saved keys.
        constexpr const char* AreasKey = "Areas";
        constexpr const char* VisitedKey = "Visited";
        constexpr const char* PlayerTimeKey = "PlayerTime";
        constexpr const char* EntitiesKey = "Entities";

        // The result's Y holds the index along the world's z axis. At x = 40 the quotient is 2.5,
        // which lies in area 2, spanning cells 32 to 47.
        Point2 AreaOf(float x, float z)
        {
            return Point2(Terrain::ToCell(x / 16.0f), Terrain::ToCell(z / 16.0f));
        }

        // To a tenth of a cell, rounded to the nearest.
        std::string FormatCoordinate(float value)
        {
            // Only the saved text is rounded. A record restored in the same session keeps its
            // exact position, while one read back from a save may be off by up to 0.05 on each
            // axis.
            return Engine::TextForms::FormatFloat(std::round(value * 10.0f) / 10.0f);
        }

        // The parts are views into the text, so the text must outlive them.
        std::vector<std::string_view> Split(std::string_view text, char separator)
        {
            std::vector<std::string_view> parts;
            std::size_t start = 0;
            while (start <= text.size())
            {
                std::size_t end = text.find(separator, start);
                if (end == std::string_view::npos)
                    end = text.size();
                // Empty pieces are dropped, so the ';' that ends the last saved entry yields no
                // extra entry. For the same reason an empty field inside an entry shifts the later
                // fields forward.
                if (end > start)
                    parts.push_back(text.substr(start, end - start));
                // When no separator is left, end is the text's size, so start passes it and the
                // loop ends. For "a,b" start goes 0, 2, 4.
                start = end + 1;
            }
            return parts;
        }
    } // namespace

    EntityStorageSubsystem::EntityStorageSubsystem() = default;
    EntityStorageSubsystem::~EntityStorageSubsystem() = default;

    // The subsystem lookups come before the early return, because a world without saved areas
    // still runs the passes that need them.
    void EntityStorageSubsystem::Load(Entities::ValueTree& values)
    {
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
        registry = Container()->FindSubsystem<PlayerRegistrySubsystem>(true);
        views = Container()->FindSubsystem<GameViewsSubsystem>(true);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        Entities::ValueTree* saved = values.FindTree(AreasKey);
        if (!saved)
            return;
        for (const auto& entry : *saved)
        {
            Entities::ValueTree* tree = entry.Value.Tree();
            if (!tree)
                throw Engine::InvalidCastException("A stored area is not a value tree.");
            auto area = std::make_unique<StorageArea>();
            area->Area = Engine::ValueTextConverter::FromText<Point2>(entry.Key);
            area->Visited = tree->GetValue<bool>(VisitedKey);
            area->PlayerTime = tree->GetBoundedValue(PlayerTimeKey, 0.0, WorldLimits::MaxGameTime);
            // Save omits this key for an area without records, hence the empty default.
            std::string text = tree->GetValue<std::string>(EntitiesKey, std::string());
            if (!text.empty())
                area->StoredEntities = ParseStoredEntities(text);
            Point2 key = area->Area;
            areas[key] = std::move(area);
        }
    }

    // Writes under the rule Purge follows: an area that never got a player time is not kept, and
    // its records are not saved either.
    void EntityStorageSubsystem::Save(Entities::ValueTree& values)
    {
        auto saved = std::make_shared<Entities::ValueTree>();
        for (const auto& [key, area] : areas)
        {
            if (!area->PlayerTime)
                continue;
            auto tree = std::make_shared<Entities::ValueTree>();
            tree->SetValue(VisitedKey, area->Visited);
            tree->SetValue(PlayerTimeKey, *area->PlayerTime);
            if (!area->StoredEntities.empty())
                tree->SetValue(EntitiesKey, FormatStoredEntities(area->StoredEntities));
            saved->SetValue(Engine::ValueTextConverter::ToText(key), std::move(tree));
        }
        values.SetValue(AreasKey, std::move(saved));
    }

    // Each deadline is set from the current time and not from the missed one, so a long gap causes
    // one run instead of a burst of them. A pass at t = 100 sets the next store to 102, restore to
    // 104, stamp to 105 and purge to 160.
    void EntityStorageSubsystem::Update(float)
    {
        double t = gameClock->GameTime();
        if (t >= nextPurgeTime)
        {
            nextPurgeTime = t + 60.0;
            Purge();
        }
        if (t >= nextStampTime)
        {
            nextStampTime = t + 5.0;
            Stamp();
        }
        if (t >= nextRestoreTime)
        {
            nextRestoreTime = t + 4.0;
            Restore();
        }
        if (t >= nextStoreTime)
        {
            nextStoreTime = t + 2.0;
            Store();
        }
    }

    // An entity may carry several storable components; each is tracked on its own.
    void EntityStorageSubsystem::OnEntityAdded(Entities::Entity& entity)
    {
        auto components = entity.Components();
        for (int i = 0; i < components.Count(); ++i)
            if (auto* storable = dynamic_cast<StorableComponent*>(components[i].get()))
                tracked.insert(storable);
    }

    // The set holds plain pointers that Store dereferences, so a component has to leave it
    // together with its entity.
    void EntityStorageSubsystem::OnEntityRemoved(Entities::Entity& entity)
    {
        auto components = entity.Components();
        for (int i = 0; i < components.Count(); ++i)
            if (auto* storable = dynamic_cast<StorableComponent*>(components[i].get()))
                tracked.erase(storable);
    }

    void EntityStorageSubsystem::Store()
    {
        // A world that no view shows yet (still loading) keeps its creatures where they are.
        if (!views->GameViews().empty())
            Store(CameraPositions());
    }

    // Distance is measured in x and z only, so height never makes a creature far. With an empty
    // camera list every creature that may be stored counts as far.
    void EntityStorageSubsystem::Store(const std::vector<Vector3>& cameras)
    {
        // Collected first and removed afterwards: OnEntityRemoved erases from tracked, and a
        // removal during the walk over that set could invalidate its iterator.
        std::vector<StorableComponent*> far;
        for (StorableComponent* storable : tracked)
        {
            if (!storable->StoreWhenFar() || storable->Exemption().has_value())
                continue;
            Vector3 p = storable->Frame()->Position();
            bool near = false;
            for (const Vector3& c : cameras)
            {
                float dx = p.X - c.X, dz = p.Z - c.Z;
                near = near || dx * dx + dz * dz <= StoreRange * StoreRange;
            }
            if (!near)
                far.push_back(storable);
        }
        for (StorableComponent* storable : far)
        {
            Entities::Entity& entity = *storable->Entity();
            // The template's name is all a record has to rebuild the creature from, so an entity
            // without a template stays in the world.
            const Entities::TemplateObject* templateObject = entity.Values().Template();
            if (templateObject == nullptr)
                continue;
            Vector3 p = storable->Frame()->Position();
            // Rounds down, not towards zero: x = -3 gives -0.1875 and so area -1. Truncation would
            // put it in area 0, together with the creatures on the other side of the origin.
            StorageArea& area = GetOrCreateArea(
                Point2(static_cast<int>(std::floor(p.X / 16.0f)), static_cast<int>(std::floor(p.Z / 16.0f))));
            auto* hub = entity.FindComponent<CreatureHub>();
            // The record is made before the removal, while the entity can still be read. Without a
            // hub the flag is stored as false.
            area.StoredEntities.push_back(StoredEntity{templateObject->Name(), p, hub != nullptr && hub->StateFlag()});
            storable->RemoveFromWorld();
        }
    }

    StorageArea* EntityStorageSubsystem::TryGetArea(const Point2& area)
    {
        auto it = areas.find(area);
        return it != areas.end() ? it->second.get() : nullptr;
    }

    // The map owns areas through pointers, so a returned reference survives later insertions, but
    // not a Purge that drops the area. A new area gets no player time here; Stamp gives it one.
    StorageArea& EntityStorageSubsystem::GetOrCreateArea(const Point2& area)
    {
        std::unique_ptr<StorageArea>& slot = areas[area];
        if (!slot)
        {
            slot = std::make_unique<StorageArea>();
            slot->Area = area;
        }
        return *slot;
    }

    // Dropping an area also drops the creatures stored in it. Age is taken from the world's total
    // time because Stamp writes that clock, not the game time that paces Update.
    void EntityStorageSubsystem::Purge()
    {
        double total = worldInfo->TotalGameTime();
        std::erase_if(areas, [&](const auto& entry)
                      { return !entry.second->PlayerTime || total - *entry.second->PlayerTime > ForgetAfter; });
    }

    // Refreshes the areas touched by a 16 cell square around each player, and only those that
    // already exist. A player at x = 20 covers 12 to 28, which touches areas 0 and 1.
    void EntityStorageSubsystem::Stamp()
    {
        double total = worldInfo->TotalGameTime();
        for (PlayerComponent* player : registry->PlayerComponents())
        {
            Vector3 p = player->Body()->Position();
            Point2 min = AreaOf(p.X - 8.0f, p.Z - 8.0f), max = AreaOf(p.X + 8.0f, p.Z + 8.0f);
            for (int x = min.X; x <= max.X; ++x)
                for (int z = min.Y; z <= max.Y; ++z)
                    if (StorageArea* area = TryGetArea(Point2(x, z)))
                        area->PlayerTime = total;
        }
    }

    // Views without an active camera contribute nothing.
    std::vector<Vector3> EntityStorageSubsystem::CameraPositions() const
    {
        std::vector<Vector3> positions;
        for (const auto& view : views->GameViews())
            if (Camera* camera = view->ActiveCamera())
                positions.push_back(camera->ViewPosition());
        return positions;
    }

    void EntityStorageSubsystem::Restore()
    {
        Restore(CameraPositions());
    }

    // Activates areas whose centre lies within range of a camera. A creature in an area's corner
    // can be about 11.3 cells beyond that centre, so a StoreRange less than that much above
    // ActivationRange would let Store take back creatures just restored.
    void EntityStorageSubsystem::Restore(const std::vector<Vector3>& cameras)
    {
        for (const Vector3& eye : cameras)
        {
            Point2 min = AreaOf(eye.X - ActivationRange, eye.Z - ActivationRange);
            Point2 max = AreaOf(eye.X + ActivationRange, eye.Z + ActivationRange);
            for (int i = min.X; i <= max.X; ++i)
                for (int j = min.Y; j <= max.Y; ++j)
                {
                    float cx = (static_cast<float>(i) + 0.5f) * 16.0f, cz = (static_cast<float>(j) + 0.5f) * 16.0f;
                    float dx = cx - eye.X, dz = cz - eye.Z;
                    if (!(dx * dx + dz * dz < ActivationRange * ActivationRange))
                        continue;
                    // The centre lies well inside the chunk, and the shift rounds down for
                    // negative cells too: area -1 has its centre at -8, and -8 >> 4 is -1.
                    TerrainChunk* chunk =
                        terrain->Terrain()->ChunkAtCoords(Terrain::ToCell(cx) >> 4, Terrain::ToCell(cz) >> 4);
                    // The records stay in the store until a later pass finds the chunk far enough
                    // along.
                    if (!chunk || chunk->State <= 6)
                        continue;
                    StorageArea& area = GetOrCreateArea(Point2(i, j));
                    // Emptied before anything is restored, so that a second camera covering the
                    // same area, or the next pass, does not create the creatures again.
                    std::vector<StoredEntity> stored = std::move(area.StoredEntities);
                    area.StoredEntities.clear();
                    for (const StoredEntity& entity : stored)
                        RestoreEntity(entity);
                    // Raised on every pass for each area in range, not just on arrival. Visited is
                    // set afterwards, so that a handler can still tell a first activation from a
                    // repeat.
                    AreaActivated.Raise(area);
                    area.Visited = true;
                }
        }
    }

    void EntityStorageSubsystem::RestoreEntity(const StoredEntity& stored)
    {
        // A creature whose template the game no longer has (content changed since the world was
        // saved) is left out, and so drops out of the store; the log says so once per template.
        if (!Container()->TypeSet().Database()->FindObjectByName(stored.TemplateName,
                                                                 Container()->TypeSet().EntityTemplateType(), false))
        {
            if (missingTemplates.insert(stored.TemplateName).second)
                Engine::Log::Warning("A stored creature of the template \"" + stored.TemplateName +
                                     "\", which does not exist, is left out of the world.");
            return;
        }
        std::shared_ptr<Entities::Entity> entity =
            ContentTableManager::CreateContainerEntity(*Container(), stored.TemplateName);
        auto* frame = entity->FindComponent<FrameComponent>(true);
        frame->Position(stored.Position);
        // The record holds no rotation, so the creature gets a random heading about the vertical
        // axis, anywhere in a full turn.
        frame->Rotation(
            Engine::Quaternion::CreateFromAxisAngle(Vector3(0.0f, 1.0f, 0.0f), random.Float(0.0f, 6.2831855f)));
        if (auto* hub = entity->FindComponent<CreatureHub>())
            hub->StateFlag(stored.Flag);
        // Added last, so that the entity enters the world with its position and flag already set.
        Container()->AddEntity(entity);
    }

    // Each entry reads name, x, y, z, flag and ends with ';'. Nothing is escaped, so a template
    // name must not contain a comma or semicolon. ParseStoredEntities depends on this field order.
    std::string EntityStorageSubsystem::FormatStoredEntities(const std::vector<StoredEntity>& list)
    {
        std::string text;
        for (const StoredEntity& e : list)
            text += e.TemplateName + ',' + FormatCoordinate(e.Position.X) + ',' + FormatCoordinate(e.Position.Y) + ',' +
                    FormatCoordinate(e.Position.Z) + ',' + std::string(Engine::TextForms::FormatBool(e.Flag)) + ';';
        return text;
    }

    std::vector<StoredEntity> EntityStorageSubsystem::ParseStoredEntities(std::string_view text)
    {
        std::vector<StoredEntity> list;
        for (std::string_view entry : Split(text, ';'))
        {
            std::vector<std::string_view> parts = Split(entry, ',');
            // An entry that is too short throws and so stops Load, rather than being skipped.
            if (parts.size() < 4)
                throw Engine::InvalidOperationException("A stored entity needs a template name and a position.");
            StoredEntity e;
            e.TemplateName = std::string(parts[0]);
            e.Position = Vector3(Engine::TextForms::ParseFloat(parts[1]), Engine::TextForms::ParseFloat(parts[2]),
                                 Engine::TextForms::ParseFloat(parts[3]));
            // The flag is optional: an entry with just four fields reads as false.
            e.Flag = parts.size() > 4 && Engine::TextForms::ParseBool(parts[4]);
            list.push_back(std::move(e));
        }
        return list;
    }
} // namespace Game
