/*
 * Registers the block classes with the engine's type registration and hands out the table that
 * ties each concrete class to its content index. The first call of BlockClasses::All runs
 * RegisterAll, which registers BlockType, then the shared families, then the concrete classes, and
 * keeps the resulting rows in a static vector; later calls return the same rows. Family records a
 * type under a name with one base, and Content does the same and adds the index and an optional
 * role name. The order matters to the reader as well: a base is registered ahead of the types that
 * name it, so a new family belongs after its own base and before its first user.
 */
#include "game/blocks/BlockClasses.h"

#include <concepts>
#include <string_view>
#include <vector>

#include "engine/serialization/TypeRegistration.h"
#include "game/blocks/Contents.h"
#include "game/blocks/circuits/AxisConductorCubeBlock.h"
#include "game/blocks/circuits/BatteryBlock.h"
#include "game/blocks/circuits/DisplayBlocks.h"
#include "game/blocks/circuits/GateBlocks.h"
#include "game/blocks/circuits/HingedHatchBlocks.h"
#include "game/blocks/circuits/LampBlock.h"
#include "game/blocks/circuits/MountedTwoStateBlock.h"
#include "game/blocks/circuits/PanelBlocks.h"
#include "game/blocks/circuits/StandingCircuitModelBlocks.h"
#include "game/blocks/circuits/SurfaceBlocks.h"
#include "game/blocks/circuits/SwitchBlocks.h"
#include "game/blocks/circuits/SwitchedLightModelBlock.h"
#include "game/blocks/circuits/TargetBlock.h"
#include "game/blocks/circuits/WallGaugeBlocks.h"
#include "game/blocks/cubes/AxisCubeBlock.h"
#include "game/blocks/cubes/CornerTintedCubeBlock.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/blocks/cubes/FacingCubeBlocks.h"
#include "game/blocks/cubes/GlowingBlock.h"
#include "game/blocks/cubes/LowTopCubeBlock.h"
#include "game/blocks/cubes/PaintableCubeBlock.h"
#include "game/blocks/cubes/PaletteDataBlock.h"
#include "game/blocks/cubes/PistonHeadBlock.h"
#include "game/blocks/cubes/PlainContentBlock.h"
#include "game/blocks/cubes/ShadowPlaceholderBlock.h"
#include "game/blocks/cubes/StorageCubeBlocks.h"
#include "game/blocks/cubes/TintedCubeBlock.h"
#include "game/blocks/items/BodyTextureItemBlock.h"
#include "game/blocks/items/FlatPictureItemBlocks.h"
#include "game/blocks/items/ConfiguredModelItemBlocks.h"
#include "game/blocks/items/CompositeModelItemBlock.h"
#include "game/blocks/items/ItemModelBlock.h"
#include "game/blocks/items/LevelMorphItemBlocks.h"
#include "game/blocks/items/LoadedItemBlockBase.h"
#include "game/blocks/items/PlainItemBlocks.h"
#include "game/blocks/items/PlantingItemBlock.h"
#include "game/blocks/items/ShellModelItemBlocks.h"
#include "game/blocks/items/TargetPointerItemBlock.h"
#include "game/blocks/items/TemplateDefinedItemBlock.h"
#include "game/blocks/items/ToolItemBlocks.h"
#include "game/blocks/items/TwoSlotItemBlocks.h"
#include "game/blocks/items/TwoPoseItemBlock.h"
#include "game/blocks/items/TwoToneItemBlocks.h"
#include "game/blocks/items/VariantTableModelItemBlock.h"
#include "game/blocks/items/VariantTableItemBlock.h"
#include "game/blocks/cubes/FusedCubeBlocks.h"
#include "game/blocks/models/DesignBlock.h"
#include "game/blocks/models/ConnectingPostBlocks.h"
#include "game/blocks/models/FaceMountedModelBlock.h"
#include "game/blocks/models/FourFacingTwoLayerModelBlock.h"
#include "game/blocks/models/GrowingModelBlock.h"
#include "game/blocks/models/HalfBlockBase.h"
#include "game/blocks/models/HingedDoorBlockBase.h"
#include "game/blocks/models/HingedPanelBlockBase.h"
#include "game/blocks/models/ModelMeshBlock.h"
#include "game/blocks/models/PaintFilledShellBlock.h"
#include "game/blocks/models/PlainModelBlocks.h"
#include "game/blocks/models/RandomTiltModelBlock.h"
#include "game/blocks/models/ScaledVariantModelBlock.h"
#include "game/blocks/models/StairBlockBase.h"
#include "game/blocks/models/TiltedTwoPartModelBlock.h"
#include "game/blocks/models/TrackedTwoFacingBlock.h"
#include "game/blocks/models/RaisedTintedLayerBlock.h"
#include "game/blocks/models/StairBlockBase.h"
#include "game/blocks/models/WallMountedModelBlock.h"
#include "game/blocks/shapes/CrossSpriteBlock.h"
#include "game/blocks/shapes/EighthLayerBlock.h"
#include "game/blocks/shapes/FaceConductorBlock.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/blocks/shapes/InFluidBlock.h"
#include "game/blocks/shapes/PaintableSixteenthLayerBlock.h"
#include "game/blocks/shapes/SideQuadBlock.h"
#include "game/blocks/shapes/SixteenthLayerBlock.h"
#include "game/blocks/shapes/ThreeStageCropBlock.h"
#include "game/blocks/shapes/WallLadderBlock.h"
#include "game/blocks/shapes/WallPlaneBlock.h"

namespace Game
{
    namespace
    {
        // A class the table draws its blocks from names its content index as `Index`.
        template <typename T>
        concept ContentClass = requires
        {
            {
                T::Index
                } -> std::convertible_to<const int&>;
        };

        // Every class gets the fields of its bases; a class with fields of its own lists them here
        // with Property, as BlockType does for the base fields.
        template <typename T, typename TBase> Engine::Type Family(std::string_view name)
        {
            // Commit ends the chain and yields the registered type, which Content stores in its
            // row, while the family lines below drop it and keep just the registration. The word
            // template is needed because Base is a member template of a type that depends on T.
            // Nothing here lists fields, so a class that gains fields of its own needs them added
            // to its registration.
            return Engine::TypeRegistration<T>(name).template Base<TBase>().Commit();
        }

        // T is limited to classes with an Index, so listing a shared base by mistake fails to
        // compile at its row instead of producing a row without an index. The name and the role
        // are views; the rows pass string literals, which live as long as the program. A role
        // built from a temporary string could leave a dangling view in the table.
        template <ContentClass T, typename TBase>
        BlockClass Content(std::string_view name, std::string_view roleName = {})
        {
            // The members are evaluated from left to right, so the type is registered before the
            // row is complete. The index comes from the class and not from the list, so moving a
            // row does not change which content it stands for.
            return BlockClass{Family<T, TBase>(name), T::Index, roleName};
        }

        // Works in two passes. The lines before the return register types that are bases and get
        // no row; the list then registers the concrete classes and collects them. No type appears
        // in both, because Content registers its class itself, and a second line for the same
        // class would register it twice. The registered names are written out by hand and need not
        // match the C++ name: CubeContentBlock<Contents::GrassCover> goes in as
        // Game::PitCoverBlock.
        std::vector<BlockClass> RegisterAll()
        {
            // Called for its effect, with the result unused. It comes first because every chain of
            // bases below ends at BlockType: Game::GlassBlock, for example, goes through
            // CutoutCubeBlock and CubeBlock to reach it.
            BlockType::ReflectedType();
            // The widest family. Fluids, layers, tinted leaves, axis cubes and paintable cubes all
            // reach BlockType through it, so a field added to CubeBlock's registration would
            // spread to all of them. Plain rows such as DirtBlock and the ores name it directly.
            Family<CubeBlock, BlockType>("Game::CubeBlock");
            // Base of BottomSlotCutoutCubeBlock and TintedCubeBlock below, so it has to stay ahead
            // of both. CactusBlock, GlassBlock and the Brushwood row use it with no further step.
            Family<CutoutCubeBlock, CubeBlock>("Game::CutoutCubeBlock");
            // One step further for IronCageBlock, whose chain is this type, CutoutCubeBlock,
            // CubeBlock and BlockType.
            Family<BottomSlotCutoutCubeBlock, CutoutCubeBlock>("Game::BottomSlotCutoutCubeBlock");
            Family<AlternateDropCubeBlock, CubeBlock>("Game::AlternateDropCubeBlock");
            // Hangs from BlockType and not from CubeBlock, so AirBlock, PlantingItemBlock and
            // ShadowPlaceholderBlock take nothing from the cube registration.
            Family<InvisibleBlock, BlockType>("Game::InvisibleBlock");
            // Base of four item rows: VariantTableItemBlock, DerivedItemBlock, SpawnCharmItemBlock
            // and TintedItemBlock. They therefore count as InvisibleBlock types too, unlike the
            // items under OwnPictureItemBlock.
            Family<FlatSpriteItemBlock, InvisibleBlock>("Game::FlatSpriteItemBlock");
            Family<PaletteSpriteItemBlock, InvisibleBlock>("Game::PaletteSpriteItemBlock");
            // FeltBlock and PaintableSixteenthLayerBlock share this base. The second is thus
            // registered neither under SixteenthLayerBlockBase nor under PaintableCubeBlock,
            // although its name recalls both.
            Family<PaletteDataBlock, CubeBlock>("Game::PaletteDataBlock");
            // Base of the long run of item rows near the end of the list, from the coins and beads
            // to the pigments, and of ToolItemBlock, which is registered last of the families. It
            // has nothing of CubeBlock or InvisibleBlock in its chain.
            Family<OwnPictureItemBlock, BlockType>("Game::OwnPictureItemBlock");
            // Shared by SixteenthLayerBlock and FallenLeavesBlock. EighthLayerBlock is not a
            // member: its row names CubeBlock directly.
            Family<SixteenthLayerBlockBase, CubeBlock>("Game::SixteenthLayerBlockBase");
            Family<OffsetMarkerBlock, BlockType>("Game::OffsetMarkerBlock");
            // The nine building materials, from GraniteBlock to StoneBrickBlock, name this base.
            // Other solid cubes, such as DirtBlock, IceBlock and MudBlock, name CubeBlock, so a
            // new material has to be put in the right one of the two groups.
            Family<PaintableCubeBlock, CubeBlock>("Game::PaintableCubeBlock");
            // CraftingTableBlock is the row that uses it. The row with the role ChestBlock does
            // not; it stands under FourFacingCubeBlockBase.
            Family<StorageCubeBlock, CubeBlock>("Game::StorageCubeBlock");
            // Base of CarvedJadeBlock and FourFacingCubeBlock. SixFacingCubeBlock goes straight to
            // CubeBlock, so the facing cubes do not all have a common base below that.
            Family<FourFacingCubeBlockBase, CubeBlock>("Game::FourFacingCubeBlockBase");
            // The counterpart of the four-facing cube base for models, and it hangs from
            // BlockType, so the two share nothing nearer than that. CabinetBlock,
            // FourFacingModelBlock and LitFurnaceBlock use it; FourFacingTwoLayerModelBlock names
            // BlockType itself.
            Family<FourFacingModelBlockBase, BlockType>("Game::FourFacingModelBlockBase");
            // Holds CentredModelBlock and FireBowlBlock together under one base.
            Family<CentredModelBlockBase, BlockType>("Game::CentredModelBlockBase");
            // The root of the fluid chain, which is four registrations long before a concrete
            // fluid appears: CubeBlock, FluidBlock, FluidLikeBlock, and then the tinted or the
            // opaque form.
            Family<FluidBlock, CubeBlock>("Game::FluidBlock");
            // The point where the fluids part: TintedFluidBlock and OpaqueFluidBlock both name it,
            // so whatever is common to the two belongs here or higher.
            Family<FluidLikeBlock, FluidBlock>("Game::FluidLikeBlock");
            // Besides Fluid18Block, whose role is WaterBlock, this is the base of the two in-fluid
            // families below. Plants and decorations in the fluid are thus registered as tinted
            // fluids as well, and code that asks for a type's bases will meet the fluid types
            // there.
            Family<TintedFluidBlock, FluidLikeBlock>("Game::TintedFluidBlock");
            // Used by Fluid92Block, whose role is MagmaBlock. It has no part in the in-fluid
            // families, which are built on the tinted form alone.
            Family<OpaqueFluidBlock, FluidLikeBlock>("Game::OpaqueFluidBlock");
            // Nine rows name it: the unpaintable one and eight whose names carry a number and a
            // slot. It hangs from BlockType, so a half block is not a CubeBlock type even when it
            // is cut from a cube's material.
            Family<HalfBlockBase, BlockType>("Game::HalfBlockBase");
            // Mirrors the half blocks: one unpaintable row and eight numbered ones, with the same
            // numbers 24, 69, 50, 39, 64, 23, 51 and 40 in the same order. Whoever adds a material
            // to one run will probably want to look at the other.
            Family<StairBlockBase, BlockType>("Game::StairBlockBase");
            // Direct base of SingleMeshItemABlock and SingleMeshItemBBlock, and of SpearLikeBlock
            // on the next line, which therefore cannot move above it.
            Family<SingleMeshItemBlockBase, BlockType>("Game::SingleMeshItemBlockBase");
            // An extra step for StoneSpearBlock, which otherwise has the same ancestors as the two
            // single-mesh rows before it in the list.
            Family<SpearLikeBlock, SingleMeshItemBlockBase>("Game::SpearLikeBlock");
            // The six woods use it, each through its own instantiation of WoodContentBlock. The
            // instantiations are separate C++ types, so each is registered under its own name,
            // such as Game::OakWoodBlock, and brings its own Index.
            Family<AxisCubeBlock, CubeBlock>("Game::AxisCubeBlock");
            // Sits between CutoutCubeBlock and the two leaf families, and no row names it
            // directly. CornerTintedCubeBlock is not related to it, for its row goes straight to
            // CubeBlock.
            Family<TintedCubeBlock, CutoutCubeBlock>("Game::TintedCubeBlock");
            // Takes the leaves of oak, birch, acacia and palm. The full chain of OakLeavesBlock is
            // this type, TintedCubeBlock, CutoutCubeBlock, CubeBlock and BlockType.
            Family<SeasonalTintedCubeBlock, TintedCubeBlock>("Game::SeasonalTintedCubeBlock");
            // Takes the remaining two leaves, spruce and pine. The split between this type and the
            // seasonal one is made by the base named in the row, so moving a tree from one to the
            // other means changing its class and its row together.
            Family<TintMapCubeBlock, TintedCubeBlock>("Game::TintMapCubeBlock");
            // Registered here although four of its families follow only after the item models,
            // which is allowed because a base merely has to come earlier. Five rows also use it
            // directly, among them VariantSpriteBlock and ThreeStageCropBlock.
            Family<CrossSpriteBlock, BlockType>("Game::CrossSpriteBlock");
            // The blocks that live in the transparent fluid, and the item-only models.
            Family<InFluidBlock, TintedFluidBlock>("Game::InFluidBlock");
            // A sibling of InFluidBlock and not a child of it: the two share TintedFluidBlock as
            // their nearest common base, so a field wanted by both has to go there.
            Family<MountedInFluidBlock, TintedFluidBlock>("Game::MountedInFluidBlock");
            // FluidPlantBlockA and FluidPlantBlockB stand on this type. It puts them six
            // registrations below BlockType, counting CubeBlock, the three fluid types,
            // InFluidBlock and this one.
            Family<FluidPlantBlock, InFluidBlock>("Game::FluidPlantBlock");
            // The same depth as the plant family, but by way of MountedInFluidBlock.
            // FluidDecorationBlockA and FluidDecorationBlockB use it.
            Family<FluidDecorationBlock, MountedInFluidBlock>("Game::FluidDecorationBlock");
            // First of three item-model families that each start again at BlockType. Nine rows of
            // lumps, shards and the like use this one, from SulphurItemBlock to BoneItemBlock.
            Family<TransformedItemModelBlock, BlockType>("Game::TransformedItemModelBlock");
            // Used by the hammer, the chisel and the hoe. The picks, shovels and axes are
            // elsewhere, under ToolItemBlock, so the tools as a whole have no common base except
            // BlockType.
            Family<NamedMeshItemModelBlock, BlockType>("Game::NamedMeshItemModelBlock");
            // Named directly by the shell, feather, twine and boat rows, and by
            // TintedIngotItemBlock next. It is not a base of the two item-model families before
            // it, despite the similar names.
            Family<ItemModelBlock, BlockType>("Game::ItemModelBlock");
            // GreyTintedModelItemBlock and ReddishTintedModelItemBlock build on it. Their rows
            // stand far from the other item models in the list, which does no harm because every
            // family is registered before the first row.
            Family<TintedIngotItemBlock, ItemModelBlock>("Game::TintedIngotItemBlock");
            // The pails.
            Family<NoTerrainItemBlockBase, BlockType>("Game::NoTerrainItemBlockBase");
            // Seven of the pail rows use this type. The empty pail and the one filled with paint
            // do not: they name NoTerrainItemBlockBase, so a field registered here would not reach
            // them.
            Family<FilledShellBlockBase, NoTerrainItemBlockBase>("Game::FilledShellBlockBase");
            // Five rows, lettered A to E, rest on it. It is separate from TwoSlotModelBlockBase on
            // the next line, and the letters of one have no bearing on those of the other.
            Family<TwoToneModelItemBlockBase, BlockType>("Game::TwoToneModelItemBlockBase");
            // Root of the lettered families that follow. There is one family each for A, B, C, D,
            // E, G and H; TwoSlotModelFBlock and TwoSlotModelIBlock name this root instead, and so
            // does OneSlotModelBlock.
            Family<TwoSlotModelBlockBase, BlockType>("Game::TwoSlotModelBlockBase");
            // Its three rows are numbered 79, 182 and 63. The last of them stands much further
            // down the list than the other two, so a search by the family name finds more than one
            // stretch of rows.
            Family<TwoSlotModelABlockBase, TwoSlotModelBlockBase>("Game::TwoSlotModelABlockBase");
            // Has the same three numbers as the A family, 63, 79 and 182, again split between two
            // places in the list.
            Family<TwoSlotModelBBlockBase, TwoSlotModelBlockBase>("Game::TwoSlotModelBBlockBase");
            // Rows 182, 79 and 63. As in the other lettered families, the number is part of the
            // class name, and the index still comes from the class.
            Family<TwoSlotModelCBlockBase, TwoSlotModelBlockBase>("Game::TwoSlotModelCBlockBase");
            // Four rows, since it has a number 4 besides 79, 63 and 182.
            Family<TwoSlotModelDBlockBase, TwoSlotModelBlockBase>("Game::TwoSlotModelDBlockBase");
            // A single row, TwoSlotModelE63Block, uses it, but it is registered like its siblings
            // so that the chain has the same shape for each letter.
            Family<TwoSlotModelEBlockBase, TwoSlotModelBlockBase>("Game::TwoSlotModelEBlockBase");
            // The largest of the lettered families with five rows: 1, 4, 79, 63 and 182. It
            // follows E directly, because the F class has no family.
            Family<TwoSlotModelGBlockBase, TwoSlotModelBlockBase>("Game::TwoSlotModelGBlockBase");
            Family<TwoSlotModelHBlockBase, TwoSlotModelBlockBase>("Game::TwoSlotModelHBlockBase");
            // Base of LevelMorphItemBlockBase and, without a step between, of TwoPoseItemBlock212.
            // All three loaded items in the list therefore meet here.
            Family<LoadedItemBlockBase, BlockType>("Game::LoadedItemBlockBase");
            // LevelMorphItemBlock191 and LevelMorphItemBlock200 use it. Just the first of them
            // carries the role BowBlock, so the role marks one class and not the family.
            Family<LevelMorphItemBlockBase, LoadedItemBlockBase>("Game::LevelMorphItemBlockBase");
            // Nineteen rows rest on it: fourteen numbered ones from ConfiguredItemA1Block to
            // ConfiguredItemE3Block, and the five worn-out or emptied containers close to the end
            // of the list. A change to its registration touches both stretches.
            Family<ConfiguredModelItemBlockBase, BlockType>("Game::ConfiguredModelItemBlockBase");
            // ThornBushBlock is the row that names it.
            Family<ModelMeshBlock, BlockType>("Game::ModelMeshBlock");
            // GourdBlock and SpoiltGourdBlock both stand here, side by side, so neither is
            // registered as a form of the other.
            Family<GrowingModelBlock, BlockType>("Game::GrowingModelBlock");
            // Seven rows use it, TwigBlock to SparkBlock and the three plain items. It is distinct
            // from FlatSpriteItemBlock, which hangs from InvisibleBlock, and from
            // OwnPictureItemBlock; the three share only BlockType.
            Family<FlatItemBlock, BlockType>("Game::FlatItemBlock");
            // First of the four families over CrossSpriteBlock, used by TallGrassBlock.
            Family<TintedSpriteBlock, CrossSpriteBlock>("Game::TintedSpriteBlock");
            // WildRyeBlock uses it. ThreeStageCropBlock does not, although it is a crop by name;
            // its row goes to CrossSpriteBlock.
            Family<CropSpriteBlock, CrossSpriteBlock>("Game::CropSpriteBlock");
            // The red, yellow and blue flowers use it, while the desert flower is a plain
            // SpriteContentBlock over CrossSpriteBlock. A field registered here would reach three
            // flowers and not the fourth.
            Family<FlaggedSpriteBlock, CrossSpriteBlock>("Game::FlaggedSpriteBlock");
            // DryShrubBlock uses it; it shares CrossSpriteBlock with the three families before it
            // and nothing nearer.
            Family<SingleDropSpriteBlock, CrossSpriteBlock>("Game::SingleDropSpriteBlock");
            // The circuit blocks.
            Family<MountedCircuitBlock, BlockType>("Game::MountedCircuitBlock");
            // Seventeen rows, from NotGateBlock to CounterBlock, use it, which makes it the
            // largest of the circuit families. The clock, the random generator and the converters
            // are among them, so being a GateBlock type does not mean being a logic gate.
            Family<GateBlock, MountedCircuitBlock>("Game::GateBlock");
            // The branch for mounted circuits with a model. Six rows use it directly, from
            // SwitchBlock to LevelLedBlock, and two more families start from it. LampBlock,
            // TargetBlock and MountedTwoStateBlock stay outside and name MountedCircuitBlock.
            Family<MountedModelCircuitBlock, MountedCircuitBlock>("Game::MountedModelCircuitBlock");
            // LevelLampBlock uses it directly and the displays by way of the next line, while
            // LevelLedBlock stops one step higher, so the two level lights have different bases.
            Family<CoveringMountedModelCircuitBlock, MountedModelCircuitBlock>("Game::CoveringMountedModelCircuitBlock");
            // The end of the longest circuit chain: BinaryDisplayBlock reaches BlockType through
            // this type, the covering one, the model one and MountedCircuitBlock.
            Family<ColouredDisplayBlock, CoveringMountedModelCircuitBlock>("Game::ColouredDisplayBlock");
            // LightSensorBlock and MotionDetectorBlock use it. It branches from the model circuits
            // and not from the covering ones.
            Family<MountedSensorBlock, MountedModelCircuitBlock>("Game::MountedSensorBlock");
            // A circuit class by its place, but a cube by registration: its chain goes to
            // CubeBlock and never meets MountedCircuitBlock. It is not an AxisCubeBlock either.
            // Code that looks for circuits by their base type would pass its five rows by.
            Family<AxisConductorCubeBlock, CubeBlock>("Game::AxisConductorCubeBlock");
            // Six rows: three lettered A to C and a shifted form of each. The shifted forms name
            // this base too, not the class they are shifted from. BatteryBlock is not among them
            // and names BlockType.
            Family<StandingCircuitModelBlockBase, BlockType>("Game::StandingCircuitModelBlockBase");
            // ColumnGaugeBlock and DialGaugeBlock share it, apart from the mounted circuits.
            Family<WallGaugeBlockBase, BlockType>("Game::WallGaugeBlockBase");
            // Has no row of its own. It joins the standing and the wall form, so a field common to
            // both needs registering once.
            Family<SurfaceBlockBase, BlockType>("Game::SurfaceBlockBase");
            // The standing A and B surfaces use it. In the list they alternate with the wall
            // forms, so the pairs are kept by letter and not by family.
            Family<StandingSurfaceBlockBase, SurfaceBlockBase>("Game::StandingSurfaceBlockBase");
            // The wall half of the same pairs, with WallSurfaceABlock and WallSurfaceBBlock.
            Family<WallSurfaceBlockBase, SurfaceBlockBase>("Game::WallSurfaceBlockBase");
            // First of three hinged families. Hatches, doors and panels each hang from BlockType,
            // so nothing registered for one reaches the others.
            Family<HingedHatchBlockBase, BlockType>("Game::HingedHatchBlockBase");
            // Doors and gates.
            Family<HingedDoorBlockBase, BlockType>("Game::HingedDoorBlockBase");
            // Two rows, A and B, use it, against the three door rows under HingedDoorBlockBase.
            Family<HingedPanelBlockBase, BlockType>("Game::HingedPanelBlockBase");
            // Wall-mounted flat models and the fences and walls.
            Family<WallMountedModelBlockBase, BlockType>("Game::WallMountedModelBlockBase");
            // Two of the five connecting posts, A and B, name it directly; C, D and E come through
            // the next type.
            Family<ConnectingPostBlockBase, BlockType>("Game::ConnectingPostBlockBase");
            // Keeps the three walls apart from the posts, yet they are still
            // ConnectingPostBlockBase types, so what is registered there reaches all five.
            Family<StoneWallPostBlockBase, ConnectingPostBlockBase>("Game::StoneWallPostBlockBase");
            // A step without a row of its own; the three ladders arrive through WallLadderBlock.
            Family<LadderBlock, BlockType>("Game::LadderBlock");
            Family<WallLadderBlock, LadderBlock>("Game::WallLadderBlock");
            // The last family, placed far from its base OwnPictureItemBlock. The stone and iron
            // picks, shovels and axes, six rows in all, use it and through it count as own-picture
            // items.
            Family<ToolItemBlock, OwnPictureItemBlock>("Game::ToolItemBlock");
            // The elements of a braced list are evaluated from left to right, so the classes are
            // registered in the order written, and all of them after the families above. Eight
            // rows add a role name, such as WaterBlock for Fluid18Block or FurnaceBlock for
            // FourFacingModelBlock; the rest leave it empty. A new class needs its own Index, a
            // name not yet used, and a base registered above. The vector is built by copying the
            // finished rows.
            return {
                Content<AirBlock, InvisibleBlock>("Game::AirBlock"),
                Content<BedrockBlock, CubeBlock>("Game::BedrockBlock"),
                Content<DirtBlock, CubeBlock>("Game::DirtBlock"),
                Content<GraniteBlock, PaintableCubeBlock>("Game::GraniteBlock"),
                Content<SandstoneBlock, PaintableCubeBlock>("Game::SandstoneBlock"),
                Content<PlanksBlock, PaintableCubeBlock>("Game::PlanksBlock"),
                Content<GravelBlock, CubeBlock>("Game::GravelBlock"),
                Content<SandBlock, CubeBlock>("Game::SandBlock"),
                Content<CornerTintedCubeBlock, CubeBlock>("Game::CornerTintedCubeBlock"),
                Content<Fluid18Block, TintedFluidBlock>("Game::Fluid18Block", "WaterBlock"),
                Content<EighthLayerBlock, CubeBlock>("Game::EighthLayerBlock"),
                Content<BrickBlock, PaintableCubeBlock>("Game::BrickBlock"),
                Content<CobblestoneBlock, PaintableCubeBlock>("Game::CobblestoneBlock"),
                Content<UnpaintableHalfBlock, HalfBlockBase>("Game::UnpaintableHalfBlock"),
                Content<HalfBlock24Slot3Content, HalfBlockBase>("Game::HalfBlock24Slot3Content"),
                Content<HalfBlock69Slot5Content, HalfBlockBase>("Game::HalfBlock69Slot5Content"),
                Content<HalfBlock50Slot26Content, HalfBlockBase>("Game::HalfBlock50Slot26Content"),
                Content<HalfBlock39Slot73Content, HalfBlockBase>("Game::HalfBlock39Slot73Content"),
                Content<HalfBlock64Slot4Content, HalfBlockBase>("Game::HalfBlock64Slot4Content"),
                Content<HalfBlock23Slot21Content, HalfBlockBase>("Game::HalfBlock23Slot21Content"),
                Content<HalfBlock51Slot68Content, HalfBlockBase>("Game::HalfBlock51Slot68Content"),
                Content<HalfBlock40Slot67Content, HalfBlockBase>("Game::HalfBlock40Slot67Content"),
                Content<UnpaintableStairBlock, StairBlockBase>("Game::UnpaintableStairBlock"),
                Content<StairBlock24Slot, StairBlockBase>("Game::StairBlock24Slot"),
                Content<StairBlock69Slot, StairBlockBase>("Game::StairBlock69Slot"),
                Content<StairBlock50Slot, StairBlockBase>("Game::StairBlock50Slot"),
                Content<StairBlock39Slot, StairBlockBase>("Game::StairBlock39Slot"),
                Content<StairBlock64Slot, StairBlockBase>("Game::StairBlock64Slot"),
                Content<StairBlock23Slot, StairBlockBase>("Game::StairBlock23Slot"),
                Content<StairBlock51Slot, StairBlockBase>("Game::StairBlock51Slot"),
                Content<StairBlock40Slot, StairBlockBase>("Game::StairBlock40Slot"),
                Content<SingleMeshItemABlock, SingleMeshItemBlockBase>("Game::SingleMeshItemABlock"),
                Content<SingleMeshItemBBlock, SingleMeshItemBlockBase>("Game::SingleMeshItemBBlock"),
                Content<StoneSpearBlock, SpearLikeBlock>("Game::StoneSpearBlock"),
                Content<CentredModelBlock, CentredModelBlockBase>("Game::CentredModelBlock"),
                Content<FireBowlBlock, CentredModelBlockBase>("Game::FireBowlBlock"),
                Content<CabinetBlock, FourFacingModelBlockBase>("Game::CabinetBlock"),
                Content<IceBlock, CubeBlock>("Game::IceBlock"),
                Content<ClayBlock, PaintableCubeBlock>("Game::ClayBlock"),
                Content<BasaltBlock, PaintableCubeBlock>("Game::BasaltBlock"),
                Content<MarbleBlock, PaintableCubeBlock>("Game::MarbleBlock"),
                Content<MudBlock, CubeBlock>("Game::MudBlock"),
                Content<StoneBrickBlock, PaintableCubeBlock>("Game::StoneBrickBlock"),
                Content<Fluid92Block, OpaqueFluidBlock>("Game::Fluid92Block", "MagmaBlock"),
                Content<CoalOreBlock, CubeBlock>("Game::CoalOreBlock"),
                Content<IronOreBlock, CubeBlock>("Game::IronOreBlock"),
                Content<CopperOreBlock, CubeBlock>("Game::CopperOreBlock"),
                Content<RockSaltBlock, CubeBlock>("Game::RockSaltBlock"),
                Content<TinOreBlock, CubeBlock>("Game::TinOreBlock"),
                Content<CrystalOreBlock, CubeBlock>("Game::CrystalOreBlock"),
                Content<SilverOreBlock, CubeBlock>("Game::SilverOreBlock"),
                Content<AmberBlock, CubeBlock>("Game::AmberBlock"),
                // The trees, plants and marks of the terrain generators.
                Content<WoodContentBlock<Contents::OakWood, 144>, AxisCubeBlock>("Game::OakWoodBlock"),
                Content<WoodContentBlock<Contents::BirchWood, 145>, AxisCubeBlock>("Game::BirchWoodBlock"),
                Content<WoodContentBlock<Contents::SpruceWood, 146>, AxisCubeBlock>("Game::SpruceWoodBlock"),
                Content<WoodContentBlock<Contents::PineWood, 147>, AxisCubeBlock>("Game::PineWoodBlock"),
                Content<WoodContentBlock<Contents::AcaciaWood, 148>, AxisCubeBlock>("Game::AcaciaWoodBlock"),
                Content<WoodContentBlock<Contents::PalmWood, 149>, AxisCubeBlock>("Game::PalmWoodBlock"),
                Content<OakLeavesBlock, SeasonalTintedCubeBlock>("Game::OakLeavesBlock"),
                Content<BirchLeavesBlock, SeasonalTintedCubeBlock>("Game::BirchLeavesBlock"),
                Content<SpruceLeavesBlock, TintMapCubeBlock>("Game::SpruceLeavesBlock"),
                Content<PineLeavesBlock, TintMapCubeBlock>("Game::PineLeavesBlock"),
                Content<AcaciaLeavesBlock, SeasonalTintedCubeBlock>("Game::AcaciaLeavesBlock"),
                Content<PalmLeavesBlock, SeasonalTintedCubeBlock>("Game::PalmLeavesBlock"),
                Content<TallGrassBlock, TintedSpriteBlock>("Game::TallGrassBlock"),
                Content<RedFlowerBlock, FlaggedSpriteBlock>("Game::RedFlowerBlock"),
                Content<YellowFlowerBlock, FlaggedSpriteBlock>("Game::YellowFlowerBlock"),
                Content<BlueFlowerBlock, FlaggedSpriteBlock>("Game::BlueFlowerBlock"),
                Content<DryShrubBlock, SingleDropSpriteBlock>("Game::DryShrubBlock"),
                Content<SpriteContentBlock<Contents::DesertFlower>, CrossSpriteBlock>("Game::DesertFlowerBlock"),
                Content<WildRyeBlock, CropSpriteBlock>("Game::WildRyeBlock"),
                Content<ThreeStageCropBlock, CrossSpriteBlock>("Game::ThreeStageCropBlock"),
                Content<GourdBlock, GrowingModelBlock>("Game::GourdBlock"),
                Content<SpoiltGourdBlock, GrowingModelBlock>("Game::SpoiltGourdBlock"),
                Content<FluidDecorationBlockA, FluidDecorationBlock>("Game::FluidDecorationBlockA"),
                Content<FluidDecorationBlockB, FluidDecorationBlock>("Game::FluidDecorationBlockB"),
                Content<FluidPlantBlockA, FluidPlantBlock>("Game::FluidPlantBlockA"),
                Content<FluidPlantBlockB, FluidPlantBlock>("Game::FluidPlantBlockB"),
                Content<WallPlaneBlock, BlockType>("Game::WallPlaneBlock"),
                Content<PitSpikesBlock, CrossSpriteBlock>("Game::PitSpikesBlock"),
                Content<FaceMountedModelBlock, BlockType>("Game::FaceMountedModelBlock"),
                Content<FourFacingTwoLayerModelBlock, BlockType>("Game::FourFacingTwoLayerModelBlock"),
                Content<FaceConductorBlock, BlockType>("Game::FaceConductorBlock", "WireBlock"),
                Content<SpriteContentBlock<Contents::SummitFlag>, CrossSpriteBlock>("Game::SummitFlagBlock"),
                Content<CubeContentBlock<Contents::GrassCover>, CubeBlock>("Game::PitCoverBlock"),
                Content<RandomTiltModelBlock, BlockType>("Game::RandomTiltModelBlock"),
                Content<CubeContentBlock<Contents::BuriedBoards>, CubeBlock>("Game::BuriedBoardsBlock"),
                Content<PowderKegBlock, CubeBlock>("Game::PowderKegBlock"),
                Content<BlastChargeBlock, CubeBlock>("Game::BlastChargeBlock"),
                Content<CubeContentBlock<Contents::RimStone>, CubeBlock>("Game::RimStoneBlock"),
                Content<CubeContentBlock<Contents::RimSlab>, CubeBlock>("Game::RimStoneSlabBlock"),
                Content<CubeContentBlock<Contents::SandstoneRim>, CubeBlock>("Game::SandstoneRimBlock"),
                Content<CubeContentBlock<Contents::DarkRimStone>, CubeBlock>("Game::DarkRimStoneBlock"),
                Content<CubeContentBlock<Contents::DarkRimSlab>, CubeBlock>("Game::DarkRimSlabBlock"),
                Content<CactusBlock, CutoutCubeBlock>("Game::CactusBlock"),
                Content<CutoutCubeContentBlock<Contents::Brushwood>, CutoutCubeBlock>("Game::BrushwoodBlock"),
                Content<IronCageBlock, BottomSlotCutoutCubeBlock>("Game::IronCageBlock"),
                Content<FeltBlock, PaletteDataBlock>("Game::FeltBlock"),
                // Shaped cells, fire, growing fruit, seeds and a model bush.
                Content<LowTopCubeBlock, CubeBlock>("Game::LowTopCubeBlock"),
                Content<SixteenthLayerBlock, SixteenthLayerBlockBase>("Game::SixteenthLayerBlock"),
                Content<FallenLeavesBlock, SixteenthLayerBlockBase>("Game::FallenLeavesBlock"),
                Content<SideQuadBlock, BlockType>("Game::SideQuadBlock"),
                Content<ThornBushBlock, ModelMeshBlock>("Game::ThornBushBlock"),
                Content<PlantingItemBlock, InvisibleBlock>("Game::PlantingItemBlock"),
                // Sprites and items of the plants.
                Content<VariantSpriteBlock, CrossSpriteBlock>("Game::VariantSpriteBlock"),
                Content<TwigBlock, FlatItemBlock>("Game::TwigBlock"),
                Content<FlintBlock, FlatItemBlock>("Game::FlintBlock"),
                Content<FireStarterBlock, FlatItemBlock>("Game::FireStarterBlock"),
                Content<SparkBlock, FlatItemBlock>("Game::SparkBlock"),
                // A carpet in the palette colours, and the item-only models.
                Content<PaintableSixteenthLayerBlock, PaletteDataBlock>("Game::PaintableSixteenthLayerBlock"),
                Content<SulphurItemBlock, TransformedItemModelBlock>("Game::SulphurItemBlock"),
                Content<SlateItemBlock, TransformedItemModelBlock>("Game::SlateItemBlock"),
                Content<WoodChipsItemBlock, TransformedItemModelBlock>("Game::WoodChipsItemBlock"),
                Content<ChalkItemBlock, TransformedItemModelBlock>("Game::ChalkItemBlock"),
                Content<RawCrystalItemBlock, TransformedItemModelBlock>("Game::RawCrystalItemBlock"),
                Content<MalachiteItemBlock, TransformedItemModelBlock>("Game::MalachiteItemBlock"),
                Content<ObsidianShardItemBlock, TransformedItemModelBlock>("Game::ObsidianShardItemBlock"),
                Content<CopperLumpItemBlock, TransformedItemModelBlock>("Game::CopperLumpItemBlock"),
                Content<BoneItemBlock, TransformedItemModelBlock>("Game::BoneItemBlock"),
                Content<HammerItemBlock, NamedMeshItemModelBlock>("Game::HammerItemBlock"),
                Content<ChiselItemBlock, NamedMeshItemModelBlock>("Game::ChiselItemBlock"),
                Content<HoeItemBlock, NamedMeshItemModelBlock>("Game::HoeItemBlock"),
                Content<ShellItemBlock, ItemModelBlock>("Game::ShellItemBlock"),
                Content<FeatherItemBlock, ItemModelBlock>("Game::FeatherItemBlock"),
                Content<TwineItemBlock, ItemModelBlock>("Game::TwineItemBlock"),
                Content<BoatItemBlock, ItemModelBlock>("Game::BoatItemBlock"),
                // The pails: empty, of water, magma, milk, sour milk, soup, spoilt soup, paint cleaner
                // and paint.
                Content<EmptyShellItemBlock, NoTerrainItemBlockBase>("Game::EmptyShellItemBlock"),
                Content<FilledShell189TintedBlock, FilledShellBlockBase>("Game::FilledShell189TintedBlock"),
                Content<FilledShell141Block, FilledShellBlockBase>("Game::FilledShell141Block"),
                Content<FilledShell15Block, FilledShellBlockBase>("Game::FilledShell15Block"),
                Content<FilledShell160Block, FilledShellBlockBase>("Game::FilledShell160Block"),
                Content<FilledShell113TintedBlock, FilledShellBlockBase>("Game::FilledShell113TintedBlock"),
                Content<FilledShell160TintedBlock, FilledShellBlockBase>("Game::FilledShell160TintedBlock"),
                Content<FilledShell189Block, FilledShellBlockBase>("Game::FilledShell189Block"),
                Content<PaintFilledShellBlock, NoTerrainItemBlockBase>("Game::PaintFilledShellBlock"),
                // Clothing.
                Content<BodyTextureItemBlock, BlockType>("Game::BodyTextureItemBlock", "WornItemBlock"),
                // Thin two-tone items, flat items, and the fitted items shown in several materials.
                Content<TwoToneModelItemABlock, TwoToneModelItemBlockBase>("Game::TwoToneModelItemABlock"),
                Content<TwoToneModelItemBBlock, TwoToneModelItemBlockBase>("Game::TwoToneModelItemBBlock"),
                Content<TwoToneModelItemCBlock, TwoToneModelItemBlockBase>("Game::TwoToneModelItemCBlock"),
                Content<TwoToneModelItemDBlock, TwoToneModelItemBlockBase>("Game::TwoToneModelItemDBlock"),
                Content<TwoToneModelItemEBlock, TwoToneModelItemBlockBase>("Game::TwoToneModelItemEBlock"),
                Content<PlainItemABlock, FlatItemBlock>("Game::PlainItemABlock"),
                Content<PlainItemBBlock, FlatItemBlock>("Game::PlainItemBBlock"),
                Content<PlainItemCBlock, FlatItemBlock>("Game::PlainItemCBlock"),
                Content<TwoSlotModelA79Block, TwoSlotModelABlockBase>("Game::TwoSlotModelA79Block"),
                Content<TwoSlotModelA182Block, TwoSlotModelABlockBase>("Game::TwoSlotModelA182Block"),
                Content<TwoSlotModelB63Block, TwoSlotModelBBlockBase>("Game::TwoSlotModelB63Block"),
                Content<TwoSlotModelC182Block, TwoSlotModelCBlockBase>("Game::TwoSlotModelC182Block"),
                Content<TwoSlotModelD4Block, TwoSlotModelDBlockBase>("Game::TwoSlotModelD4Block"),
                Content<TwoSlotModelE63Block, TwoSlotModelEBlockBase>("Game::TwoSlotModelE63Block"),
                Content<TwoSlotModelG1Block, TwoSlotModelGBlockBase>("Game::TwoSlotModelG1Block"),
                Content<TwoSlotModelG4Block, TwoSlotModelGBlockBase>("Game::TwoSlotModelG4Block"),
                Content<TwoSlotModelH79Block, TwoSlotModelHBlockBase>("Game::TwoSlotModelH79Block"),
                Content<TwoSlotModelFBlock, TwoSlotModelBlockBase>("Game::TwoSlotModelFBlock"),
                Content<TwoSlotModelIBlock, TwoSlotModelBlockBase>("Game::TwoSlotModelIBlock"),
                Content<OneSlotModelBlock, TwoSlotModelBlockBase>("Game::OneSlotModelBlock"),
                // The arrows and bolts, the bows that shoot them, and the hand cannon.
                Content<VariantTableModelItemBlock, BlockType>("Game::VariantTableModelItemBlock"),
                Content<LevelMorphItemBlock191, LevelMorphItemBlockBase>("Game::LevelMorphItemBlock191", "BowBlock"),
                Content<LevelMorphItemBlock200, LevelMorphItemBlockBase>("Game::LevelMorphItemBlock200"),
                Content<TwoPoseItemBlock212, LoadedItemBlockBase>("Game::TwoPoseItemBlock212"),
                // Lanterns, flasks, bowls, sacks and baskets; two ingots; the blasting charges.
                Content<ConfiguredItemA1Block, ConfiguredModelItemBlockBase>("Game::ConfiguredItemA1Block"),
                Content<ConfiguredItemB1Block, ConfiguredModelItemBlockBase>("Game::ConfiguredItemB1Block"),
                Content<ConfiguredItemB2Block, ConfiguredModelItemBlockBase>("Game::ConfiguredItemB2Block"),
                Content<ConfiguredItemB3Block, ConfiguredModelItemBlockBase>("Game::ConfiguredItemB3Block"),
                Content<ConfiguredItemB4Block, ConfiguredModelItemBlockBase>("Game::ConfiguredItemB4Block"),
                Content<ConfiguredItemC1Block, ConfiguredModelItemBlockBase>("Game::ConfiguredItemC1Block"),
                Content<ConfiguredItemC2Block, ConfiguredModelItemBlockBase>("Game::ConfiguredItemC2Block"),
                Content<ConfiguredItemC3Block, ConfiguredModelItemBlockBase>("Game::ConfiguredItemC3Block"),
                Content<ConfiguredItemD1Block, ConfiguredModelItemBlockBase>("Game::ConfiguredItemD1Block"),
                Content<ConfiguredItemD2Block, ConfiguredModelItemBlockBase>("Game::ConfiguredItemD2Block"),
                Content<ConfiguredItemD3Block, ConfiguredModelItemBlockBase>("Game::ConfiguredItemD3Block"),
                Content<ConfiguredItemE1Block, ConfiguredModelItemBlockBase>("Game::ConfiguredItemE1Block"),
                Content<ConfiguredItemE2Block, ConfiguredModelItemBlockBase>("Game::ConfiguredItemE2Block"),
                Content<ConfiguredItemE3Block, ConfiguredModelItemBlockBase>("Game::ConfiguredItemE3Block"),
                Content<GreyTintedModelItemBlock, TintedIngotItemBlock>("Game::GreyTintedModelItemBlock"),
                Content<ReddishTintedModelItemBlock, TintedIngotItemBlock>("Game::ReddishTintedModelItemBlock"),
                Content<VariantTableItemBlock, FlatSpriteItemBlock>("Game::VariantTableItemBlock"),
                Content<TwoSlotModelA63Block, TwoSlotModelABlockBase>("Game::TwoSlotModelA63Block"),
                Content<TwoSlotModelB79Block, TwoSlotModelBBlockBase>("Game::TwoSlotModelB79Block"),
                Content<TwoSlotModelB182Block, TwoSlotModelBBlockBase>("Game::TwoSlotModelB182Block"),
                Content<TwoSlotModelC79Block, TwoSlotModelCBlockBase>("Game::TwoSlotModelC79Block"),
                Content<TwoSlotModelC63Block, TwoSlotModelCBlockBase>("Game::TwoSlotModelC63Block"),
                Content<TwoSlotModelD79Block, TwoSlotModelDBlockBase>("Game::TwoSlotModelD79Block"),
                Content<TwoSlotModelD63Block, TwoSlotModelDBlockBase>("Game::TwoSlotModelD63Block"),
                Content<TwoSlotModelD182Block, TwoSlotModelDBlockBase>("Game::TwoSlotModelD182Block"),
                Content<TwoSlotModelG79Block, TwoSlotModelGBlockBase>("Game::TwoSlotModelG79Block"),
                Content<TwoSlotModelG63Block, TwoSlotModelGBlockBase>("Game::TwoSlotModelG63Block"),
                Content<TwoSlotModelG182Block, TwoSlotModelGBlockBase>("Game::TwoSlotModelG182Block"),
                Content<TwoSlotModelH63Block, TwoSlotModelHBlockBase>("Game::TwoSlotModelH63Block"),
                Content<TwoSlotModelH182Block, TwoSlotModelHBlockBase>("Game::TwoSlotModelH182Block"),
                // The eggs of the creatures, and the game pieces.
                Content<TemplateDefinedItemBlock, BlockType>("Game::TemplateDefinedItemBlock", "EggBlock"),
                Content<CompositeModelItemBlock, BlockType>("Game::CompositeModelItemBlock"),
                // The circuit blocks.
                Content<NotGateBlock, GateBlock>("Game::NotGateBlock"),
                Content<AndGateBlock, GateBlock>("Game::AndGateBlock"),
                Content<OrGateBlock, GateBlock>("Game::OrGateBlock"),
                Content<XorGateBlock, GateBlock>("Game::XorGateBlock"),
                Content<NandGateBlock, GateBlock>("Game::NandGateBlock"),
                Content<NorGateBlock, GateBlock>("Game::NorGateBlock"),
                Content<ChainDelayBlock, GateBlock>("Game::ChainDelayBlock"),
                Content<AdjustableDelayBlock, GateBlock>("Game::AdjustableDelayBlock"),
                Content<LatchBlock, GateBlock>("Game::LatchBlock"),
                Content<MemoryBankBlock, GateBlock>("Game::MemoryBankBlock"),
                Content<TruthTableBlock, GateBlock>("Game::TruthTableBlock"),
                Content<RealTimeClockBlock, GateBlock>("Game::RealTimeClockBlock"),
                Content<RandomGeneratorBlock, GateBlock>("Game::RandomGeneratorBlock"),
                Content<DigitalToAnalogBlock, GateBlock>("Game::DigitalToAnalogBlock"),
                Content<AnalogToDigitalBlock, GateBlock>("Game::AnalogToDigitalBlock"),
                Content<ToneGeneratorBlock, GateBlock>("Game::ToneGeneratorBlock"),
                Content<CounterBlock, GateBlock>("Game::CounterBlock"),
                Content<BatteryBlock, BlockType>("Game::BatteryBlock"),
                Content<SwitchBlock, MountedModelCircuitBlock>("Game::SwitchBlock"),
                Content<ButtonBlock, MountedModelCircuitBlock>("Game::ButtonBlock"),
                Content<CellValueTriggerBlock, MountedModelCircuitBlock>("Game::CellValueTriggerBlock"),
                Content<PressurePlateBlock, MountedModelCircuitBlock>("Game::PressurePlateBlock"),
                Content<LedBlock, MountedModelCircuitBlock>("Game::LedBlock"),
                Content<LevelLedBlock, MountedModelCircuitBlock>("Game::LevelLedBlock"),
                Content<LevelLampBlock, CoveringMountedModelCircuitBlock>("Game::LevelLampBlock"),
                Content<BinaryDisplayBlock, ColouredDisplayBlock>("Game::BinaryDisplayBlock"),
                Content<SevenSegmentDisplayBlock, ColouredDisplayBlock>("Game::SevenSegmentDisplayBlock"),
                Content<LightSensorBlock, MountedSensorBlock>("Game::LightSensorBlock"),
                Content<MotionDetectorBlock, MountedSensorBlock>("Game::MotionDetectorBlock"),
                Content<LampBlock, MountedCircuitBlock>("Game::LampBlock"),
                Content<TargetBlock, MountedCircuitBlock>("Game::TargetBlock"),
                Content<AxisConductorCube168Block, AxisConductorCubeBlock>("Game::AxisConductorCube168Block"),
                Content<AxisConductorCube184Block, AxisConductorCubeBlock>("Game::AxisConductorCube184Block"),
                Content<AxisConductorCube216Block, AxisConductorCubeBlock>("Game::AxisConductorCube216Block"),
                Content<AxisConductorCube152Block, AxisConductorCubeBlock>("Game::AxisConductorCube152Block"),
                Content<AxisConductorCube136Block, AxisConductorCubeBlock>("Game::AxisConductorCube136Block"),
                Content<MountedTwoStateBlock, MountedCircuitBlock>("Game::MountedTwoStateBlock"),
                Content<SwitchedLightModelBlock, BlockType>("Game::SwitchedLightModelBlock"),
                Content<ColumnGaugeBlock, WallGaugeBlockBase>("Game::ColumnGaugeBlock"),
                Content<DialGaugeBlock, WallGaugeBlockBase>("Game::DialGaugeBlock"),
                Content<CircuitPanelBlock, BlockType>("Game::CircuitPanelBlock"),
                Content<TerrainPanelBlock, BlockType>("Game::TerrainPanelBlock"),
                Content<DesignBlock, BlockType>("Game::DesignBlock"),
                Content<StandingCircuitModelABlock, StandingCircuitModelBlockBase>("Game::StandingCircuitModelABlock"),
                Content<StandingCircuitModelBBlock, StandingCircuitModelBlockBase>("Game::StandingCircuitModelBBlock"),
                Content<StandingCircuitModelCBlock, StandingCircuitModelBlockBase>("Game::StandingCircuitModelCBlock"),
                Content<StandingCircuitModelAShiftedBlock, StandingCircuitModelBlockBase>("Game::StandingCircuitModelAShiftedBlock"),
                Content<StandingCircuitModelBShiftedBlock, StandingCircuitModelBlockBase>("Game::StandingCircuitModelBShiftedBlock"),
                Content<StandingCircuitModelCShiftedBlock, StandingCircuitModelBlockBase>("Game::StandingCircuitModelCShiftedBlock"),
                Content<StandingSurfaceABlock, StandingSurfaceBlockBase>("Game::StandingSurfaceABlock"),
                Content<WallSurfaceABlock, WallSurfaceBlockBase>("Game::WallSurfaceABlock"),
                Content<StandingSurfaceBBlock, StandingSurfaceBlockBase>("Game::StandingSurfaceBBlock"),
                Content<WallSurfaceBBlock, WallSurfaceBlockBase>("Game::WallSurfaceBBlock"),
                // A camp banner, a campfire and a wild hive.
                Content<TrackedTwoFacingBlock, BlockType>("Game::TrackedTwoFacingBlock"),
                Content<ScaledVariantModelBlock, BlockType>("Game::ScaledVariantModelBlock"),
                Content<TiltedTwoPartModelBlock, BlockType>("Game::TiltedTwoPartModelBlock"),
                Content<HingedHatchABlock, HingedHatchBlockBase>("Game::HingedHatchABlock"),
                Content<HingedHatchBBlock, HingedHatchBlockBase>("Game::HingedHatchBBlock"),
                // Doors and gates.
                Content<HingedDoorABlock, HingedDoorBlockBase>("Game::HingedDoorABlock"),
                Content<HingedDoorBBlock, HingedDoorBlockBase>("Game::HingedDoorBBlock"),
                Content<HingedDoorCBlock, HingedDoorBlockBase>("Game::HingedDoorCBlock"),
                Content<HingedPanelABlock, HingedPanelBlockBase>("Game::HingedPanelABlock"),
                Content<HingedPanelBBlock, HingedPanelBlockBase>("Game::HingedPanelBBlock"),
                // Facing cubes, wall-mounted models, fences and walls, and the raised leaf mat.
                Content<CarvedJadeBlock, FourFacingCubeBlockBase>("Game::CarvedJadeBlock"),
                Content<SixFacingCubeBlock, CubeBlock>("Game::SixFacingCubeBlock"),
                Content<FourFacingCubeBlock, FourFacingCubeBlockBase>("Game::FourFacingCubeBlock", "ChestBlock"),
                Content<CraftingTableBlock, StorageCubeBlock>("Game::CraftingTableBlock"),
                Content<FourFacingModelBlock, FourFacingModelBlockBase>("Game::FourFacingModelBlock", "FurnaceBlock"),
                Content<LitFurnaceBlock, FourFacingModelBlockBase>("Game::LitFurnaceBlock"),
                Content<PistonHeadBlock, CubeBlock>("Game::PistonHeadBlock"),
                Content<WallMountedModelABlock, WallMountedModelBlockBase>("Game::WallMountedModelABlock"),
                Content<WallMountedModelBBlock, WallMountedModelBlockBase>("Game::WallMountedModelBBlock"),
                Content<ConnectingPostABlock, ConnectingPostBlockBase>("Game::ConnectingPostABlock"),
                Content<ConnectingPostBBlock, ConnectingPostBlockBase>("Game::ConnectingPostBBlock"),
                Content<ConnectingPostCBlock, StoneWallPostBlockBase>("Game::ConnectingPostCBlock"),
                Content<ConnectingPostDBlock, StoneWallPostBlockBase>("Game::ConnectingPostDBlock"),
                Content<ConnectingPostEBlock, StoneWallPostBlockBase>("Game::ConnectingPostEBlock"),
                Content<RaisedTintedLayerBlock, BlockType>("Game::RaisedTintedLayerBlock"),
                // The banner compass and the items drawn as flat pictures.
                Content<TargetPointerItemBlock, BlockType>("Game::TargetPointerItemBlock"),
                Content<DerivedItemBlock, FlatSpriteItemBlock>("Game::DerivedItemBlock"),
                Content<SpawnCharmItemBlock, FlatSpriteItemBlock>("Game::SpawnCharmItemBlock"),
                Content<TintedItemBlock, FlatSpriteItemBlock>("Game::TintedItemBlock"),
                Content<FlatTextureItemBlock, OwnPictureItemBlock>("Game::FlatTextureItemBlock"),
                Content<FertiliserItemBlock, OwnPictureItemBlock>("Game::FertiliserItemBlock"),
                Content<WhistleItemBlock, OwnPictureItemBlock>("Game::WhistleItemBlock"),
                // Snowballs, grain, powder, a spoilt egg, the newcomer's biscuit, the changing charm,
                // the pigments, glass, the trigger's charge and the thrown smoke charge.
                Content<SnowballBlock, OwnPictureItemBlock>("Game::SnowballBlock"),
                Content<GrainBlock, OwnPictureItemBlock>("Game::GrainBlock"),
                Content<PowderBlock, OwnPictureItemBlock>("Game::PowderBlock"),
                Content<RottenEggBlock, OwnPictureItemBlock>("Game::RottenEggBlock"),
                Content<ShipsBiscuitBlock, OwnPictureItemBlock>("Game::ShipsBiscuitBlock"),
                Content<ConversionCharmBlock, OwnPictureItemBlock>("Game::ConversionCharmBlock"),
                Content<RedPigmentBlock, OwnPictureItemBlock>("Game::RedPigmentBlock"),
                Content<BluePigmentBlock, OwnPictureItemBlock>("Game::BluePigmentBlock"),
                Content<WhitePigmentBlock, OwnPictureItemBlock>("Game::WhitePigmentBlock"),
                Content<GlassBlock, CutoutCubeBlock>("Game::GlassBlock"),
                Content<TriggerChargeBlock, CubeBlock>("Game::TriggerChargeBlock"),
                Content<SmokeChargeBlock, OwnPictureItemBlock>("Game::SmokeChargeBlock"),
                // The finds of the loot of old boards, and the honeycomb.
                Content<HoneycombBlock, OwnPictureItemBlock>("Game::HoneycombBlock"),
                Content<CopperCoinBlock, OwnPictureItemBlock>("Game::CopperCoinBlock"),
                Content<SilverCoinBlock, OwnPictureItemBlock>("Game::SilverCoinBlock"),
                Content<GoldCoinBlock, OwnPictureItemBlock>("Game::GoldCoinBlock"),
                Content<ClayBeadBlock, OwnPictureItemBlock>("Game::ClayBeadBlock"),
                Content<AmberBeadBlock, OwnPictureItemBlock>("Game::AmberBeadBlock"),
                Content<JadeBeadBlock, OwnPictureItemBlock>("Game::JadeBeadBlock"),
                Content<DriedHerbsBlock, OwnPictureItemBlock>("Game::DriedHerbsBlock"),
                Content<SaltBlock, OwnPictureItemBlock>("Game::SaltBlock"),
                Content<BeeswaxBlock, OwnPictureItemBlock>("Game::BeeswaxBlock"),
                Content<GlassMarbleBlock, OwnPictureItemBlock>("Game::GlassMarbleBlock"),
                Content<StoneArrowheadBlock, OwnPictureItemBlock>("Game::StoneArrowheadBlock"),
                Content<BronzePinBlock, OwnPictureItemBlock>("Game::BronzePinBlock"),
                Content<ShellNecklaceBlock, OwnPictureItemBlock>("Game::ShellNecklaceBlock"),
                Content<PewterCupBlock, OwnPictureItemBlock>("Game::PewterCupBlock"),
                Content<BoneCombBlock, OwnPictureItemBlock>("Game::BoneCombBlock"),
                Content<BronzeBellBlock, OwnPictureItemBlock>("Game::BronzeBellBlock"),
                Content<StrawBlock, OwnPictureItemBlock>("Game::StrawBlock"),
                Content<TinSpoonBlock, OwnPictureItemBlock>("Game::TinSpoonBlock"),
                // What an upgraded old world keeps of the contents it merged, and the light cell.
                Content<CubeContentBlock<Contents::Rubble>, CubeBlock>("Game::RubbleBlock"),
                Content<CubeContentBlock<Contents::OldBoards>, CubeBlock>("Game::OldBoardsBlock"),
                Content<LightCellBlock, CubeBlock>("Game::LightCellBlock"),
                // The ladders, the digging tools, and what the bowls, sacks, baskets and flasks leave
                // when they are worn out.
                Content<WoodenLadderBlock, WallLadderBlock>("Game::WoodenLadderBlock"),
                Content<IronLadderBlock, WallLadderBlock>("Game::IronLadderBlock"),
                Content<RopeLadderBlock, WallLadderBlock>("Game::RopeLadderBlock"),
                Content<StonePickBlock, ToolItemBlock>("Game::StonePickBlock"),
                Content<IronPickBlock, ToolItemBlock>("Game::IronPickBlock"),
                Content<StoneShovelBlock, ToolItemBlock>("Game::StoneShovelBlock"),
                Content<IronShovelBlock, ToolItemBlock>("Game::IronShovelBlock"),
                Content<StoneAxeBlock, ToolItemBlock>("Game::StoneAxeBlock"),
                Content<IronAxeBlock, ToolItemBlock>("Game::IronAxeBlock"),
                Content<CrackedBowlBlock, ConfiguredModelItemBlockBase>("Game::CrackedBowlBlock"),
                Content<TornSackBlock, ConfiguredModelItemBlockBase>("Game::TornSackBlock"),
                Content<BrokenBasketBlock, ConfiguredModelItemBlockBase>("Game::BrokenBasketBlock"),
                Content<DriedFlaskBlock, ConfiguredModelItemBlockBase>("Game::DriedFlaskBlock"),
                Content<EmptyFlaskBlock, ConfiguredModelItemBlockBase>("Game::EmptyFlaskBlock"),
                // The shade of the surroundings in the scratch cells around a moving set.
                Content<ShadowPlaceholderBlock, InvisibleBlock>("Game::ShadowPlaceholderBlock"),
            };
        }
    } // namespace

    // The span borrows from a vector that is not changed after it is filled and lives until static
    // destruction, so callers may keep it while the program runs. Code that runs during or after
    // the destruction of statics should not read it.
    std::span<const BlockClass> BlockClasses::All()
    {
        // The language runs this once, and other threads that arrive meanwhile wait for it to
        // finish. RegisterAll must therefore not call All, even indirectly, since entering the
        // initialisation again from the same thread is undefined. If a registration throws, the
        // static stays unset and the next call starts RegisterAll from the beginning, with some
        // types registered already. The types exist only once this has run, so a lookup by name
        // has to come after the first call.
        static const std::vector<BlockClass> classes = RegisterAll();
        return classes;
    }
} // namespace Game
