#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/blocks/cubes/ShadowPlaceholderBlock.h"
#include "game/blocks/BlockClasses.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/HingedHatchBlocks.h"
#include "game/blocks/models/HingedDoorBlockBase.h"
#include "game/blocks/models/HingedPanelBlockBase.h"
#include "game/blocks/models/ConnectingPostBlocks.h"
#include "game/blocks/models/RaisedTintedLayerBlock.h"
#include "game/blocks/circuits/PanelBlocks.h"
#include "game/blocks/models/DesignBlock.h"
#include "game/blocks/models/PlainModelBlocks.h"
#include "game/blocks/cubes/PistonHeadBlock.h"
#include "game/blocks/cubes/PaintableCubeBlock.h"
#include "game/blocks/cubes/TintedCubeBlock.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/blocks/cubes/PlainContentBlock.h"
#include "game/worlds/WorldPalette.h"
#include "game/blocks/items/ConfiguredModelItemBlocks.h"
#include "game/blocks/items/FlatPictureItemBlocks.h"
#include "game/blocks/items/ItemModelBlock.h"
#include "game/blocks/items/LevelMorphItemBlocks.h"
#include "game/blocks/items/PlantingItemBlock.h"
#include "game/blocks/items/TargetPointerItemBlock.h"
#include "game/blocks/items/TwoPoseItemBlock.h"
#include "game/blocks/items/CompositeModelItemBlock.h"
#include "game/blocks/items/TemplateDefinedItemBlock.h"
#include "game/blocks/items/TwoSlotItemBlocks.h"
#include "game/blocks/items/TwoToneItemBlocks.h"
#include "game/blocks/items/VariantTableItemBlock.h"
#include "game/blocks/items/VariantTableModelItemBlock.h"
#include "game/blocks/models/ModelMeshBlock.h"
#include "game/blocks/shapes/CrossSpriteBlock.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/blocks/shapes/InFluidBlock.h"
#include "game/blocks/shapes/SideQuadBlock.h"
#include "game/blocks/shapes/SixteenthLayerBlock.h"
#include "game/blocks/shapes/WallLadderBlock.h"
#include "game/blocks/shapes/WallPlaneBlock.h"
#include "game/shell/FrameTaskQueue.h"
#include "game/shell/LightingTables.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"
#include "game/terrain/CellValue.h"
#include "tests/engine/graphics/gl/GraphicsGlFixture.h"
#include "tests/game/blocks/BlockTestSupport.h"
#include "tests/game/support/ShippedTemplates.h"

namespace BlockDrawingGlTests
{
    namespace
    {
        using Engine::Color;
        using Engine::Vector2;
        using Engine::Vector3;
        using Engine::Vector4;
        using Game::BlockRegistry;

        // The shipped blocks and atlas, lighting tables built.
        class BlockDrawingGlTest : public GraphicsTests::GraphicsGlTest
        {
        protected:
            void SetUp() override
            {
                GraphicsGlTest::SetUp();
                Game::LightingTables::Initialize();
                BlockTests::LoadShippedBlocks();
                atlas = BlockRegistry::AtlasTexture(BlockRegistry::DefaultDrawContext);
            }

            Engine::TexturedBatch3D& Batch()
            {
                EXPECT_EQ(renderer.TexturedBatches().size(), 1u);
                return *renderer.TexturedBatches().front();
            }

            // The texture coordinate rectangle (min u, min v, max u, max v) of quad q of the batch.
            Vector4 QuadRect(int q)
            {
                Engine::TexturedBatch3D& batch = Batch();
                Vector4 r(1e9f, 1e9f, -1e9f, -1e9f);
                for (int i = 4 * q; i < 4 * q + 4; ++i)
                {
                    Vector2 t = batch.TriangleVertices[i].TextureCoordinate;
                    r = Vector4(std::min(r.X, t.X), std::min(r.Y, t.Y), std::max(r.Z, t.X), std::max(r.W, t.Y));
                }
                return r;
            }

            std::shared_ptr<Engine::Texture> atlas;
            Engine::BatchRenderer3D renderer;
        };

        // Every atlas slot the built blocks draw with, by block (fluids use the nine slots around theirs).
        std::map<std::string, std::set<int>> SlotsByBlock()
        {
            std::map<std::string, std::set<int>> slots;
            for (const Game::BlockClass& blockClass : Game::BlockClasses::All())
            {
                Game::BlockType& block = *BlockRegistry::Block(blockClass.Index);
                if (blockClass.Index == 0)
                    continue;
                std::string name(BlockRegistry::ClassName(block));
                for (int data : {0, 1, 16})
                    for (int face = -1; face < 6; ++face)
                        slots[name].insert(
                            block.GetAtlasSlotOfFace(face, Game::CellValue::Make(blockClass.Index, 0, data)));
                if (dynamic_cast<Game::FluidLikeBlock*>(&block))
                    for (int row = -1; row <= 1; ++row)
                        for (int column = -1; column <= 1; ++column)
                            slots[name].insert(block.AtlasSlot + column + 16 * row);
            }
            return slots;
        }

        struct TileLook
        {
            Vector4 Mean;
            int Opaque = 0;
            int Translucent = 0;
        };

        TileLook Look(const Engine::Image& image, int slot)
        {
            TileLook look;
            Vector4 sum(0.0f);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                {
                    Color c = image.GetPixel((slot % 16) * 16 + x, (slot / 16) * 16 + y);
                    sum = sum + Vector4(c.R(), c.G(), c.B(), c.A());
                    look.Opaque += c.A() == 255;
                    look.Translucent += c.A() > 0 && c.A() < 255;
                }
            look.Mean = sum / 256.0f;
            return look;
        }
    } // namespace

    TEST(BlockAtlasSlotTest, SlotRectanglesAreInsetByAThousandthOfASlot)
    {
        auto expect = [](int slot, Vector4 expected)
        {
            Vector4 r = BlockRegistry::AtlasSlotRect(slot);
            EXPECT_NEAR(r.X, expected.X, 1e-7f) << slot;
            EXPECT_NEAR(r.Y, expected.Y, 1e-7f) << slot;
            EXPECT_NEAR(r.Z, expected.Z, 1e-7f) << slot;
            EXPECT_NEAR(r.W, expected.W, 1e-7f) << slot;
            EXPECT_EQ(BlockRegistry::AtlasSlotRects()[static_cast<std::size_t>(slot)], r);
        };
        expect(0, Vector4(0.0000625f, 0.0000625f, 0.0624375f, 0.0624375f));
        expect(17, Vector4(0.0625625f, 0.0625625f, 0.1249375f, 0.1249375f));
        expect(255, Vector4(0.9375625f, 0.9375625f, 0.9999375f, 0.9999375f));
    }

    TEST_F(BlockDrawingGlTest, TheAtlasDrawsEverySlotItsBlocksUseAndTellsThemApart)
    {
        auto image = std::static_pointer_cast<const Engine::Image>(atlas->Tag);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->Width, 256);
        ASSERT_EQ(image->Height, 256);
        std::map<std::string, Vector4> means;
        for (const auto& [name, slots] : SlotsByBlock())
        {
            // Plants, leaves, fire, the thorn bush, seeds, flat items, the wall plane, the hatches (the gaps
            // between a trapdoor's boards), the fences and walls, the leaf canopy, the thin and fitted
            // item models, the arrows, the bows, the hand cannon, the flat sprite items, the banner
            // compass, the configured items and ingots and the fire bowl (which borrow materials' tiles),
            // the blasting charges and the see-through cubes of bars and twigs are cut out of their tiles
            // (or borrow a material's, or part of a tile): each pixel is drawn whole or not at all, and
            // they are no tiling materials for the comparison below.
            Game::BlockType* block = BlockRegistry::FindByName(name, true);
            // An item with a picture of its own is not drawn from the atlas; a tile it names only colours
            // its crumbs and belongs to the material it borrows.
            if (dynamic_cast<Game::OwnPictureItemBlock*>(block))
                continue;
            // A water plant's sprite is cut out; its other tiles are the water's, tested with the water.
            if (auto* plant = dynamic_cast<Game::FluidPlantBlock*>(block))
            {
                TileLook look = Look(*image, plant->SpriteSlot);
                EXPECT_GE(look.Opaque, 16) << name;
                EXPECT_EQ(look.Translucent, 0) << name;
                continue;
            }
            if (dynamic_cast<Game::CrossSpriteBlock*>(block) || dynamic_cast<Game::TintedCubeBlock*>(block) ||
                dynamic_cast<Game::SideQuadBlock*>(block) || dynamic_cast<Game::ModelMeshBlock*>(block) ||
                dynamic_cast<Game::PlantingItemBlock*>(block) || dynamic_cast<Game::FlatItemBlock*>(block) ||
                dynamic_cast<Game::WallPlaneBlock*>(block) || dynamic_cast<Game::WallLadderBlock*>(block) ||
                dynamic_cast<Game::HingedHatchBlockBase*>(block) ||
                dynamic_cast<Game::ConnectingPostBlockBase*>(block) ||
                dynamic_cast<Game::RaisedTintedLayerBlock*>(block) ||
                dynamic_cast<Game::TwoToneModelItemBlockBase*>(block) ||
                dynamic_cast<Game::TwoSlotModelBlockBase*>(block) ||
                dynamic_cast<Game::VariantTableModelItemBlock*>(block) ||
                dynamic_cast<Game::LevelMorphItemBlockBase*>(block) ||
                dynamic_cast<Game::TwoPoseItemBlock212*>(block) || dynamic_cast<Game::FlatSpriteItemBlock*>(block) ||
                dynamic_cast<Game::TargetPointerItemBlock*>(block) ||
                dynamic_cast<Game::ConfiguredModelItemBlockBase*>(block) ||
                dynamic_cast<Game::TintedIngotItemBlock*>(block) || dynamic_cast<Game::VariantTableItemBlock*>(block) ||
                dynamic_cast<Game::FallenLeavesBlock*>(block) || dynamic_cast<Game::FireBowlBlock*>(block) ||
                dynamic_cast<Game::IronCageBlock*>(block) ||
                dynamic_cast<Game::CutoutCubeContentBlock<Game::Contents::Brushwood>*>(block))
            {
                for (int slot : slots)
                {
                    TileLook look = Look(*image, slot);
                    EXPECT_GE(look.Opaque, 16) << name << " slot " << slot;
                    EXPECT_EQ(look.Translucent, 0) << name << " slot " << slot;
                }
                continue;
            }
            // The eggs' shell and the game pieces' lacquer are opaque greys for the tints of the kinds of
            // egg and of the pieces' colours, not materials.
            if (dynamic_cast<Game::TemplateDefinedItemBlock*>(block) ||
                dynamic_cast<Game::CompositeModelItemBlock*>(block))
            {
                for (int slot : slots)
                {
                    TileLook look = Look(*image, slot);
                    EXPECT_EQ(look.Opaque, 256) << name << " slot " << slot;
                    EXPECT_NEAR(look.Mean.X, look.Mean.Y, 3.0f) << name << " slot " << slot;
                    EXPECT_NEAR(look.Mean.Y, look.Mean.Z, 3.0f) << name << " slot " << slot;
                }
                continue;
            }
            // Doors and gates are cut out of their tiles (bars, windows): drawn pixels are opaque.
            if (dynamic_cast<Game::HingedDoorBlockBase*>(block) || dynamic_cast<Game::HingedPanelBlockBase*>(block))
            {
                for (int slot : slots)
                {
                    TileLook look = Look(*image, slot);
                    EXPECT_GE(look.Opaque, 64) << name << " slot " << slot;
                    EXPECT_EQ(look.Translucent, 0) << name << " slot " << slot;
                }
                continue;
            }
            // The circuit blocks (and the wall panel, the circuit panel's terrain form) are models and
            // conductors told apart by their shapes and labels (the circuit blocks' frame test looks at
            // them); their tiles are painted whole, but they are no materials for the comparison below.
            // Nor is the piston's arm, a part of its piston that stands only in front of its body.
            if (dynamic_cast<Game::CircuitBlockInterface*>(block) || dynamic_cast<Game::TerrainPanelBlock*>(block) ||
                dynamic_cast<Game::PistonHeadBlock*>(block))
            {
                for (int slot : slots)
                {
                    TileLook look = Look(*image, slot);
                    EXPECT_EQ(look.Opaque + look.Translucent, 256) << name << " slot " << slot;
                }
                continue;
            }
            Vector4 mean(0.0f);
            int own = 0;
            auto* paintable = dynamic_cast<Game::PaintableCubeBlock*>(block);
            for (int slot : slots)
            {
                TileLook look = Look(*image, slot);
                EXPECT_EQ(look.Opaque + look.Translucent, 256) << name << " slot " << slot;
                if (name == "Fluid18Block")
                {
                    EXPECT_EQ(look.Translucent, 256) << "water is see-through, slot " << slot;
                }
                if (paintable && slot == paintable->PaintedAtlasSlot)
                {
                    // The painted tile is grey for the paint to colour; it is not the material's look.
                    EXPECT_NEAR(look.Mean.X, look.Mean.Y, 0.5f) << name;
                    EXPECT_NEAR(look.Mean.Y, look.Mean.Z, 0.5f) << name;
                    continue;
                }
                mean = mean + look.Mean;
                ++own;
            }
            means[name] = mean / static_cast<float>(own);
        }
        // The grass top is grey for the climate tint to colour.
        Vector4 grassTop = Look(*image, 0).Mean;
        EXPECT_NEAR(grassTop.X, grassTop.Y, 0.5f);
        EXPECT_NEAR(grassTop.Y, grassTop.Z, 0.5f);
        // Neighbouring materials differ at a glance: in colour or brightness, the mean colours of any two
        // blocks lie well apart. Blocks of one material (a cube and its slabs and stairs) share its tiles;
        // a paintable cube has its painted tile besides.
        const std::map<std::string, std::set<int>> slotsByBlock = SlotsByBlock();
        auto includes = [](const std::set<int>& a, const std::set<int>& b)
        { return std::includes(a.begin(), a.end(), b.begin(), b.end()); };
        for (auto a = means.begin(); a != means.end(); ++a)
            for (auto b = std::next(a); b != means.end(); ++b)
            {
                const std::set<int>& slotsA = slotsByBlock.at(a->first);
                const std::set<int>& slotsB = slotsByBlock.at(b->first);
                if (includes(slotsA, slotsB) || includes(slotsB, slotsA))
                    continue;
                Vector4 d = a->second - b->second;
                float distance = std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
                EXPECT_GT(distance, 20.0f) << a->first << " and " << b->first;
            }
        // The last slot to be taken holds the cow charm's picture, cut out of a clear ground.
        TileLook charm = Look(*image, 232);
        EXPECT_GT(charm.Opaque, 30);
        EXPECT_LT(charm.Opaque, 200);
    }

    TEST_F(BlockDrawingGlTest, CubeFacesShowTheirSlotsAndTheUpperPartOfTheSides)
    {
        const int grass = 8;
        Game::BlockType& block = *BlockRegistry::Block(grass);
        block.DrawAsItem(renderer, grass, Color::White, 1.0f, Engine::Matrix::Identity, nullptr);
        Engine::TexturedBatch3D& batch = Batch();
        ASSERT_EQ(batch.TriangleVertices.Count(), 24);
        // Quads in face order 0, 2, 5, 4, 1, 3.
        const int faces[6] = {0, 2, 5, 4, 1, 3};
        for (int q = 0; q < 6; ++q)
        {
            Vector4 expected = BlockRegistry::AtlasSlotRect(block.GetAtlasSlotOfFace(faces[q], grass));
            Vector4 actual = QuadRect(q);
            EXPECT_EQ(actual, expected) << "face " << faces[q];
        }
        // The top quad (+Y) lies at y = 0.5 and is tinted; the sides are white but shaded.
        for (int i = 12; i < 16; ++i)
            EXPECT_FLOAT_EQ(batch.TriangleVertices[i].Position.Y, 0.5f);
        Color top = batch.TriangleVertices[12].Color;
        EXPECT_GT(top.G(), top.R());
        EXPECT_GT(top.G(), top.B());
        Color side = batch.TriangleVertices[0].Color; // face 0, shaded 0.84
        EXPECT_EQ(side, Color::MultiplyRgb(Color::White, Game::LightingTables::CalculateLighting(Vector3(0, 0, 1))));

        // Half-height texture: the sides show the upper half of their slot, top and bottom the whole.
        renderer.Clear();
        Game::BlockType& dirt = *BlockRegistry::Block(2);
        BlockRegistry::DrawCubeBlock(renderer, 2, Vector3(1.0f), 0.5f, Engine::Matrix::Identity, Color::White,
                                     Color::White, nullptr);
        Vector4 slot = BlockRegistry::AtlasSlotRect(dirt.AtlasSlot);
        Vector4 upper(slot.X, slot.Y, slot.Z, slot.Y + (slot.W - slot.Y) * 0.5f);
        for (int q : {0, 1, 4, 5})
            EXPECT_EQ(QuadRect(q), upper) << q;
        for (int q : {2, 3})
            EXPECT_EQ(QuadRect(q), slot) << q;
    }

    TEST_F(BlockDrawingGlTest, FlatQuadsGoThroughTheExtraTransformLikeCubeCorners)
    {
        // A block icon carries its items to their place in the interface through the extra transform:
        // a flat quad's corners go through it as a cube's do.
        Game::BlockDrawContext icon;
        icon.Mode = 3;
        const Engine::Matrix extra =
            Engine::Matrix::CreateScale(10.0f, -10.0f, 0.5f) * Engine::Matrix::CreateTranslation(100.0f, 50.0f, 0.25f);
        const Engine::Matrix matrix = Engine::Matrix::CreateTranslation(0.1f, 0.2f, 0.0f);
        std::vector<Vector3> plain;
        for (bool withExtra : {false, true})
        {
            icon.ExtraTransform = withExtra ? std::optional<Engine::Matrix>(extra) : std::nullopt;
            renderer.Clear();
            BlockRegistry::DrawFlatBlock(renderer, 2, 1.0f, matrix, nullptr, Color::White, false, &icon);
            ASSERT_EQ(Batch().TriangleVertices.Count(), 4);
            for (int i = 0; i < 4; ++i)
            {
                const Vector3 p = Batch().TriangleVertices[i].Position;
                if (!withExtra)
                    plain.push_back(p);
                else
                    EXPECT_NEAR((p - Vector3::Transform(plain[static_cast<std::size_t>(i)], extra)).Length(), 0.0f,
                                1e-4f)
                        << i;
            }
        }
        // The quad 1.7 wide about (0.1, 0.2) lands 17 wide about (101, 48).
        EXPECT_NEAR(std::abs(Batch().TriangleVertices[0].Position.X - 101.0f), 8.5f, 1e-4f);
        EXPECT_NEAR(std::abs(Batch().TriangleVertices[0].Position.Y - 48.0f), 8.5f, 1e-4f);
    }

    TEST_F(BlockDrawingGlTest, LightAndFlatItems)
    {
        Game::BlockDrawContext dark;
        dark.Light = 0;
        BlockRegistry::DrawCubeBlock(renderer, 2, Vector3(1.0f), Engine::Matrix::Identity, Color::White, Color::White,
                                     &dark);
        float expected =
            Game::LightingTables::LightIntensity(0) * Game::LightingTables::CalculateLighting(Vector3(0, 0, 1));
        EXPECT_EQ(Batch().TriangleVertices[0].Color,
                  Color::MultiplyRgb(Color::MultiplyRgb(Color::White, Game::LightingTables::LightIntensity(0)),
                                     Game::LightingTables::CalculateLighting(Vector3(0, 0, 1))));
        EXPECT_LT(Batch().TriangleVertices[0].Color.R(), 255.0f * expected + 1.0f);
        EXPECT_EQ(Batch().TriangleVertices[0].Color.A(), 255);
        dark.Light = 16;
        EXPECT_THROW(BlockRegistry::DrawCubeBlock(renderer, 2, Vector3(1.0f), Engine::Matrix::Identity, Color::White,
                                                  Color::White, &dark),
                     Engine::IndexOutOfRangeException);

        // An icon (mode 3) is one flat quad; an unlit one keeps its colour.
        renderer.Clear();
        Game::BlockDrawContext icon;
        icon.Mode = 3;
        icon.Light = 0;
        BlockRegistry::DrawFlatBlock(renderer, 2, 1.0f, Engine::Matrix::Identity, nullptr, Color(10, 200, 30, 255),
                                     true, &icon);
        ASSERT_EQ(Batch().TriangleVertices.Count(), 4);
        EXPECT_EQ(Batch().TriangleVertices[0].Color, Color(10, 200, 30, 255));
        EXPECT_EQ(QuadRect(0), BlockRegistry::AtlasSlotRect(2));
        EXPECT_FLOAT_EQ(std::abs(Batch().TriangleVertices[0].Position.X), 0.85f);

        // In a hand (mode 1) it is an extruded sprite 1.7 times the size, built once.
        renderer.Clear();
        Game::BlockDrawContext hand;
        hand.Mode = 1;
        BlockRegistry::DrawFlatBlock(renderer, 2, 1.0f, Engine::Matrix::Identity, nullptr, Color::White, false, &hand);
        auto mesh = BlockRegistry::GetSpriteItemMesh(atlas, 2);
        EXPECT_EQ(BlockRegistry::GetSpriteItemMesh(atlas, 2), mesh);
        // A fully opaque slot: front, back and one wall on each side.
        EXPECT_EQ(mesh->Vertices.Count(), 24);
        ASSERT_EQ(Batch().TriangleVertices.Count(), 24);
        float width = 0.0f;
        for (int i = 0; i < 24; ++i)
            width = std::max(width, std::abs(Batch().TriangleVertices[i].Position.X));
        EXPECT_NEAR(width, 0.85f, 1e-5f);
        EXPECT_THROW(BlockRegistry::GetSpriteItemMesh(atlas, 256), Engine::IndexOutOfRangeException);
    }

    TEST_F(BlockDrawingGlTest, PaletteSpritesTakeTheColourTheirWholeDataNames)
    {
        // An item-only sprite of the atlas slot in the palette colour of its data; no terrain geometry.
        Game::PaletteSpriteItemBlock sprite;
        sprite.AtlasSlot = 2;
        Game::BlockDrawContext icon;
        icon.Mode = 3;
        sprite.DrawAsItem(renderer, Game::CellValue::Make(2, 0, 3), Color(128, 255, 255, 255), 1.0f,
                          Engine::Matrix::Identity, &icon);
        ASSERT_EQ(Batch().TriangleVertices.Count(), 4);
        const Color drawn = Batch().TriangleVertices[0].Color;
        EXPECT_EQ(QuadRect(0), BlockRegistry::AtlasSlotRect(2));
        // The same as the flat sprite of that slot drawn in the colour times palette colour 3.
        renderer.Clear();
        BlockRegistry::DrawFlatBlock(renderer, 2, 1.0f, Engine::Matrix::Identity, nullptr,
                                     Color(128, 255, 255, 255) * Game::WorldPalette::DefaultColors[3], false, &icon);
        EXPECT_EQ(drawn, Batch().TriangleVertices[0].Color);
        renderer.Clear();
        sprite.DrawAsItem(renderer, Game::CellValue::Make(2, 0, 4), Color(128, 255, 255, 255), 1.0f,
                          Engine::Matrix::Identity, &icon);
        EXPECT_NE(Batch().TriangleVertices[0].Color, drawn);
        // The data is not masked: past the sixteen colours it names none.
        renderer.Clear();
        EXPECT_THROW(sprite.DrawAsItem(renderer, Game::CellValue::Make(2, 0, 16 + 3), Color::White, 1.0f,
                                       Engine::Matrix::Identity, &icon),
                     Engine::IndexOutOfRangeException);
    }

    TEST_F(BlockDrawingGlTest, MeshItemsShadeLitVerticesOnly)
    {
        Game::BlockMesh mesh;
        for (bool emissive : {false, true})
        {
            Game::BlockMeshVertex v;
            v.Color = Color(200, 200, 200, 200);
            v.IsEmissive = emissive;
            v.Position = Vector3(1.0f, 0.0f, 0.0f);
            mesh.Vertices.Add(v);
        }
        mesh.Vertices.Add(mesh.Vertices[0]);
        mesh.Indices.AddRange({0, 1, 2});
        Game::BlockDrawContext context;
        context.Light = 0;
        float light = Game::LightingTables::LightIntensity(0);
        BlockRegistry::DrawMeshAsItem(renderer, mesh, Color(255, 128, 255, 255), 2.0f,
                                      Engine::Matrix::CreateTranslation(0, 5, 0), &context);
        Engine::TexturedBatch3D& batch = Batch();
        ASSERT_EQ(batch.TriangleVertices.Count(), 3);
        EXPECT_EQ(batch.TriangleVertices[0].Position, Vector3(2.0f, 5.0f, 0.0f));
        EXPECT_EQ(batch.TriangleVertices[1].Color, Color(200, 100, 200, 200));
        EXPECT_EQ(batch.TriangleVertices[0].Color, Color(200, 100, 200, 200) * Vector4(light, light, light, 1.0f));
    }

    TEST_F(BlockDrawingGlTest, ModelPartsShareVerticesAndCheckTheirLayout)
    {
        using Engine::VertexElement;
        using Engine::VertexElementFormat;
        using Engine::VertexElementSemantic;
        Engine::VertexDeclaration layout(
            {VertexElement(VertexElementFormat::Float3, VertexElementSemantic::Position),
             VertexElement(VertexElementFormat::Float3, VertexElementSemantic::Normal),
             VertexElement(VertexElementFormat::Float2, VertexElementSemantic::TextureCoordinate)});
        // A quad of four vertices on the plane z = 1, two triangles sharing two of them.
        std::vector<Game::BlockMesh::ModelVertex> vertices{{Vector3(0, 0, 1), Vector3(0, 0, 1), Vector2(0, 0)},
                                                           {Vector3(1, 0, 1), Vector3(0, 0, 1), Vector2(1, 0)},
                                                           {Vector3(1, 1, 1), Vector3(0, 0, 1), Vector2(1, 1)},
                                                           {Vector3(0, 1, 1), Vector3(0, 0, 1), Vector2(0, 1)}};
        std::vector<std::uint16_t> indices{0, 1, 2, 0, 2, 3};
        auto bytes = [](const auto& data)
        {
            auto result = std::make_shared<std::vector<std::uint8_t>>(data.size() * sizeof(data[0]));
            std::memcpy(result->data(), data.data(), result->size());
            return result;
        };
        Engine::ModelMeshPart part;
        part.VertexBuffer = std::make_shared<Engine::VertexBuffer>(layout, 4);
        part.VertexBuffer->Tag = bytes(vertices);
        part.IndexBuffer = std::make_shared<Engine::IndexBuffer>(Engine::IndexFormat::SixteenBits, 6);
        part.IndexBuffer->Tag = bytes(indices);
        part.IndicesCount = 6;

        Game::BlockMesh mesh;
        mesh.AppendModelMeshPart(part, Engine::Matrix::Identity, false, false, true, false, Color(100, 100, 100, 50));
        EXPECT_EQ(mesh.Vertices.Count(), 4);
        ASSERT_EQ(mesh.Indices.Count(), 12);
        EXPECT_EQ(mesh.Indices[3], 0);
        EXPECT_EQ(mesh.Indices[4], 2);
        EXPECT_EQ(mesh.Indices[5], 1);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(mesh.Vertices[i].Face, 0);
            EXPECT_EQ(mesh.Vertices[i].Color, Color(84, 84, 84, 50)); // shade 0.84, alpha kept
        }
        ASSERT_EQ(mesh.Sides->Count(), 4);
        EXPECT_EQ((*mesh.Sides)[3], 0);

        Game::BlockMesh glowing;
        glowing.AppendModelMeshPart(part, Engine::Matrix::CreateTranslation(0, 0, 1), true, true, false, true,
                                    Color(100, 100, 100, 50));
        EXPECT_TRUE(glowing.Vertices[0].IsEmissive);
        EXPECT_EQ(glowing.Vertices[0].Color, Color(100, 100, 100, 50));
        EXPECT_EQ(glowing.Vertices[0].Face, 2); // the flipped normal faces -z
        EXPECT_EQ(glowing.Indices[1], 2);
        EXPECT_EQ((*glowing.Sides)[0], 255);

        // Indices past the vertex data and other layouts are refused.
        indices[5] = 9;
        part.IndexBuffer->Tag = bytes(indices);
        Game::BlockMesh broken;
        EXPECT_THROW(
            broken.AppendModelMeshPart(part, Engine::Matrix::Identity, false, false, false, false, Color::White),
            Engine::IndexOutOfRangeException);
        // A refused part adds nothing, not even the vertices before its bad index.
        EXPECT_EQ(broken.Vertices.Count(), 0);
        part.IndexBuffer->Tag = nullptr;
        EXPECT_THROW(
            broken.AppendModelMeshPart(part, Engine::Matrix::Identity, false, false, false, false, Color::White),
            Engine::InvalidOperationException);
        part.IndexBuffer->Tag = bytes(std::vector<std::uint8_t>{1, 2, 3});
        EXPECT_THROW(
            broken.AppendModelMeshPart(part, Engine::Matrix::Identity, false, false, false, false, Color::White),
            Engine::InvalidOperationException);
        part.VertexBuffer = std::make_shared<Engine::VertexBuffer>(GraphicsTests::PositionTextureDeclaration(), 4);
        EXPECT_THROW(
            broken.AppendModelMeshPart(part, Engine::Matrix::Identity, false, false, false, false, Color::White),
            Engine::InvalidOperationException);
        EXPECT_EQ(broken.Vertices.Count(), 0);
        EXPECT_EQ(broken.Indices.Count(), 0);
    }

    // Draws every block as an inventory icon and looks at the picture: each icon is there, grass has
    // a green top, water is blue and magma glows. With CW_BLOCK_ICONS set, the picture is saved there.
    TEST_F(BlockDrawingGlTest, IconsOfEveryBlock)
    {
        std::vector<int> contents;
        // Air, fire, the wall panel of old ruins and the moving sets' shade placeholder have no item
        // drawing; a design item draws the design its world keeps, and there is no world here.
        for (const Game::BlockClass& blockClass : Game::BlockClasses::All())
            if (blockClass.Index != 0 && blockClass.Index != Game::SideQuadBlock::Index &&
                blockClass.Index != Game::TerrainPanelBlock::Index && blockClass.Index != Game::DesignBlock::Index &&
                blockClass.Index != Game::ShadowPlaceholderBlock::Index)
                contents.push_back(blockClass.Index);
        constexpr int cell = 48, columns = 8;
        const int rows = (static_cast<int>(contents.size()) + columns - 1) / columns;
        auto target = std::make_shared<Engine::RenderTarget>(
            cell * columns, cell * rows, 1, Engine::TextureFormat::Rgba8888, Engine::DepthFormat::Depth16);
        Engine::GraphicsDevice::RenderTarget(target);
        const Color background(40, 40, 48, 255);
        Engine::GraphicsDevice::Clear(background, 1.0f);

        Engine::Matrix turn = Engine::Matrix::CreateRotationY(0.785398f) * Engine::Matrix::CreateRotationX(0.5f);
        Game::BlockDrawContext icon;
        icon.Mode = 3;
        for (std::size_t i = 0; i < contents.size(); ++i)
        {
            float x = (static_cast<float>(i % columns) + 0.5f) * cell,
                  y = (static_cast<float>(i / columns) + 0.5f) * cell;
            Engine::Matrix matrix = turn * Engine::Matrix::CreateTranslation(x, y, 0.0f);
            BlockRegistry::Block(contents[i])->DrawAsItem(renderer, contents[i], Color::White, 26.0f, matrix, &icon);
        }
        Engine::Matrix projection = Engine::Matrix::CreateOrthographicOffCenter(
            0.0f, static_cast<float>(cell * columns), 0.0f, static_cast<float>(cell * rows), -100.0f, 100.0f);
        renderer.Flush(projection, true);

        std::vector<Color> pixels(static_cast<std::size_t>(cell * columns * cell * rows));
        target->GetData(pixels, 0, Engine::Rectangle(0, 0, cell * columns, cell * rows));
        if (const char* path = std::getenv("CW_BLOCK_ICONS"))
        {
            std::ofstream out(path, std::ios::binary);
            target->Save(out, Engine::ImageFileFormat::Png, false);
        }
        // The projection's y runs up; a render target keeps the top of the picture in its first row.
        auto at = [&](std::size_t i, int dx, int dy)
        {
            int x = static_cast<int>(i % columns) * cell + cell / 2 + dx;
            int y = static_cast<int>(i / columns) * cell + cell / 2 + dy;
            return pixels[static_cast<std::size_t>((cell * rows - 1 - y) * cell * columns + x)];
        };
        // Something is drawn in every icon's cell (a cut-out plant may leave the very middle empty).
        for (std::size_t i = 0; i < contents.size(); ++i)
        {
            bool drawn = at(i, 0, 0) != background;
            for (int dy = -cell / 2 + 2; dy < cell / 2 - 2 && !drawn; ++dy)
                for (int dx = -cell / 2 + 2; dx < cell / 2 - 2 && !drawn; ++dx)
                    drawn = at(i, dx, dy) != background;
            EXPECT_TRUE(drawn) << "content " << contents[i];
        }
        auto index = [&](int content)
        { return static_cast<std::size_t>(std::find(contents.begin(), contents.end(), content) - contents.begin()); };
        Color grassTop = at(index(8), 0, 9);
        EXPECT_GT(grassTop.G(), grassTop.R() + 20);
        EXPECT_GT(grassTop.G(), grassTop.B() + 20);
        Color water = at(index(18), 0, 0);
        EXPECT_GT(water.B(), water.R() + 40);
        Color magma = at(index(92), 0, 0);
        EXPECT_GT(magma.R(), magma.B() + 60);
        Engine::GraphicsDevice::RenderTarget(nullptr);
        target->Dispose();
    }

    // The registry's start-up steps build the table from the shipped content, initialise every block and
    // collect the categories; the sprite meshes are dropped when the graphics device is reset.
    TEST_F(BlockDrawingGlTest, StartUpStepsBuildTheTableAndDeviceResetsDropSpriteMeshes)
    {
        Game::BlockRegistry::CreateBlocks(std::vector<Game::BlockClass>{Game::BlockClasses::All()[0]});
        Game::FrameTaskQueue::Reset();
        BlockRegistry::Initialize();
        {
            GameTests::ShippedTemplatesForBlocks templates;
            while (Game::FrameTaskQueue::Run())
            {
            }
        }
        int highest = 0;
        for (const Game::BlockClass& blockClass : Game::BlockClasses::All())
            highest = std::max(highest, blockClass.Index);
        EXPECT_EQ(BlockRegistry::GetBlocks().size(), static_cast<std::size_t>(highest + 1));
        EXPECT_EQ(BlockRegistry::Block(2)->DisplayName, "Dirt");
        // Initialize ran: the water knows which contents are water.
        EXPECT_TRUE(dynamic_cast<Game::FluidLikeBlock&>(*BlockRegistry::Block(18)).IsSameFluid(18));
        EXPECT_EQ(BlockRegistry::GetCategories().size(), 14u);

        auto mesh = BlockRegistry::GetSpriteItemMesh(atlas, 3);
        EXPECT_EQ(BlockRegistry::GetSpriteItemMesh(atlas, 3), mesh);
        Engine::GraphicsDevice::DeviceReset.Raise();
        EXPECT_NE(BlockRegistry::GetSpriteItemMesh(atlas, 3), mesh);
        Game::FrameTaskQueue::Reset();
    }
} // namespace BlockDrawingGlTests
