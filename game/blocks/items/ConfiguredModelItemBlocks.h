#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"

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

    // Content 440: a hand lantern, brass round a lit glass.
    class ConfiguredItemA1Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::HandLantern;
        ConfiguredItemA1Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::A, Engine::Matrix::Identity, Engine::Color::White, Contents::RottenEgg)
        {
        }
    };

    // Content 441: a milk flask (the flask moved onto the clay and iron tiles, tinted cream).
    class ConfiguredItemB1Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::MilkFlask;
        ConfiguredItemB1Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::B, ConfiguredItemModels::Move(0.5625f, -0.875f),
                                           Engine::Color(241, 231, 214), Contents::EmptyFlask)
        {
        }
    };

    // Content 442: a flask of herb tonic (moved onto the curds and coal ore tiles, tinted mint green).
    class ConfiguredItemB2Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::TonicFlask;
        ConfiguredItemB2Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::B, ConfiguredItemModels::Move(-0.375f, -0.25f),
                                           Engine::Color(192, 255, 212), SharedWornOutValue)
        {
        }
    };

    // Content 443: a leather flask, the flask as its model is textured.
    class ConfiguredItemB3Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::LeatherFlask;
        ConfiguredItemB3Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::B, Engine::Matrix::Identity, Engine::Color::White, Contents::DriedFlask)
        {
        }
    };

    // Content 444: a whey flask, on the same tiles as the tonic, untinted.
    class ConfiguredItemB4Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::WheyFlask;
        ConfiguredItemB4Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::B, ConfiguredItemModels::Move(-0.375f, -0.25f),
                                           Engine::Color::White, SharedWornOutValue)
        {
        }
    };

    // Content 445: a slate bowl tinted rose.
    class ConfiguredItemC1Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::RoseBowl;
        ConfiguredItemC1Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::C, Engine::Matrix::Identity,
                                           Engine::Color(224, 170, 164), Contents::CrackedBowl)
        {
        }
    };

    // Content 446: a slate bowl tinted dark brown.
    class ConfiguredItemC2Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::UmberBowl;
        ConfiguredItemC2Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::C, Engine::Matrix::Identity,
                                           Engine::Color(150, 69, 15), Contents::CrackedBowl)
        {
        }
    };

    // Content 447: a pale bowl on the curds' tile, 15 columns left and 7 rows down of the slate's.
    class ConfiguredItemC3Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::PaleBowl;
        ConfiguredItemC3Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::C, ConfiguredItemModels::Move(-0.9375f, 0.4375f),
                                           Engine::Color::White, SharedWornOutValue)
        {
        }
    };

    // Content 448: a burlap sack, the sack as its model is textured.
    class ConfiguredItemD1Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::BurlapSack;
        ConfiguredItemD1Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::D, Engine::Matrix::Identity, Engine::Color::White, Contents::TornSack)
        {
        }
    };

    // Content 449: a grain sack, tinted ochre.
    class ConfiguredItemD2Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::GrainSack;
        ConfiguredItemD2Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::D, Engine::Matrix::Identity,
                                           Engine::Color(155, 122, 51), Contents::TornSack)
        {
        }
    };

    // Content 450: a grey felt sack, on the tiles one column left of the burlap's.
    class ConfiguredItemD3Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::FeltSack;
        ConfiguredItemD3Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::D, ConfiguredItemModels::Move(-0.0625f, 0.0f),
                                           Engine::Color::White, SharedWornOutValue)
        {
        }
    };

    // Content 451: a pale basket, the basket as its model is textured.
    class ConfiguredItemE1Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::PaleBasket;
        ConfiguredItemE1Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::E, Engine::Matrix::Identity, Engine::Color::White, Contents::BrokenBasket)
        {
        }
    };

    // Content 452: a basket dyed rust.
    class ConfiguredItemE2Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::DyedBasket;
        ConfiguredItemE2Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::E, Engine::Matrix::Identity,
                                           Engine::Color(160, 80, 40), Contents::BrokenBasket)
        {
        }
    };

    // Content 453: a brown wicker basket with an iron handle, on the tiles 2 columns left and 2
    // rows down of the pale one's.
    class ConfiguredItemE3Block final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::WickerBasket;
        ConfiguredItemE3Block()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::E, ConfiguredItemModels::Move(-0.125f, 0.125f),
                                           Engine::Color::White, SharedWornOutValue)
        {
        }
    };

    // What the members above leave when they are worn out: the same models, dull and used up in
    // their turn (worn-out value 0).

    // A bowl whose glaze has crazed and chipped.
    class CrackedBowlBlock final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::CrackedBowl;
        CrackedBowlBlock()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::C, Engine::Matrix::Identity,
                                           Engine::Color(150, 146, 140), 0)
        {
        }
    };

    // A sack split along its seam.
    class TornSackBlock final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::TornSack;
        TornSackBlock()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::D, Engine::Matrix::Identity,
                                           Engine::Color(140, 124, 100), 0)
        {
        }
    };

    // A basket whose wicker has come undone.
    class BrokenBasketBlock final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::BrokenBasket;
        BrokenBasketBlock()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::E, Engine::Matrix::Identity,
                                           Engine::Color(130, 116, 96), 0)
        {
        }
    };

    // A leather flask cracked dry.
    class DriedFlaskBlock final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::DriedFlask;
        DriedFlaskBlock()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::B, Engine::Matrix::Identity,
                                           Engine::Color(150, 130, 110), 0)
        {
        }
    };

    // An empty clay flask, stained inside.
    class EmptyFlaskBlock final : public ConfiguredModelItemBlockBase
    {
    public:
        static constexpr int Index = Contents::EmptyFlask;
        EmptyFlaskBlock()
            : ConfiguredModelItemBlockBase(ConfiguredItemModels::B, ConfiguredItemModels::Move(0.5625f, -0.875f),
                                           Engine::Color(176, 170, 160), 0)
        {
        }
    };
} // namespace Game
