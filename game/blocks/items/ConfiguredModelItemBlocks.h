#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"

namespace Game
{
    // Items whose whole look is given to the constructor: a model (its first mesh, under its bone as
    // authored), a move of its texture coordinates onto another atlas tile, a tint baked into the
    // vertices, and the value the item turns into when it is worn out. No terrain geometry; the
    // data bits change nothing; drawn at twice the size asked for.
    class ConfiguredModelItemBlockBase : public BlockType
    {
    public:
        // Fertilised tilled soil (content 168, light 0, fertiliser level 1, not moist: data 2), which
        // several of the items leave when they are used up.
        static const int SharedWornOutValue;

        ConfiguredModelItemBlockBase(std::string modelName, const Engine::Matrix& textureTransform, Engine::Color tint,
                                     int wornOutValue);

        BlockMesh ItemMesh;
        std::string ModelName;
        Engine::Matrix TextureTransform;
        Engine::Color Tint;
        int WornOutValue;

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        // The configured value, whatever the item's own value.
        int GetDamageDestructionValue(int value) const override;
    };

    // The five models the members share.
    struct ConfiguredItemModels
    {
        static constexpr const char* A = "Models/HandLantern";
        static constexpr const char* B = "Models/Flask";
        static constexpr const char* C = "Models/Bowl";
        static constexpr const char* D = "Models/GrainSack";
        static constexpr const char* E = "Models/WickerBasket";
        // A move of the texture coordinates by (u, v).
        static Engine::Matrix Move(float u, float v) { return Engine::Matrix::CreateTranslation(u, v, 0.0f); }
    };

    // The members: constructor only. Their names, descriptions and the rest come from the property table.

    // Content 440: a hand lantern.
    class ConfiguredItemA1Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = 440;
        ConfiguredItemA1Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::A, Engine::Matrix::Identity, Engine::Color::White, 246)
        {
        }
    };

    // Content 441: a flask of milk (the flask on the iron handle's tile, tinted cream).
    class ConfiguredItemB1Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = 441;
        ConfiguredItemB1Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::B, ConfiguredItemModels::Move(0.5625f, -0.875f),
                                           Engine::Color(241, 231, 214), 247)
        {
        }
    };

    // Content 442: a flask of herb tonic (the coal ore's tile, tinted mint green).
    class ConfiguredItemB2Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = 442;
        ConfiguredItemB2Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::B, ConfiguredItemModels::Move(-0.375f, -0.25f),
                                           Engine::Color(192, 255, 212), SharedWornOutValue)
        {
        }
    };

    // Content 443: a flask as its model is textured.
    class ConfiguredItemB3Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = 443;
        ConfiguredItemB3Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::B, Engine::Matrix::Identity, Engine::Color::White, 242)
        {
        }
    };

    // Content 444: a flask on the same tile as the tonic, untinted.
    class ConfiguredItemB4Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = 444;
        ConfiguredItemB4Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::B, ConfiguredItemModels::Move(-0.375f, -0.25f),
                                           Engine::Color::White, SharedWornOutValue)
        {
        }
    };

    // Content 445: a bowl tinted rose.
    class ConfiguredItemC1Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = 445;
        ConfiguredItemC1Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::C, Engine::Matrix::Identity, Engine::Color(224, 170, 164),
                                           239)
        {
        }
    };

    // Content 446: a bowl tinted dark brown.
    class ConfiguredItemC2Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = 446;
        ConfiguredItemC2Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::C, Engine::Matrix::Identity, Engine::Color(150, 69, 15),
                                           239)
        {
        }
    };

    // Content 447: a bowl on another tile, 15 columns left and 7 rows down of the bowl's own.
    class ConfiguredItemC3Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = 447;
        ConfiguredItemC3Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::C, ConfiguredItemModels::Move(-0.9375f, 0.4375f),
                                           Engine::Color::White, SharedWornOutValue)
        {
        }
    };

    // Content 448: a sack as its model is textured.
    class ConfiguredItemD1Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = 448;
        ConfiguredItemD1Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::D, Engine::Matrix::Identity, Engine::Color::White, 240)
        {
        }
    };

    // Content 449: a sack tinted ochre.
    class ConfiguredItemD2Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = 449;
        ConfiguredItemD2Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::D, Engine::Matrix::Identity, Engine::Color(155, 122, 51),
                                           240)
        {
        }
    };

    // Content 450: a sack on the tile left of the sack's own.
    class ConfiguredItemD3Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = 450;
        ConfiguredItemD3Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::D, ConfiguredItemModels::Move(-0.0625f, 0.0f),
                                           Engine::Color::White, SharedWornOutValue)
        {
        }
    };

    // Content 451: a basket as its model is textured.
    class ConfiguredItemE1Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = 451;
        ConfiguredItemE1Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::E, Engine::Matrix::Identity, Engine::Color::White, 241)
        {
        }
    };

    // Content 452: a basket tinted rust.
    class ConfiguredItemE2Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = 452;
        ConfiguredItemE2Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::E, Engine::Matrix::Identity, Engine::Color(160, 80, 40),
                                           241)
        {
        }
    };

    // Content 453: a basket on the tile 2 columns left and 2 rows down of the basket's own.
    class ConfiguredItemE3Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = 453;
        ConfiguredItemE3Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::E, ConfiguredItemModels::Move(-0.125f, 0.125f),
                                           Engine::Color::White, SharedWornOutValue)
        {
        }
    };
} // namespace Game
