/*
 * Enters the game's types in the entity system's registry, so that code holding only a string such
 * as "Game::BodyComponent" can reach the C++ class behind it. One function does all the work: it
 * registers the module name, then the subsystem types, then the component types, each as a pair of
 * a template argument and a quoted name. The registry in EntityTypes is the only state it changes,
 * and a function-local static makes repeated calls harmless. The call has to come before anything
 * looks a game type up by name, which includes loading a world. The long include list is there
 * because each template argument needs its class declared.
 */
#include "game/shell/GameTypes.h"

#include "entity/EntityTypes.h"
#include "game/common/EntityReference.h"
#include "game/components/BlockEntityComponent.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/behaviours/AnswerCallBehaviour.h"
#include "game/components/creatures/BurningComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/creatures/DamageableObjectComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/LootComponent.h"
#include "game/components/creatures/MilkableComponent.h"
#include "game/components/creatures/CooldownActionComponent.h"
#include "game/components/creatures/ShapeShiftComponent.h"
#include "game/components/models/DriftingModelComponent.h"
#include "game/components/models/ModelComponent.h"
#include "game/components/player/IntroSequenceComponent.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/components/creatures/SteeringComponent.h"
#include "game/components/creatures/StepUpComponent.h"
#include "game/components/creatures/StorableComponent.h"
#include "game/components/creatures/MountComponent.h"
#include "game/components/creatures/RiderComponent.h"
#include "game/components/creatures/BoatComponent.h"
#include "game/components/creatures/behaviours/RidingBehaviours.h"
#include "game/components/creatures/behaviours/BreatheBehaviour.h"
#include "game/components/creatures/behaviours/AvoidCellsBehaviour.h"
#include "game/components/creatures/behaviours/ChaseBehaviour.h"
#include "game/components/creatures/behaviours/DigInBehaviour.h"
#include "game/components/creatures/behaviours/EatBehaviour.h"
#include "game/components/creatures/behaviours/FleeBehaviour.h"
#include "game/components/creatures/behaviours/HerdBehaviour.h"
#include "game/components/creatures/behaviours/IdleBehaviours.h"
#include "game/components/creatures/behaviours/StareBehaviour.h"
#include "game/components/creatures/behaviours/OutdoorBehaviours.h"
#include "game/components/creatures/behaviours/StampedeBehaviour.h"
#include "game/components/creatures/behaviours/AvoidPlayerBehaviour.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"
#include "game/components/creatures/behaviours/RandomSwimBehaviour.h"
#include "game/components/creatures/behaviours/StrandedBehaviour.h"
#include "game/components/creatures/behaviours/SwimEscapeBehaviour.h"
#include "game/components/creatures/behaviours/WanderBehaviour.h"
#include "game/components/NameComponent.h"
#include "game/components/inventories/CraftingGridInventory.h"
#include "game/components/inventories/CreativeInventory.h"
#include "game/components/inventories/DesignSetInventory.h"
#include "game/components/inventories/DispenserComponent.h"
#include "game/components/inventories/FurnaceInventory.h"
#include "game/components/inventories/LayeredSlotsInventory.h"
#include "game/components/inventories/PlayerInventory.h"
#include "game/components/models/CreatureModelA.h"
#include "game/components/models/CreatureModelB.h"
#include "game/components/models/CreatureModelC.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/models/GlowingEyesComponent.h"
#include "game/components/models/CreatureModelD.h"
#include "game/components/models/CreatureModelE.h"
#include "game/components/models/FollowerModelComponent.h"
#include "game/components/models/ViewOverlaysComponent.h"
#include "game/components/player/CrackOverlayComponent.h"
#include "game/components/player/FirstPersonItemComponent.h"
#include "game/components/player/HeadMountedItemComponent.h"
#include "game/components/player/CrosshairComponent.h"
#include "game/components/player/FluComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/components/player/PlayerLevelComponent.h"
#include "game/components/player/SicknessComponent.h"
#include "game/components/player/SleepComponent.h"
#include "game/components/player/TextParameterComponent.h"
#include "game/components/player/VitalStatsComponent.h"
#include "game/components/player/TargetHighlightComponent.h"
#include "game/shell/UpdateSubsystem.h"
#include "game/subsystems/audio/AmbientSoundMixer.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/audio/BlockSoundSubsystem.h"
#include "game/subsystems/blocks/circuits/AdjustableLevelBehaviourSubsystem.h"
#include "game/subsystems/blocks/textures/AnimatedBlockTextures.h"
#include "game/subsystems/blocks/support/AttachedBlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/BlockEntitiesSubsystem.h"
#include "game/subsystems/blocks/BlockPollSubsystem.h"
#include "game/subsystems/blocks/textures/BlocksTextureSubsystem.h"
#include "game/subsystems/blocks/weapons/BowBehaviourSubsystem.h"
#include "game/subsystems/blocks/fluids/BucketBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/CactusBehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/CampfireBehaviourSubsystem.h"
#include "game/subsystems/blocks/circuits/CellPowerSubsystem.h"
#include "game/subsystems/blocks/circuits/CircuitBlocksBehaviourSubsystem.h"
#include "game/subsystems/blocks/circuits/CircuitSettingEditBehaviour.h"
#include "game/subsystems/blocks/support/ConnectingPostBehaviourSubsystem.h"
#include "game/subsystems/blocks/items/ConversionBehaviourSubsystem.h"
#include "game/subsystems/blocks/weapons/CrossbowBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/DecayBehaviourSubsystem.h"
#include "game/subsystems/blocks/mechanisms/DoorBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/EggBehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/ExplodeOnHitBehaviourSubsystem.h"
#include "game/subsystems/blocks/support/FallingBlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/FarmlandBehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/FireBehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/FireStarterBehaviourSubsystem.h"
#include "game/subsystems/blocks/weapons/FirearmBehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/FireworksBehaviourSubsystem.h"
#include "game/subsystems/blocks/fluids/Fluid18BehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/FuseBehaviourSubsystem.h"
#include "game/subsystems/blocks/mechanisms/GateBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/GrassBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/HangingPlantBehaviourSubsystem.h"
#include "game/subsystems/blocks/containers/InventoryBlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/LeafDecayBehaviourSubsystem.h"
#include "game/subsystems/blocks/containers/LootBlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/mechanisms/MountedTwoStateBehaviourSubsystem.h"
#include "game/subsystems/blocks/circuits/NibbleValueEditBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/PlantsBehaviourSubsystem.h"
#include "game/subsystems/blocks/support/PrecipitationSensitiveBehaviourSubsystem.h"
#include "game/subsystems/blocks/weapons/ProjectileItemBehaviours.h"
#include "game/subsystems/blocks/plants/SaplingBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/SeasonalLeavesBehaviourSubsystem.h"
#include "game/subsystems/blocks/containers/SignSubsystem.h"
#include "game/subsystems/blocks/items/SpawnItemBehaviourSubsystem.h"
#include "game/subsystems/blocks/items/BoatItemBehaviourSubsystem.h"
#include "game/subsystems/blocks/support/SpawnPointBehaviourSubsystem.h"
#include "game/subsystems/blocks/mechanisms/SpikesBehaviourSubsystem.h"
#include "game/subsystems/blocks/support/StairsBehaviourSubsystem.h"
#include "game/subsystems/blocks/support/SupportRuleBehaviours.h"
#include "game/subsystems/blocks/support/SurfaceLayerBehaviourSubsystem.h"
#include "game/subsystems/blocks/mechanisms/TrapdoorBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/FertiliserBehaviourSubsystem.h"
#include "game/subsystems/blocks/items/WhistleBehaviourSubsystem.h"
#include "game/subsystems/blocks/designs/CellStrikeBehaviourSubsystem.h"
#include "game/subsystems/world/MarkedCellsSubsystem.h"
#include "game/subsystems/blocks/fire/TorchFlameBehaviourSubsystem.h"
#include "game/subsystems/blocks/weapons/ThrowingBehaviourSubsystem.h"
#include "game/subsystems/blocks/mechanisms/PistonBehaviourSubsystem.h"
#include "game/subsystems/blocks/circuits/CircuitDataEditBehaviours.h"
#include "game/subsystems/world/CellChangeQueueSubsystem.h"
#include "game/subsystems/blocks/temperature/TemperatureSubsystem.h"
#include "game/subsystems/blocks/temperature/ThermometerBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/TillingBehaviourSubsystem.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SeasonSubsystem.h"
#include "game/subsystems/sky/ShadowSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/sky/TimeOfDaySubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/subsystems/world/CreatureSpawnSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/EntityStorageSubsystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/subsystems/world/ItemScannerSubsystem.h"
#include "game/subsystems/world/NoiseSubsystem.h"
#include "game/subsystems/world/PathfindingSubsystem.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/DrawSubsystem.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/view/GlowSubsystem.h"
#include "game/view/ModelDrawSubsystem.h"
#include "game/view/MovingBlocksSubsystem.h"
#include "game/view/EntityNamesSubsystem.h"
#include "game/view/PaletteSubsystem.h"

namespace Game
{
    // Takes no arguments and returns nothing, so a caller sees its effect only through later
    // lookups in EntityTypes. A new subsystem or component class needs its header among the
    // includes and a line in the matching part of the list below. Without that line the class
    // still compiles and can be used directly from C++, but this function leaves its name unknown
    // to the registry.
    void RegisterGameTypes()
    {
        // The lambda is called on the spot and its result initialises a function-local static, so
        // the body runs on the first call and later calls pass straight over it. C++ makes this
        // initialisation thread-safe: a second thread arriving meanwhile waits until the list is
        // done. If a registration throws, the static stays uninitialised and the next call starts
        // again from the first line, repeating the entries already made. Nothing called from
        // inside may call RegisterGameTypes again, since re-entering a static's initialisation is
        // undefined behaviour.
        static const bool registered = []
        {
            using Entities::EntityTypes;
            // The template database names the code module of the game's types.
            EntityTypes::RegisterModule("Game");
            // The pattern for the whole list: the template argument is resolved by the compiler
            // inside namespace Game, while the string repeats the class name with its namespace
            // written out by hand. Only the first is checked. If UpdateSubsystem were renamed in
            // C++ alone, this line would fail to compile; if only the string were mistyped, it
            // would compile and the type would be filed under the wrong name. This entry matters
            // to GameSession too: LoadWorld throws for a container without an update subsystem,
            // and UpdateWorld runs each frame through it.
            EntityTypes::RegisterSubsystem<UpdateSubsystem>("Game::UpdateSubsystem");
            EntityTypes::RegisterSubsystem<PlayerRegistrySubsystem>("Game::PlayerRegistrySubsystem");
            EntityTypes::RegisterSubsystem<GameClockSubsystem>("Game::GameClockSubsystem");
            // The registered name belongs to the subsystem class. Game::WorldInfo, the record that
            // GameSession hands to LoadWorld, is a different type and gets no entry here.
            EntityTypes::RegisterSubsystem<WorldInfoSubsystem>("Game::WorldInfoSubsystem");
            // Two strings concern this subsystem and they are independent.
            // "Game::GameViewsSubsystem" names the type in the registry, while
            // GameSession::ViewsWidgetKey, "GameWidgets", is the key under which the subsystem
            // finds the view widget. Changing one does not change the other, and the widget key
            // also has to agree with the name in the game screen's layout.
            EntityTypes::RegisterSubsystem<GameViewsSubsystem>("Game::GameViewsSubsystem");
            EntityTypes::RegisterSubsystem<DrawSubsystem>("Game::DrawSubsystem");
            EntityTypes::RegisterSubsystem<GlowSubsystem>("Game::GlowSubsystem");
            EntityTypes::RegisterSubsystem<EntityNamesSubsystem>("Game::EntityNamesSubsystem");
            EntityTypes::RegisterSubsystem<SeasonSubsystem>("Game::SeasonSubsystem");
            EntityTypes::RegisterSubsystem<TimeOfDaySubsystem>("Game::TimeOfDaySubsystem");
            EntityTypes::RegisterSubsystem<WeatherSubsystem>("Game::WeatherSubsystem");
            // Fluid18BehaviourSubsystem and the Fluid92 type on the next line are two separate
            // classes with separate entries. The number is part of the class name and has to be
            // the same in the template argument and in the string; swapping the two strings would
            // compile and make each name yield the other class.
            EntityTypes::RegisterSubsystem<Fluid18BehaviourSubsystem>("Game::Fluid18BehaviourSubsystem");
            // No include above is named after this class, so its declaration arrives through a
            // header with another name. Several entries further down are like this. Before
            // removing an include whose own type seems no longer needed, check which other
            // registered classes it brings in.
            EntityTypes::RegisterSubsystem<Fluid92BehaviourSubsystem>("Game::Fluid92BehaviourSubsystem");
            EntityTypes::RegisterSubsystem<SkySubsystem>("Game::SkySubsystem");
            EntityTypes::RegisterSubsystem<ParticleSubsystem>("Game::ParticleSubsystem");
            EntityTypes::RegisterSubsystem<ExplosionSubsystem>("Game::ExplosionSubsystem");
            EntityTypes::RegisterSubsystem<FireBehaviourSubsystem>("Game::FireBehaviourSubsystem");
            // The call decides whether a type is a subsystem or a component, not the ending of its
            // name. AmbientSoundMixer lacks the usual suffix and is still registered as a
            // subsystem, as are BlockBehaviourRegistry, AnimatedBlockTextures and
            // PlayerStatisticsStore below.
            EntityTypes::RegisterSubsystem<AmbientSoundMixer>("Game::AmbientSoundMixer");
            EntityTypes::RegisterSubsystem<TorchFlameBehaviourSubsystem>("Game::TorchFlameBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<CampfireBehaviourSubsystem>("Game::CampfireBehaviourSubsystem");
            // Although its name ends in Behaviour, like WanderBehaviour and others in the
            // component part, this class is registered as a subsystem. Sorting the list by suffix
            // would put it under RegisterComponent and so file it as the wrong kind.
            EntityTypes::RegisterSubsystem<CircuitSettingEditBehaviour>("Game::CircuitSettingEditBehaviour");
            // The call is split over two lines only for its length; the string stays in one piece,
            // so a text search for the full name still finds it. The same holds for the other
            // wrapped entries.
            EntityTypes::RegisterSubsystem<NibbleValueEditBehaviourSubsystem>(
                "Game::NibbleValueEditBehaviourSubsystem");
            // Differs from the entry before it by the word Upper alone, in both the class and the
            // string. Both have to be kept in step: copying the previous entry and changing only
            // the template argument would register two classes under one name.
            EntityTypes::RegisterSubsystem<UpperNibbleValueEditBehaviourSubsystem>(
                "Game::UpperNibbleValueEditBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<AdjustableLevelBehaviourSubsystem>(
                "Game::AdjustableLevelBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<DroppedItemSubsystem>("Game::DroppedItemSubsystem");
            EntityTypes::RegisterSubsystem<ProjectileSubsystem>("Game::ProjectileSubsystem");
            EntityTypes::RegisterSubsystem<BowBehaviourSubsystem>("Game::BowBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<CrossbowBehaviourSubsystem>("Game::CrossbowBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<FirearmBehaviourSubsystem>("Game::FirearmBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<WhistleBehaviourSubsystem>("Game::WhistleBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<MarkedCellsSubsystem>("Game::MarkedCellsSubsystem");
            EntityTypes::RegisterSubsystem<ThrowingBehaviourSubsystem>("Game::ThrowingBehaviourSubsystem");
            // This class and the next two, TimedExplosiveBehaviourSubsystem and
            // RicochetBehaviourSubsystem, have no include of their own name either. Each needs its
            // own line, because a template call registers just the type it is given and not its
            // neighbours from the same header.
            EntityTypes::RegisterSubsystem<ArrowBehaviourSubsystem>("Game::ArrowBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<TimedExplosiveBehaviourSubsystem>("Game::TimedExplosiveBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<RicochetBehaviourSubsystem>("Game::RicochetBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<ItemScannerSubsystem>("Game::ItemScannerSubsystem");
            EntityTypes::RegisterSubsystem<VoxelDesignSubsystem>("Game::VoxelDesignSubsystem");
            EntityTypes::RegisterSubsystem<BlockEntitiesSubsystem>("Game::BlockEntitiesSubsystem");
            // Four block types follow in a row, each with its own subsystem class. They are listed
            // one by one even though no include carries their names, so adding a further class of
            // this sort to an existing header is not enough; it also needs an entry here.
            EntityTypes::RegisterSubsystem<ChestBehaviourSubsystem>("Game::ChestBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<CraftingTableBehaviourSubsystem>("Game::CraftingTableBehaviourSubsystem");
            // This is the subsystem of the pair; DispenserComponent is registered separately in
            // the component part. The two entries do not imply each other, so removing or renaming
            // one leaves the other as it was. FurnaceBehaviourSubsystem and FurnaceInventory are
            // split in the same way.
            EntityTypes::RegisterSubsystem<DispenserBehaviourSubsystem>("Game::DispenserBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<FurnaceBehaviourSubsystem>("Game::FurnaceBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<CellPowerSubsystem>("Game::CellPowerSubsystem");
            EntityTypes::RegisterSubsystem<TemperatureSubsystem>("Game::TemperatureSubsystem");
            EntityTypes::RegisterSubsystem<ThermometerBehaviourSubsystem>("Game::ThermometerBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<SignSubsystem>("Game::SignSubsystem");
            // The registry named here is itself one of the game's subsystems and is not the one
            // being filled. Entries go to EntityTypes, and this line only makes the class
            // BlockBehaviourRegistry known there by name. It stands in the middle of the behaviour
            // subsystems, and no line in this function relies on it having been registered first.
            EntityTypes::RegisterSubsystem<BlockBehaviourRegistry>("Game::BlockBehaviourRegistry");
            EntityTypes::RegisterSubsystem<BlockPollSubsystem>("Game::BlockPollSubsystem");
            EntityTypes::RegisterSubsystem<CellChangeQueueSubsystem>("Game::CellChangeQueueSubsystem");
            EntityTypes::RegisterSubsystem<FallingBlockBehaviourSubsystem>("Game::FallingBlockBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<PistonBehaviourSubsystem>("Game::PistonBehaviourSubsystem");
            // The names of this class and the next, NibbleTableBehaviourSubsystem, differ in one
            // word, and neither matches an include. Together with the two NibbleValue entries
            // further up they make four similar names, so compare the whole string with the
            // template argument when editing any of them.
            EntityTypes::RegisterSubsystem<NibbleSequenceBehaviourSubsystem>("Game::NibbleSequenceBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<NibbleTableBehaviourSubsystem>("Game::NibbleTableBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<BlocksTextureSubsystem>("Game::BlocksTextureSubsystem");
            EntityTypes::RegisterSubsystem<AnimatedBlockTextures>("Game::AnimatedBlockTextures");
            EntityTypes::RegisterSubsystem<PaletteSubsystem>("Game::PaletteSubsystem");
            EntityTypes::RegisterSubsystem<CircuitSubsystem>("Game::CircuitSubsystem");
            EntityTypes::RegisterSubsystem<CircuitBlocksBehaviourSubsystem>("Game::CircuitBlocksBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<MountedTwoStateBehaviourSubsystem>(
                "Game::MountedTwoStateBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<FuseBehaviourSubsystem>("Game::FuseBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<FireStarterBehaviourSubsystem>("Game::FireStarterBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<ExplodeOnHitBehaviourSubsystem>("Game::ExplodeOnHitBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<CellStrikeBehaviourSubsystem>("Game::CellStrikeBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<TrapdoorBehaviourSubsystem>("Game::TrapdoorBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<BucketBehaviourSubsystem>("Game::BucketBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<SpawnItemBehaviourSubsystem>("Game::SpawnItemBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<BoatItemBehaviourSubsystem>("Game::BoatItemBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<EggBehaviourSubsystem>("Game::EggBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<FireworksBehaviourSubsystem>("Game::FireworksBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<SpikesBehaviourSubsystem>("Game::SpikesBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<CactusBehaviourSubsystem>("Game::CactusBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<PlantsBehaviourSubsystem>("Game::PlantsBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<FarmlandBehaviourSubsystem>("Game::FarmlandBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<SaplingBehaviourSubsystem>("Game::SaplingBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<LootBlockBehaviourSubsystem>("Game::LootBlockBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<TillingBehaviourSubsystem>("Game::TillingBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<FertiliserBehaviourSubsystem>("Game::FertiliserBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<DecayBehaviourSubsystem>("Game::DecayBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<ConversionBehaviourSubsystem>("Game::ConversionBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<GrassBehaviourSubsystem>("Game::GrassBehaviourSubsystem");
            // Fragile, floor, wall and plant support are four classes with four entries. If they
            // share a base class, registering one would still not cover the rest: the template is
            // instantiated separately for each argument, and C++ does not pass a registration on
            // to related types.
            EntityTypes::RegisterSubsystem<FragileBlockBehaviourSubsystem>("Game::FragileBlockBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<FloorSupportBehaviourSubsystem>("Game::FloorSupportBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<WallSupportBehaviourSubsystem>("Game::WallSupportBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<PlantSupportBehaviourSubsystem>("Game::PlantSupportBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<SurfaceLayerBehaviourSubsystem>("Game::SurfaceLayerBehaviourSubsystem");
            // The class name contains Growth, while the closest include is
            // HangingPlantBehaviourSubsystem.h. The registered string follows the class and not
            // the header, so a new entry should be copied from the class declaration rather than
            // from the include path.
            EntityTypes::RegisterSubsystem<HangingPlantGrowthBehaviourSubsystem>(
                "Game::HangingPlantGrowthBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<LeafDecayBehaviourSubsystem>("Game::LeafDecayBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<SeasonalLeavesBehaviourSubsystem>("Game::SeasonalLeavesBehaviourSubsystem");
            // Another class without an include of its own name. The compiler reports a missing
            // declaration at this line, not at the include that was removed, which is worth
            // knowing when the include list is being reduced.
            EntityTypes::RegisterSubsystem<GroundCoverBehaviourSubsystem>("Game::GroundCoverBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<PrecipitationSensitiveBehaviourSubsystem>(
                "Game::PrecipitationSensitiveBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<ConnectingPostBehaviourSubsystem>("Game::ConnectingPostBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<AttachedBlockBehaviourSubsystem>("Game::AttachedBlockBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<StairsBehaviourSubsystem>("Game::StairsBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<DoorBehaviourSubsystem>("Game::DoorBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<GateBehaviourSubsystem>("Game::GateBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<SpawnPointBehaviourSubsystem>("Game::SpawnPointBehaviourSubsystem");
            EntityTypes::RegisterSubsystem<TerrainSubsystem>("Game::TerrainSubsystem");
            EntityTypes::RegisterSubsystem<AudioSubsystem>("Game::AudioSubsystem");
            EntityTypes::RegisterSubsystem<BodyTrackingSubsystem>("Game::BodyTrackingSubsystem");
            EntityTypes::RegisterSubsystem<MovingBlocksSubsystem>("Game::MovingBlocksSubsystem");
            EntityTypes::RegisterSubsystem<BlockSoundSubsystem>("Game::BlockSoundSubsystem");
            // Filed under the exact class name, with no Subsystem added to fit the lines around
            // it. The string has to stay "Game::PlayerStatisticsStore", because a lookup with a
            // suffix added would be asking for a different name.
            EntityTypes::RegisterSubsystem<PlayerStatisticsStore>("Game::PlayerStatisticsStore");
            EntityTypes::RegisterSubsystem<NoiseSubsystem>("Game::NoiseSubsystem");
            EntityTypes::RegisterSubsystem<ShadowSubsystem>("Game::ShadowSubsystem");
            EntityTypes::RegisterSubsystem<ModelDrawSubsystem>("Game::ModelDrawSubsystem");
            EntityTypes::RegisterSubsystem<PathfindingSubsystem>("Game::PathfindingSubsystem");
            EntityTypes::RegisterSubsystem<EntityStorageSubsystem>("Game::EntityStorageSubsystem");
            // The last of the subsystem entries. A new subsystem can go before or after this line,
            // since no registration here uses the result of another, but it should stay above the
            // components to keep the two kinds apart for the reader.
            EntityTypes::RegisterSubsystem<CreatureSpawnSubsystem>("Game::CreatureSpawnSubsystem");
            // Components.
            EntityReference::RegisterType();
            // From here on the types are components and go through RegisterComponent, with the
            // same pairing of class and quoted name. EntityReference just above is the exception:
            // it is registered by its own static RegisterType, so the name it goes by is not
            // visible in this list and has to be looked up in that class.
            EntityTypes::RegisterComponent<NameComponent>("Game::NameComponent");
            EntityTypes::RegisterComponent<FrameComponent>("Game::FrameComponent");
            EntityTypes::RegisterComponent<BodyComponent>("Game::BodyComponent");
            EntityTypes::RegisterComponent<BlockEntityComponent>("Game::BlockEntityComponent");
            EntityTypes::RegisterComponent<CreatureHub>("Game::CreatureHub");
            EntityTypes::RegisterComponent<CreatureSoundsComponent>("Game::CreatureSoundsComponent");
            // CreatureModelComponent and the five classes CreatureModelA to CreatureModelE each
            // have an entry. The general name does not stand for the lettered ones: a lookup of
            // "Game::CreatureModelC" depends on the line for that class alone. A further lettered
            // class would need its own include and its own line.
            EntityTypes::RegisterComponent<CreatureModelComponent>("Game::CreatureModelComponent");
            EntityTypes::RegisterComponent<GlowingEyesComponent>("Game::GlowingEyesComponent");
            EntityTypes::RegisterComponent<CreatureModelA>("Game::CreatureModelA");
            EntityTypes::RegisterComponent<CreatureModelB>("Game::CreatureModelB");
            EntityTypes::RegisterComponent<CreatureModelC>("Game::CreatureModelC");
            EntityTypes::RegisterComponent<CreatureModelD>("Game::CreatureModelD");
            EntityTypes::RegisterComponent<CreatureModelE>("Game::CreatureModelE");
            EntityTypes::RegisterComponent<FollowerModelComponent>("Game::FollowerModelComponent");
            // FadingModelComponent has no include of its own name, unlike FollowerModelComponent
            // before it. The model components are also not all together: DriftingModelComponent
            // and ModelComponent come a few lines later, so search the list by name before adding
            // one that seems to be absent.
            EntityTypes::RegisterComponent<FadingModelComponent>("Game::FadingModelComponent");
            EntityTypes::RegisterComponent<LayeredSlotsInventory>("Game::LayeredSlotsInventory");
            EntityTypes::RegisterComponent<HealthComponent>("Game::HealthComponent");
            EntityTypes::RegisterComponent<SpawnComponent>("Game::SpawnComponent");
            EntityTypes::RegisterComponent<BurningComponent>("Game::BurningComponent");
            EntityTypes::RegisterComponent<MilkableComponent>("Game::MilkableComponent");
            EntityTypes::RegisterComponent<CooldownActionComponent>("Game::CooldownActionComponent");
            EntityTypes::RegisterComponent<ShapeShiftComponent>("Game::ShapeShiftComponent");
            EntityTypes::RegisterComponent<DriftingModelComponent>("Game::DriftingModelComponent");
            EntityTypes::RegisterComponent<ModelComponent>("Game::ModelComponent");
            EntityTypes::RegisterComponent<IntroSequenceComponent>("Game::IntroSequenceComponent");
            // This behaviour stands apart from the others, which begin after SteeringComponent.
            // Its place has no effect on how it is registered, but someone reading only the later
            // block could take it for missing and add it a second time. Each name occurs once in
            // this function.
            EntityTypes::RegisterComponent<AnswerCallBehaviour>("Game::AnswerCallBehaviour");
            EntityTypes::RegisterComponent<BodyMotionComponent>("Game::BodyMotionComponent");
            EntityTypes::RegisterComponent<PlayerComponent>("Game::PlayerComponent");
            EntityTypes::RegisterComponent<CrosshairComponent>("Game::CrosshairComponent");
            EntityTypes::RegisterComponent<CrackOverlayComponent>("Game::CrackOverlayComponent");
            EntityTypes::RegisterComponent<TargetHighlightComponent>("Game::TargetHighlightComponent");
            EntityTypes::RegisterComponent<HeadMountedItemComponent>("Game::HeadMountedItemComponent");
            EntityTypes::RegisterComponent<FirstPersonItemComponent>("Game::FirstPersonItemComponent");
            EntityTypes::RegisterComponent<PlayerGuiComponent>("Game::PlayerGuiComponent");
            EntityTypes::RegisterComponent<PlayerInputComponent>("Game::PlayerInputComponent");
            EntityTypes::RegisterComponent<MinerComponent>("Game::MinerComponent");
            EntityTypes::RegisterComponent<PlayerLevelComponent>("Game::PlayerLevelComponent");
            // Inventories appear in three places: LayeredSlotsInventory further up, this class
            // with PlayerInventory, and a run that starts at CraftingGridInventory.
            // PlainSlotInventory also comes in through a header with another name.
            EntityTypes::RegisterComponent<PlainSlotInventory>("Game::PlainSlotInventory");
            EntityTypes::RegisterComponent<PlayerInventory>("Game::PlayerInventory");
            // BehaviourSelector carries neither the Component nor the Behaviour ending, yet it is
            // registered as a component. The entry makes the class known to the registry; it does
            // not connect it with the behaviours listed below, each of which is registered
            // independently.
            EntityTypes::RegisterComponent<BehaviourSelector>("Game::BehaviourSelector");
            EntityTypes::RegisterComponent<LocomotionComponent>("Game::LocomotionComponent");
            EntityTypes::RegisterComponent<SteeringComponent>("Game::SteeringComponent");
            EntityTypes::RegisterComponent<WanderBehaviour>("Game::WanderBehaviour");
            // RoamBehaviour has no include of its own name, and neither do several behaviours
            // after it, such as LookAroundBehaviour, HowlBehaviour and HideBehaviour. Some of the
            // behaviour headers therefore supply more than one registered class, and the number of
            // includes says nothing about how many entries there ought to be.
            EntityTypes::RegisterComponent<RoamBehaviour>("Game::RoamBehaviour");
            EntityTypes::RegisterComponent<RandomSwimBehaviour>("Game::RandomSwimBehaviour");
            EntityTypes::RegisterComponent<SwimEscapeBehaviour>("Game::SwimEscapeBehaviour");
            EntityTypes::RegisterComponent<StrandedBehaviour>("Game::StrandedBehaviour");
            EntityTypes::RegisterComponent<BreatheBehaviour>("Game::BreatheBehaviour");
            EntityTypes::RegisterComponent<ChaseBehaviour>("Game::ChaseBehaviour");
            EntityTypes::RegisterComponent<HerdBehaviour>("Game::HerdBehaviour");
            EntityTypes::RegisterComponent<FleeBehaviour>("Game::FleeBehaviour");
            EntityTypes::RegisterComponent<EatBehaviour>("Game::EatBehaviour");
            EntityTypes::RegisterComponent<LookAroundBehaviour>("Game::LookAroundBehaviour");
            EntityTypes::RegisterComponent<StepAsideBehaviour>("Game::StepAsideBehaviour");
            EntityTypes::RegisterComponent<RandomWalkBehaviour>("Game::RandomWalkBehaviour");
            EntityTypes::RegisterComponent<StareBehaviour>("Game::StareBehaviour");
            EntityTypes::RegisterComponent<ApproachPlayerBehaviour>("Game::ApproachPlayerBehaviour");
            EntityTypes::RegisterComponent<StampedeBehaviour>("Game::StampedeBehaviour");
            EntityTypes::RegisterComponent<AvoidPlayerBehaviour>("Game::AvoidPlayerBehaviour");
            EntityTypes::RegisterComponent<FlyAroundBehaviour>("Game::FlyAroundBehaviour");
            EntityTypes::RegisterComponent<HowlBehaviour>("Game::HowlBehaviour");
            EntityTypes::RegisterComponent<LayEggBehaviour>("Game::LayEggBehaviour");
            EntityTypes::RegisterComponent<HideBehaviour>("Game::HideBehaviour");
            EntityTypes::RegisterComponent<DigInBehaviour>("Game::DigInBehaviour");
            EntityTypes::RegisterComponent<AvoidCellsBehaviour>("Game::AvoidCellsBehaviour");
            EntityTypes::RegisterComponent<CraftingGridInventory>("Game::CraftingGridInventory");
            // The component half of the dispenser; its subsystem has the name
            // "Game::DispenserBehaviourSubsystem". As the two differ in more than the ending,
            // neither string can be derived from the other by swapping a suffix.
            EntityTypes::RegisterComponent<DispenserComponent>("Game::DispenserComponent");
            EntityTypes::RegisterComponent<FurnaceInventory>("Game::FurnaceInventory");
            EntityTypes::RegisterComponent<CreativeInventory>("Game::CreativeInventory");
            EntityTypes::RegisterComponent<DesignSetInventory>("Game::DesignSetInventory");
            EntityTypes::RegisterComponent<VitalStatsComponent>("Game::VitalStatsComponent");
            EntityTypes::RegisterComponent<SicknessComponent>("Game::SicknessComponent");
            EntityTypes::RegisterComponent<FluComponent>("Game::FluComponent");
            EntityTypes::RegisterComponent<SleepComponent>("Game::SleepComponent");
            EntityTypes::RegisterComponent<TextParameterComponent>("Game::TextParameterComponent");
            EntityTypes::RegisterComponent<LootComponent>("Game::LootComponent");
            EntityTypes::RegisterComponent<StorableComponent>("Game::StorableComponent");
            EntityTypes::RegisterComponent<StepUpComponent>("Game::StepUpComponent");
            EntityTypes::RegisterComponent<DamageableObjectComponent>("Game::DamageableObjectComponent");
            EntityTypes::RegisterComponent<MountComponent>("Game::MountComponent");
            EntityTypes::RegisterComponent<RiderComponent>("Game::RiderComponent");
            EntityTypes::RegisterComponent<BoatComponent>("Game::BoatComponent");
            // RiddenBehaviour, BuckingBehaviour and UnrulyMountBehaviour are three classes without
            // includes of their own names. They are registered individually and separately from
            // MountComponent and RiderComponent above, so a change to one of these names has to be
            // made in its own line.
            EntityTypes::RegisterComponent<RiddenBehaviour>("Game::RiddenBehaviour");
            EntityTypes::RegisterComponent<BuckingBehaviour>("Game::BuckingBehaviour");
            EntityTypes::RegisterComponent<UnrulyMountBehaviour>("Game::UnrulyMountBehaviour");
            // The last registration. The lambda then returns true merely to give the static a
            // value: reaching that point means that no registration threw, and the cast to void
            // after the lambda keeps the compiler from warning about a variable that is not read.
            // An entry placed after the return would never run.
            EntityTypes::RegisterComponent<ViewOverlaysComponent>("Game::ViewOverlaysComponent");
            return true;
        }();
        (void)registered;
    }
} // namespace Game
