#include "game/blocks/BlockClasses.h"

#include <concepts>
#include <string_view>
#include <vector>

#include "engine/serialization/TypeRegistration.h"
#include "game/blocks/CornerTintedCubeBlock.h"
#include "game/blocks/CubeBlock.h"
#include "game/blocks/EighthLayerBlock.h"
#include "game/blocks/FluidLikeBlock.h"

namespace Game
{
    namespace
    {
        // A class the table draws its blocks from names its content index as `Index`.
        template <typename T>
        concept ContentClass = requires {
            { T::Index } -> std::convertible_to<const int&>;
        };

        // Every class gets the fields of its bases; a class with fields of its own lists them here
        // with Property, as BlockType does for the base fields.
        template <typename T, typename TBase>
        Engine::Type Family(std::string_view name)
        {
            return Engine::TypeRegistration<T>(name).template Base<TBase>().Commit();
        }

        template <ContentClass T, typename TBase>
        BlockClass Content(std::string_view name)
        {
            return BlockClass{Family<T, TBase>(name), T::Index};
        }

        std::vector<BlockClass> RegisterAll()
        {
            BlockType::ReflectedType();
            Family<CubeBlock, BlockType>("Game::CubeBlock");
            Family<CutoutCubeBlock, CubeBlock>("Game::CutoutCubeBlock");
            Family<BottomSlotCutoutCubeBlock, CutoutCubeBlock>("Game::BottomSlotCutoutCubeBlock");
            Family<AlternateDropCubeBlock, CubeBlock>("Game::AlternateDropCubeBlock");
            Family<InvisibleBlock, BlockType>("Game::InvisibleBlock");
            Family<FlatSpriteItemBlock, InvisibleBlock>("Game::FlatSpriteItemBlock");
            Family<OffsetMarkerBlock, BlockType>("Game::OffsetMarkerBlock");
            Family<FluidBlock, CubeBlock>("Game::FluidBlock");
            Family<FluidLikeBlock, FluidBlock>("Game::FluidLikeBlock");
            Family<TintedFluidBlock, FluidLikeBlock>("Game::TintedFluidBlock");
            Family<OpaqueFluidBlock, FluidLikeBlock>("Game::OpaqueFluidBlock");
            return {
                Content<AirBlock, InvisibleBlock>("Game::AirBlock"),
                Content<BedrockBlock, CubeBlock>("Game::BedrockBlock"),
                Content<DirtBlock, CubeBlock>("Game::DirtBlock"),
                Content<GraniteBlock, CubeBlock>("Game::GraniteBlock"),
                Content<SandstoneBlock, CubeBlock>("Game::SandstoneBlock"),
                Content<GravelBlock, CubeBlock>("Game::GravelBlock"),
                Content<SandBlock, CubeBlock>("Game::SandBlock"),
                Content<CornerTintedCubeBlock, CubeBlock>("Game::CornerTintedCubeBlock"),
                Content<Fluid18Block, TintedFluidBlock>("Game::Fluid18Block"),
                Content<EighthLayerBlock, CubeBlock>("Game::EighthLayerBlock"),
                Content<IceBlock, CubeBlock>("Game::IceBlock"),
                Content<ClayBlock, CubeBlock>("Game::ClayBlock"),
                Content<BasaltBlock, CubeBlock>("Game::BasaltBlock"),
                Content<MudBlock, CubeBlock>("Game::MudBlock"),
                Content<Fluid92Block, OpaqueFluidBlock>("Game::Fluid92Block"),
            };
        }
    }

    std::span<const BlockClass> BlockClasses::All()
    {
        static const std::vector<BlockClass> classes = RegisterAll();
        return classes;
    }
}
