/*
 * Runs a struck egg through a chain of tests and, if it passes them all, builds a creature from
 * the template its data names. The tests cover the egg's state, the hatching chance, the creature
 * count, the egg's kind and the template, and each failure returns early. The new entity is fully
 * set up before it joins the container. Load fetches the world settings and the creature list that
 * the tests rely on.
 */
#include "game/subsystems/blocks/plants/EggBehaviourSubsystem.h"

#include <numbers>

#include "engine/platform/Log.h"
#include "engine/math/Quaternion.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/TemplateDatabase.h"
#include "entity/TemplateTypeSet.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/items/TemplateDefinedItemBlock.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/subsystems/world/CreatureSpawnSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    void EggBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
        creatureSpawn = Container()->FindSubsystem<CreatureSpawnSubsystem>(true);
    }

    // Without the sanitizer's dynamic type check: it needs the block types' type information in every
    // program that links this file.
    __attribute__((no_sanitize("vptr"))) bool EggBehaviourSubsystem::OnHitAsProjectile(const std::optional<CellFace>&,
                                                                                      BodyComponent*, WorldItem& item)
    {
        int data = CellValue::Data(item.Value);
        // This comes before the game mode test, so an egg with state A set does not hatch in
        // creative mode either.
        if (TemplateDefinedItemBlock::GetStateA(data))
            return true;
        if (worldInfo->WorldSettings->GameMode != GameMode::Creative)
        {
            // State B lowers the limit to 0.15: a roll of 0.10 goes on and 0.40 ends here. With
            // the limit at 1.0 no roll from the range exceeds it, so the other eggs go on.
            float limit = TemplateDefinedItemBlock::GetStateB(data) ? LaidEggChance : 1.0f;
            if (random.Float(0.0f, 1.0f) > limit)
                return true;
        }
        // The limit holds in creative mode too. With 44 creatures the egg may still hatch; with 45
        // it may not. The message needs a projectile whose owner is a player with a GUI, and is
        // skipped otherwise.
        if (static_cast<int>(creatureSpawn->Creatures().size()) >= CreatureLimit)
        {
            // A player who threw the egg is told why nothing hatched.
            if (auto* projectile = dynamic_cast<Projectile*>(&item))
                if (auto* player = dynamic_cast<PlayerComponent*>(projectile->Owner))
                    if (PlayerGuiComponent* gui = player->PlayerGui())
                        gui->DisplaySmallMessage(TooManyMessage, Engine::Color::White, true, true);
            return true;
        }
        // The index is checked against the entry count before GetEntry uses the data below, so an
        // unknown kind never reaches that lookup.
        const auto* eggs = dynamic_cast<const TemplateDefinedItemBlock*>(BlockRegistry::Block(Index));
        // An egg of a kind this game does not know (a value from elsewhere) is used up without hatching.
        if (eggs == nullptr || TemplateDefinedItemBlock::GetIndex(data) >= eggs->Entries().Count())
        {
            Engine::Log::Warning("An egg of an unknown kind did not hatch.");
            return true;
        }
        const std::string& templateName = eggs->GetEntry(data).TemplateName;
        const Entities::TemplateTypeSet& types = Container()->TypeSet();
        const Entities::TemplateObject* object =
            types.Database()->FindObjectByName(templateName, types.EntityTemplateType(), false);
        // The egg's entry holds only a name, which need not match an entity template in this
        // database, so a missing one is logged and the egg is spent.
        if (object == nullptr)
        {
            Engine::Log::Warning("An egg of template \"" + templateName + "\" did not hatch: no such template.");
            return true;
        }
        auto values = std::make_shared<Entities::ValueTree>();
        values->FillFrom(*object);
        std::shared_ptr<Entities::Entity> entity = Entities::EntityContainer::CreateEntity(*Container(), values);
        // The frame here and the spawn component below are requested as required and used without
        // a null check, so a template an egg names must provide both.
        auto* frame = entity->FindComponent<FrameComponent>(true);
        frame->Position(item.Position);
        // A random turn about the vertical axis, from zero to a full circle, keeps hatchlings from
        // all facing the same way.
        frame->Rotation(Engine::Quaternion::CreateFromAxisAngle(Engine::Vector3(0.0f, 1.0f, 0.0f),
                                                                random.Float(0.0f, 2.0f * std::numbers::pi_v<float>)));
        entity->FindComponent<SpawnComponent>(true)->SpawnDuration(HatchFadeIn);
        // Added last, so the creature enters the world with its position, rotation and fade-in
        // already set.
        Container()->AddEntity(entity);
        return true;
    }
} // namespace Game
