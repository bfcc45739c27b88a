#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/generation/ContentGenerator.h"

namespace Game
{
    class TerrainBrush;

    // The ready-made shapes that the underground steps of a noise terrain stamp into chunks: star
    // shaped blobs of one content (deposit clusters and ground pockets), bowls with a fluid floor
    // (pools) and seven size classes of tunnel pieces. Each noise terrain has its own library, made
    // once from a fixed seed on first use and only read afterwards, from any thread; B and C share one.
    struct TerrainBrushSet
    {
        using BrushList = std::vector<std::shared_ptr<const TerrainBrush>>;

        // The radius of four consecutive pool brushes each.
        static constexpr std::array<int, 3> PoolRadii3 = {4, 6, 8};
        static constexpr std::array<int, 4> PoolRadii4 = {3, 5, 7, 9};

        BrushList ClusterBrushes16;
        BrushList ClusterBrushes39;
        BrushList ClusterBrushes41;
        BrushList ClusterBrushes100;
        BrushList ClusterBrushes101;
        BrushList ClusterBrushes112;
        BrushList ClusterBrushes148;
        BrushList PocketBrushes2;
        BrushList PocketBrushes6;
        BrushList PocketBrushes66;
        BrushList PocketBrushes7;
        BrushList PocketBrushes67;
        BrushList PocketBrushes3;
        BrushList PocketBrushes72;
        // Hollows from y 0 up over a floor of water (18) or of the second fluid (92) below y 0.
        BrushList PoolBrushes18;
        BrushList PoolBrushes92;
        // Size classes 0 to 6, three pieces each, all empty cells.
        std::vector<BrushList> TunnelBrushes;

        // The library of a noise terrain (not of the flat one), built on the first call.
        static const TerrainBrushSet& Of(ContentGeneratorKind kind);
    };
} // namespace Game
