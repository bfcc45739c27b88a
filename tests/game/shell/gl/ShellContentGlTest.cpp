// The shell's content helpers on a real GL context: the texture atlas from description lines and
// from the shipped atlas, model meshes merged into bone-indexed buffers, and texture packs drawn
// from their files or, when damaged, replaced by the shipped atlas.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/media/data/ModelData.h"
#include "engine/platform/FileStorage.h"
#include "game/shell/ModelGeometryCache.h"
#include "game/shell/Subtexture.h"
#include "game/shell/TextureAtlas.h"
#include "game/shell/content/TexturePackCache.h"
#include "game/shell/content/TexturePackManager.h"
#include "game/subsystems/blocks/textures/BlocksTextureSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "tests/engine/graphics/gl/GraphicsGlFixture.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempFolder.h"

namespace ShellContentGlTests
{
    using namespace Game;
    using Engine::Vector2;

    namespace
    {
        // Exercises lookups that hand out shared graphics objects: atlas regions by name, merged
        // geometry by model and pack textures by stored name. Inputs are small enough for the
        // expected coordinates, vertices and pixels to be worked out by hand. The atlas and the
        // geometry cache are static, so tests either clear them or compare with a count taken at
        // the start. Much of the rest is about ownership: what a clear, an unload or a device
        // reset disposes, and what must survive because the content cache owns it. Resets are
        // simulated by raising DeviceReset directly.
        class TextureAtlasGlTest : public GraphicsTests::GraphicsGlTest
        {
        protected:
            void SetUp() override
            {
                GraphicsGlTest::SetUp();
                // The regions are static, so a name loaded by one test would be found by the next.
                // The test that expects a lookup to fail depends on this.
                TextureAtlas::Clear();
                // Width and height differ, so dividing an x by the height, or a y by the width,
                // gives a wrong coordinate and is noticed.
                texture = Engine::Texture::FromColor(Engine::Color::White, 256, 128);
            }
            void TearDown() override
            {
                // The regions hold shared pointers to their texture, so they are let go before the
                // base fixture is torn down.
                TextureAtlas::Clear();
                GraphicsGlTest::TearDown();
            }
            std::shared_ptr<Engine::Texture> texture;
        };
    } // namespace

    TEST_F(TextureAtlasGlTest, EachNonEmptyLineIsOneRegionInTextureCoordinates)
    {
        // Windows line ends, blank lines, runs of blanks and fields past the fifth.
        TextureAtlas::LoadTextureAtlas(texture, "a 0 0 16 16\r\n\r\n\nb   64  32 32 96 extra fields\r\n\n", "p/");
        // The third argument of the load is put in front of each name, so the line for "a" is
        // found as "p/a". Its 16 by 16 pixels end at 16/256 = 0.0625 and 16/128 = 0.125.
        auto a = TextureAtlas::GetSubtexture("p/a");
        EXPECT_EQ(a->Texture, texture);
        EXPECT_EQ(a->TopLeft, Vector2(0.0f, 0.0f));
        EXPECT_EQ(a->BottomRight, Vector2(0.0625f, 0.125f));
        auto b = TextureAtlas::GetSubtexture("p/b");
        // The numbers are left, top, width and height, not two corners. For "b" the top left is
        // 64/256 and 32/128, both 0.25; the bottom right is (64 + 32)/256 = 0.375 and (32 +
        // 96)/128 = 1.
        EXPECT_EQ(b->TopLeft, Vector2(0.25f, 0.25f));
        EXPECT_EQ(b->BottomRight, Vector2(0.375f, 1.0f));
        EXPECT_EQ(TextureAtlas::GetSubtexture("p/b"), b) << "the same object on every lookup";
    }

    TEST_F(TextureAtlasGlTest, ABadLineFailsTheLoadButKeepsTheRegionsBeforeIt)
    {
        // Regions are added line by line. The second line has four fields instead of five and
        // stops the load, so "kept" stays, while "lost" is never reached although its own line is
        // well formed.
        EXPECT_THROW(TextureAtlas::LoadTextureAtlas(texture, "kept 0 0 8 8\nshort 0 0 8\nlost 8 8 8 8", ""),
                     Engine::InvalidOperationException);
        EXPECT_EQ(TextureAtlas::GetSubtexture("kept")->BottomRight, Vector2(8.0f / 256.0f, 8.0f / 128.0f));
        // The number of fields is right here but one is not a number, which gives a different
        // exception from a line that is too short.
        EXPECT_THROW(TextureAtlas::LoadTextureAtlas(texture, "x 0 zero 8 8", ""), Engine::FormatException);
        // "lost" was never added; as no texture content of that name exists either, the lookup fails and
        // keeps nothing.
        EXPECT_THROW(TextureAtlas::GetSubtexture("lost"), Engine::Exception);
        EXPECT_THROW(TextureAtlas::GetSubtexture("lost"), Engine::Exception);
    }

    TEST_F(TextureAtlasGlTest, AnUnknownNameIsAWholeTextureLoadedOnce)
    {
        // Put in the content cache by hand, so that the atlas can fall back to this name without a
        // file behind it.
        Engine::ContentCache::Add("Tests/AtlasLoose", Engine::Texture::FromColor(Engine::Color::White, 4, 4));
        auto first = TextureAtlas::GetSubtexture("Tests/AtlasLoose");
        auto second = TextureAtlas::GetSubtexture("Tests/AtlasLoose");
        EXPECT_EQ(first, second);
        EXPECT_EQ(first->TopLeft, Vector2(0.0f, 0.0f));
        EXPECT_EQ(first->BottomRight, Vector2(1.0f, 1.0f));
        EXPECT_EQ(first->Texture->Width(), 4);
        // The content cache is shared by the whole process, so the test takes its own entry out
        // again.
        Engine::ContentCache::Unload("Tests/AtlasLoose");
    }

    TEST_F(TextureAtlasGlTest, TheShippedAtlasNamesItsIcons)
    {
        // The shipped content must be registered before LoadAtlases, which reads the atlas from
        // it.
        Tests::AddShippedContent();
        TextureAtlas::LoadAtlases();
        auto skin = TextureAtlas::GetSubtexture(std::string(TextureAtlas::AtlasPrefix) + "Skin");
        // The size is asserted first because the coordinates below hold only for it: 0.75 * 128 =
        // 96, so the icon covers x 96 to 128 and y 0 to 32, a square of 32 pixels.
        ASSERT_EQ(skin->Texture->Width(), 128);
        ASSERT_EQ(skin->Texture->Height(), 64);
        EXPECT_EQ(skin->TopLeft, Vector2(0.75f, 0.0f));
        EXPECT_EQ(skin->BottomRight, Vector2(1.0f, 0.5f));
        // An icon missing from the atlas would be looked up as a texture of its own, so sharing
        // the texture of "Skin" shows that each of these names is a region of the atlas.
        for (const char* icon : {"Folder", "World", "TexturePack", "DesignPack", "Unknown"})
            EXPECT_EQ(TextureAtlas::GetSubtexture(std::string(TextureAtlas::AtlasPrefix) + icon)->Texture,
                      skin->Texture)
                << icon;
    }

    namespace
    {
        // Eight floats without padding, 32 bytes. The byte offsets 0, 12 and 24 in StandardLayout
        // describe exactly this order, so the two must change together.
        struct Source
        {
            float Position[3];
            float Normal[3];
            float Uv[2];
        };

        std::vector<std::uint8_t> Bytes(const void* data, std::size_t size)
        {
            auto begin = static_cast<const std::uint8_t*>(data);
            return std::vector<std::uint8_t>(begin, begin + size);
        }

        // A model of three bones and two meshes over one buffer pair of eight vertices (vertex i at
        // x = i). Mesh "A" on bone 1 has one part of 7 indices from index 0; mesh "B" on bone 2 has a
        // part that uses the same vertex numbers again.
        std::shared_ptr<Engine::Model> TestModel(const std::vector<Engine::VertexElement>& layout)
        {
            std::vector<Source> vertices;
            // The x coordinate is the vertex number, which lets a test read from a copied vertex
            // where it came from. The u coordinate differs per vertex as well: vertex 4 has 4/8 =
            // 0.5.
            for (int i = 0; i < 8; i++)
                vertices.push_back({{float(i), 0, 0}, {0, 1, 0}, {float(i) / 8, 0.5f}});
            std::vector<std::uint16_t> indices = {0, 1, 2, 2, 1, 3, 4, /* B: */ 2, 1, 3};
            Engine::ModelData data;
            // The number in front of each name is the parent bone: -1 for the root, 0 for the two
            // bones that hang from it.
            data.Bones = {{-1, "Root", Engine::Matrix::Identity},
                          {0, "Arm", Engine::Matrix::Identity},
                          {0, "Leg", Engine::Matrix::Identity}};
            data.Buffers.push_back({std::make_shared<Engine::VertexDeclaration>(layout),
                                    Bytes(vertices.data(), vertices.size() * sizeof(Source)),
                                    Bytes(indices.data(), indices.size() * 2)});
            // A part is given by its buffer, first index and index count. "A" takes indices 0 to 6
            // and "B" the three from 7 on, both in buffer 0.
            data.Meshes.push_back({1, "A", {{0, 0, 7, {}}}, {}});
            data.Meshes.push_back({2, "B", {{0, 7, 3, {}}}, {}});
            return Engine::Model::FromData(data, true);
        }

        std::vector<Engine::VertexElement> StandardLayout()
        {
            using Engine::VertexElement;
            using Engine::VertexElementFormat;
            using Engine::VertexElementSemantic;
            return {VertexElement(0, VertexElementFormat::Float3, VertexElementSemantic::Position),
                    VertexElement(12, VertexElementFormat::Float3, VertexElementSemantic::Normal),
                    VertexElement(24, VertexElementFormat::Float2, VertexElementSemantic::TextureCoordinate)};
        }

        // Reads back the bytes that a built buffer keeps in its Tag. The cast is unchecked, so the
        // Tag must really hold a byte vector, and the byte count must be a multiple of sizeof(T),
        // because the copy writes all the bytes into the result.
        template <typename T> std::vector<T> Kept(const Engine::GpuBuffer& buffer)
        {
            const auto& bytes = *std::static_pointer_cast<const std::vector<std::uint8_t>>(buffer.Tag);
            std::vector<T> result(bytes.size() / sizeof(T));
            std::memcpy(result.data(), bytes.data(), bytes.size());
            return result;
        }

        class ModelGeometryGlTest : public GraphicsTests::GraphicsGlTest
        {
        };
    } // namespace

    TEST_F(ModelGeometryGlTest, PartsAreCopiedWithTheirBonesAndSevenIndicesMakeTwoTriangles)
    {
        auto model = TestModel(StandardLayout());
        // Mesh 1 is listed twice on purpose: a repeated mesh is copied again and not merged with
        // its first copy.
        std::array<int, 3> meshes{0, 1, 1};
        ModelGeometry geometry = ModelGeometryCache::Build(*model, meshes);
        EXPECT_EQ(geometry.VertexBuffer->VertexDeclaration(), ModelGeometryVertex::Declaration());
        auto vertices = Kept<ModelGeometryVertex>(*geometry.VertexBuffer);
        auto indices = Kept<std::uint16_t>(*geometry.IndexBuffer);
        // A: the 5 distinct vertices of its 7 indices (0, 1, 2, 3, 4), on bone 1; 2 triangles.
        // B twice: vertices 2, 1, 3 copied again per part, on bone 2; one triangle each.
        ASSERT_EQ(vertices.size(), 5u + 3u + 3u);
        ASSERT_EQ(geometry.VertexBuffer->VertexCount(), 11);
        std::vector<float> xs, bones;
        for (const auto& v : vertices)
        {
            xs.push_back(v.Position.X);
            bones.push_back(v.BoneIndex);
        }
        // As x is the source vertex number, this list shows the order of copying: by first use
        // within a part, which is why "B" gives 2, 1, 3 and not 1, 2, 3.
        EXPECT_EQ(xs, (std::vector<float>{0, 1, 2, 3, 4, 2, 1, 3, 2, 1, 3}));
        EXPECT_EQ(bones, (std::vector<float>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
        EXPECT_EQ(vertices[4].TextureCoordinate, Vector2(0.5f, 0.5f));
        EXPECT_EQ(vertices[4].Normal, Engine::Vector3(0, 1, 0));
        // 7 / 3 gives two whole triangles, so the seventh index of "A" is dropped although its
        // vertex 4 was copied. The indices of "B" are renumbered to follow the vertices before
        // them: 2, 1, 3 become 5, 6, 7 after the five of "A", and 8, 9, 10 for the second copy.
        EXPECT_EQ(indices, (std::vector<std::uint16_t>{0, 1, 2, 2, 1, 3, 5, 6, 7, 8, 9, 10}));
        EXPECT_EQ(geometry.IndexBuffer->IndexFormat(), Engine::IndexFormat::SixteenBits);
    }

    TEST_F(ModelGeometryGlTest, TheCacheKeepsTheFirstGeometryUntilTheDeviceResets)
    {
        auto model = TestModel(StandardLayout());
        // Earlier tests may have left geometry in the static cache, so the test counts from here
        // and not from zero.
        int before = ModelGeometryCache::CachedCount();
        std::array<int, 1> first{0};
        std::array<int, 1> other{1};
        const ModelGeometry& a = ModelGeometryCache::Get(model, first);
        // Copied as a shared pointer, because the reference to the cached geometry must not be
        // used once the reset has emptied the cache. The copy keeps the buffer object alive so
        // that IsDisposed can still be asked.
        auto vertexBuffer = a.VertexBuffer;
        // The model alone is the key: asking for mesh "B" returns the geometry already built from
        // mesh "A". A caller therefore has to ask for the same meshes each time it passes the same
        // model.
        EXPECT_EQ(ModelGeometryCache::Get(model, other).VertexBuffer, vertexBuffer) << "mesh indices are not compared";
        EXPECT_EQ(ModelGeometryCache::CachedCount(), before + 1);
        Engine::GraphicsDevice::DeviceReset.Raise();
        // Zero and not the earlier count, as a reset drops the geometry of every model.
        EXPECT_EQ(ModelGeometryCache::CachedCount(), 0);
        EXPECT_TRUE(vertexBuffer->IsDisposed());
        const ModelGeometry& rebuilt = ModelGeometryCache::Get(model, other);
        EXPECT_NE(rebuilt.VertexBuffer, vertexBuffer);
        // Mesh "B" has three distinct vertices; the earlier geometry of mesh "A" would have given
        // five.
        EXPECT_EQ(rebuilt.VertexBuffer->VertexCount(), 3) << "built anew from the request's meshes";
    }

    TEST_F(ModelGeometryGlTest, OtherLayoutsAndIndicesOutsideTheDataAreRefusedAndNothingIsCached)
    {
        using Engine::VertexElement;
        using Engine::VertexElementFormat;
        using Engine::VertexElementSemantic;
        int before = ModelGeometryCache::CachedCount();
        // Texture coordinate before the normal.
        auto swapped =
            TestModel({VertexElement(0, VertexElementFormat::Float3, VertexElementSemantic::Position),
                       VertexElement(12, VertexElementFormat::Float2, VertexElementSemantic::TextureCoordinate),
                       VertexElement(20, VertexElementFormat::Float3, VertexElementSemantic::Normal)});
        // Mesh 0 exists, so only the order of the vertex elements can be the reason for the
        // refusal.
        std::array<int, 1> one{0};
        EXPECT_THROW(ModelGeometryCache::Get(swapped, one), Engine::InvalidOperationException);
        auto model = TestModel(StandardLayout());
        // The model has meshes 0 and 1, so 2 is the first index past the end.
        std::array<int, 1> missing{2};
        EXPECT_THROW(ModelGeometryCache::Get(model, missing), Engine::IndexOutOfRangeException);
        std::array<int, 1> negative{-1};
        // Build is called directly here, so the index check belongs to the building itself and not
        // only to the cache in front of it.
        EXPECT_THROW(ModelGeometryCache::Build(*model, negative), Engine::IndexOutOfRangeException);
        // A build that throws must not leave an entry behind, or the next request for that model
        // would be answered from it.
        EXPECT_EQ(ModelGeometryCache::CachedCount(), before);
    }

    namespace
    {
        // Points the user data folder at a temporary one, so that the packs imported or damaged by
        // these tests never touch the user's own.
        class TexturePackGlTest : public GraphicsTests::GraphicsGlTest
        {
        protected:
            void SetUp() override
            {
                GraphicsGlTest::SetUp();
                Tests::AddShippedContent();
                const char* previous = std::getenv("XDG_DATA_HOME");
                saved = previous ? previous : "";
                setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
                // Runs after the variable is set, so that the pack manager starts out with the
                // temporary folder.
                TexturePackManager::Initialize();
            }
            void TearDown() override
            {
                // The environment belongs to the whole process: left as it is, the variable would
                // send later tests to a folder that goes away with this fixture.
                if (saved.empty())
                    unsetenv("XDG_DATA_HOME");
                else
                    setenv("XDG_DATA_HOME", saved.c_str(), 1);
                GraphicsGlTest::TearDown();
            }
            Tests::TempFolder data;
            std::string saved;
        };
    } // namespace

    TEST_F(TexturePackGlTest, ADamagedPackDrawsWithTheShippedAtlasAndTheCacheDisposesOnlyItsOwn)
    {
        std::ostringstream png;
        Engine::ImageFile::Save(Engine::Image(32, 64, Engine::Color(0, 0, 255, 255)), png, Engine::ImageFileFormat::Png,
                                true);
        std::istringstream stream(png.str());
        // ImportPack returns the name under which the pack is stored. Later lookups need that name
        // and not the "Blue" passed in.
        std::string good = TexturePackManager::ImportPack("Blue", stream);
        // A pack file damaged after its import, and one removed.
        Engine::FileStorage::WriteAllText(TexturePackManager::GetFileName("Broken.cwtex"), "no longer an image");
        auto defaultTexture = TexturePackManager::DefaultTexture();
        ASSERT_NE(defaultTexture, nullptr);
        EXPECT_TRUE(Engine::ContentCache::Contains(defaultTexture));
        EXPECT_EQ(TexturePackManager::LoadTexture("Broken.cwtex"), defaultTexture);
        // No file of this name was ever written. A missing file and an unreadable one end alike:
        // the shared atlas is returned and nothing is thrown.
        EXPECT_EQ(TexturePackManager::LoadTexture("Gone.cwtex"), defaultTexture);
        EXPECT_EQ(TexturePackManager::LoadTexture(""), defaultTexture);

        TexturePackCache cache;
        auto blue = cache.GetTexture(good);
        EXPECT_EQ(cache.GetTexture(good), blue);
        EXPECT_EQ(blue->Width(), 32);
        EXPECT_EQ(blue->Height(), 64);
        // The Tag is untyped and the cast unchecked, so this holds only for textures that carry
        // their source image there.
        auto image = std::static_pointer_cast<Engine::Image>(blue->Tag);
        ASSERT_NE(image, nullptr) << "the image is kept with the texture";
        EXPECT_EQ(image->GetPixel(3, 3), Engine::Color(0, 0, 255, 255));
        cache.GetTexture("");
        EXPECT_TRUE(cache.Contains(""));
        // Clear meets both kinds of texture here: it disposes the one read from a pack file and
        // merely forgets the one that the content cache owns.
        cache.Clear();
        EXPECT_TRUE(blue->IsDisposed());
        EXPECT_FALSE(defaultTexture->IsDisposed()) << "the content cache's atlas is not the pack cache's to dispose";
        EXPECT_FALSE(cache.Contains(good));
    }

    namespace
    {
        // A block texture pack of one colour, imported; its stored name.
        std::string ImportOneColourPack(const std::string& name, Engine::Color color)
        {
            // The image is encoded in memory and imported through a stream, so no source file is
            // needed. With a single colour throughout, one pixel is enough to tell which pack a
            // texture came from.
            std::ostringstream png;
            Engine::ImageFile::Save(Engine::Image(64, 64, color), png, Engine::ImageFileFormat::Png, true);
            std::istringstream stream(png.str());
            return TexturePackManager::ImportPack(name, stream);
        }
    } // namespace

    TEST_F(TexturePackGlTest, AWorldIsDrawnWithTheTexturePackItsSettingsName)
    {
        std::string green = ImportOneColourPack("Green", Engine::Color(0, 160, 0, 255));
        // Only these two subsystems are asked for: one holds the settings with the pack's name,
        // the other turns that name into an atlas.
        auto world = GameTests::BuildWorld({"WorldInfoSubsystem", "BlocksTextureSubsystem"});
        auto* blocks = world->FindSubsystem<BlocksTextureSubsystem>(true);
        // A world without a pack uses the shipped atlas.
        EXPECT_TRUE(BlocksTextureSubsystem::IsDefaultTexture(blocks->AtlasTexture()));

        world->FindSubsystem<WorldInfoSubsystem>(true)->WorldSettings->BlocksTextureName = green;
        // Changing the name in the settings is not enough; the atlas is replaced when LoadTexture
        // reads the name again.
        blocks->LoadTexture();
        ASSERT_FALSE(BlocksTextureSubsystem::IsDefaultTexture(blocks->AtlasTexture()));
        EXPECT_EQ(blocks->AtlasTexture()->Width(), 64);
        auto image = std::static_pointer_cast<Engine::Image>(blocks->AtlasTexture()->Tag);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetPixel(5, 5), Engine::Color(0, 160, 0, 255));
        // The world's own atlas is released with the world; the shipped one never is.
        auto own = blocks->AtlasTexture();
        // The test took its own pointer first, because after the unload the subsystem no longer
        // gives access to this texture.
        blocks->UnloadTexture();
        EXPECT_TRUE(own->IsDisposed());

        // A pack that has gone falls back to the shipped atlas.
        world->FindSubsystem<WorldInfoSubsystem>(true)->WorldSettings->BlocksTextureName = "Gone.cwtex";
        blocks->LoadTexture();
        EXPECT_TRUE(BlocksTextureSubsystem::IsDefaultTexture(blocks->AtlasTexture()));
        blocks->UnloadTexture();
        // After UnloadTexture the subsystem still has the shipped atlas to give. Only disposing
        // the world leaves it with none, as the next test shows.
        EXPECT_FALSE(blocks->AtlasTexture()->IsDisposed());
    }

    TEST_F(TexturePackGlTest, AfterADeviceResetAWorldTakesItsAtlasAgainUntilItIsDisposed)
    {
        std::string blue = ImportOneColourPack("Blue", Engine::Color(0, 0, 160, 255));
        auto world = GameTests::BuildWorld({"WorldInfoSubsystem", "BlocksTextureSubsystem"});
        auto* blocks = world->FindSubsystem<BlocksTextureSubsystem>(true);
        // Kept for the whole test, to check after each reset and after the world is disposed that
        // this shared texture is still alive.
        auto shipped = blocks->AtlasTexture();
        // The shipped atlas stays what it was: the content cache refills it in place.
        Engine::GraphicsDevice::DeviceReset.Raise();
        EXPECT_EQ(blocks->AtlasTexture(), shipped);
        EXPECT_FALSE(shipped->IsDisposed());

        // A world's own atlas is released and read again from its pack.
        world->FindSubsystem<WorldInfoSubsystem>(true)->WorldSettings->BlocksTextureName = blue;
        blocks->LoadTexture();
        auto own = blocks->AtlasTexture();
        ASSERT_FALSE(BlocksTextureSubsystem::IsDefaultTexture(own));
        // With a pack's atlas loaded, the same event now makes the subsystem dispose its texture
        // and load a new one.
        Engine::GraphicsDevice::DeviceReset.Raise();
        auto again = blocks->AtlasTexture();
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(own->IsDisposed());
        EXPECT_FALSE(again->IsDisposed());
        // Rules out a quiet fallback to the shipped atlas; the pixel check below then shows that
        // the pack's own image was read again.
        EXPECT_FALSE(BlocksTextureSubsystem::IsDefaultTexture(again));
        auto image = std::static_pointer_cast<Engine::Image>(again->Tag);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetPixel(1, 1), Engine::Color(0, 0, 160, 255));

        // Disposed, the world lets its atlas go and no longer answers resets.
        world->Dispose();
        EXPECT_TRUE(again->IsDisposed());
        EXPECT_EQ(blocks->AtlasTexture(), nullptr);
        // Were the subsystem still subscribed, this reset would load an atlas into a disposed
        // world and the pointer would no longer be null.
        Engine::GraphicsDevice::DeviceReset.Raise();
        EXPECT_EQ(blocks->AtlasTexture(), nullptr);
        EXPECT_FALSE(shipped->IsDisposed());
    }
} // namespace ShellContentGlTests
