/*
 * Tests the content cache from writing a package to loading, replacing and unloading its items. A
 * test adds items to a package as a name, a reader type and a function that writes the bytes,
 * registers the package, and then asks the cache for the names. The cache is reached through
 * static calls and outlives a test, so names come from UniqueName. Tests that make GL objects use
 * the fixture with a context. The two worker-thread tests also need the main thread to keep
 * calling Dispatcher::BeforeFrame, because textures are made there.
 */
#include "engine/media/ContentCache.h"
#include "engine/audio/SoundBuffer.h"
#include "engine/core/Exceptions.h"
#include "engine/graphics/GLStateCache.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/media/ContentReaders.h"
#include "engine/media/FontContent.h"
#include "engine/media/ImageContent.h"
#include "engine/media/ModelContent.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ModelData.h"
#include "engine/media/data/SoundData.h"
#include "engine/media/data/StreamingSource.h"
#include "engine/media/data/Wav.h"
#include "engine/platform/Dispatcher.h"
#include "engine/serialization/EngineBinaryWriter.h"
#include "tests/engine/media/ContentTestHelpers.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <array>
#include <chrono>
#include <cstring>
#include <thread>

namespace ContentCacheTests
{
    using namespace Engine;
    using MediaTests::TestPackage;
    using MediaTests::UniqueName;

    namespace
    {
        void WriteString(std::ostream& out, const std::string& text)
        {
            EngineBinaryWriter writer(out, true);
            writer.Write(text);
        }

        // For the 4 x 4 picture, red steps by 40 per column up to 120 and green by 60 per row up
        // to 180, so no two pixels are equal and swapped rows or columns would show in a
        // comparison. Blue alternates between 0 and 255 like a chessboard.
        std::shared_ptr<Image> Checker(int width, int height)
        {
            auto image = std::make_shared<Image>(width, height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    image->SetPixel(x, y, Color(x * 40, y * 60, (x + y) % 2 ? 255 : 0, 255));
            return image;
        }

        // A sheet of two glyphs on one row: '!' a one-pixel column, '"' two columns, inside 8 x 10 cells.
        std::shared_ptr<Image> TwoGlyphSheet()
        {
            // Magenta is the frame between cells: the two clear cells cover x 1 to 8 and x 10 to
            // 17, both y 1 to 10, which leaves a one-pixel border all round and between them.
            auto sheet = std::make_shared<Image>(19, 12, Color::Magenta);
            for (int cell = 0; cell < 2; ++cell)
                for (int y = 1; y < 11; ++y)
                    for (int x = 1 + cell * 9; x < 9 + cell * 9; ++x)
                        sheet->SetPixel(x, y, Color::Transparent);
            // Ink fills rows 2 to 9. Counted inside the cells, '!' has its column at 3 and '"' has
            // columns at 2 and 5. The smallest margins over both cells are 2 left, 2 right, 1
            // above and 1 below, which is why the loaded font is expected to have glyphs 8 - 4 = 4
            // wide and 10 - 2 = 8 high.
            for (int y = 2; y < 10; ++y)
            {
                sheet->SetPixel(4, y, Color(255, 255, 255, 255));
                sheet->SetPixel(12, y, Color(255, 255, 255, 255));
                sheet->SetPixel(15, y, Color(255, 255, 255, 255));
            }
            return sheet;
        }

        // The smallest model that still has a bone hierarchy: a root with parent -1, a child under
        // it, and one mesh hung on the child. The root and child have different translations, so a
        // test can tell which of them a root transform changed.
        ModelData TriangleModel()
        {
            ModelData data;
            ModelBoneData root;
            root.ParentBoneIndex = -1;
            root.Name = "Root";
            root.Transform = Matrix::CreateTranslation(1.0f, 2.0f, 3.0f);
            ModelBoneData child;
            child.ParentBoneIndex = 0;
            child.Name = "Child";
            child.Transform = Matrix::CreateTranslation(0.0f, 1.0f, 0.0f);
            data.Bones = {root, child};
            ModelMeshData mesh;
            mesh.ParentBoneIndex = 1;
            mesh.Name = "Mesh";
            mesh.BoundingBox = BoundingBox(0, 0, 0, 1, 1, 0);
            ModelMeshPartData part;
            part.BuffersDataIndex = 0;
            part.StartIndex = 0;
            part.IndicesCount = 3;
            part.BoundingBox = mesh.BoundingBox;
            mesh.Parts.push_back(part);
            data.Meshes.push_back(mesh);
            ModelBuffersData buffers;
            buffers.VertexDeclaration = std::make_shared<const VertexDeclaration>(
                std::vector<VertexElement>{VertexElement(0, VertexElementFormat::Float3, "POSITION")});
            // Three corners of three floats each, 36 bytes in all, which fits the declaration's
            // single Float3 element and the stride of 12 expected after loading.
            std::array<float, 9> positions{0, 0, 0, 1, 0, 0, 0, 1, 0};
            buffers.Vertices.resize(sizeof(positions));
            std::memcpy(buffers.Vertices.data(), positions.data(), sizeof(positions));
            // Indices are raw bytes, two per index with the low byte first: 0, 1 and 2.
            buffers.Indices = {0, 0, 1, 0, 2, 0};
            data.Buffers.push_back(buffers);
            return data;
        }

        // The first line is an ordinary comment to the GLSL compiler; it pairs a_position with the
        // POSITION semantic used by the vertex declarations. Keep it in step with the attribute
        // when renaming either.
        const char* const VertexSource =
            "// <semantic attribute=\"a_position\" name=\"POSITION\"/>\nattribute vec3 a_position;\nuniform mat4 "
            "Transform;\n"
            "uniform float u_yFlip;\n"
            "void main() { gl_Position = Transform * vec4(a_position, 1.0); gl_Position.y *= u_yFlip; }\n";
        // SHADE has a default only when nothing has defined it, so the source compiles alone and
        // also with the macro that the shader item carries.
        const char* const PixelSource = "#ifndef SHADE\n#define SHADE 0.0\n#endif\n"
                                        "void main() { gl_FragColor = vec4(SHADE, 0.0, 0.0, 1.0); }\n";

        class ContentCacheGlTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // The context member is built before SetUp runs, so one is there when Initialize
                // is called. The static flag keeps that call to once for all tests of this
                // fixture.
                static bool initialized = false;
                if (!initialized)
                {
                    GLStateCache::Initialize();
                    initialized = true;
                }
            }

            Tests::GlTestContext context;
        };
    } // namespace

    // Loads one item of each reader type from a single package. The writing functions lay down
    // fields in the order the readers take them, so a change to a reader's format has to be made
    // here as well.
    TEST_F(ContentCacheGlTest, EveryContentTypeLoadsByNameFromAPackage)
    {
        std::string text = UniqueName("Text"), xml = UniqueName("Xml"), color = UniqueName("Color");
        std::string image = UniqueName("Image"), jpeg = UniqueName("Jpeg"), texture = UniqueName("Texture");
        std::string font = UniqueName("Font"), shader = UniqueName("Shader"), modelData = UniqueName("ModelData");
        std::string model = UniqueName("Model"), sound = UniqueName("Sound"), streamed = UniqueName("Streamed");

        auto picture = Checker(4, 4);
        // 400 bytes of 16-bit mono make 200 samples. Sample i holds i * 100, at most 19900, so it
        // fits an int16 and a position in the sound can be told from its value.
        auto samples = std::make_shared<SoundData>(1, 8000, 400);
        for (std::size_t i = 0; i < samples->Data.size(); ++i)
            samples->Data[i] = static_cast<std::int16_t>(i * 100);

        TestPackage package;
        package.Add(text, ContentReaders::Text, [](std::ostream& out) { WriteString(out, "Grüße, \xE4\xB8\x96"); });
        package.Add(xml, ContentReaders::Xml,
                    [](std::ostream& out) { WriteString(out, "<!-- kept --><Root><Child Value=\"3\"/></Root>"); });
        package.Add(color, ContentReaders::Color,
                    [](std::ostream& out)
                    {
                        EngineBinaryWriter writer(out, true);
                        writer.WriteColor(Color(255, 0, 0, 255));
                    });
        package.Add(image, ContentReaders::Image,
                    [&](std::ostream& out) { ImageContent::WriteImageContent(out, *picture, ImageFileFormat::Png); });
        package.Add(jpeg, ContentReaders::Image,
                    [&](std::ostream& out)
                    { ImageContent::WriteImageContent(out, *Checker(8, 8), ImageFileFormat::Jpg); });
        package.Add(texture, ContentReaders::Texture,
                    [&](std::ostream& out)
                    { ImageContent::WriteTextureContent(out, picture, 8, false, true, ImageFileFormat::Raw); });
        GlyphFontBuilder::Parameters parameters;
        // Cells are numbered from '!', so the second one becomes '"', the highest code in the
        // font. The fallback has to be one of the two characters the sheet contains.
        parameters.FirstCode = u'!';
        parameters.FallbackCode = u'!';
        package.Add(font, ContentReaders::GlyphFont,
                    [&](std::ostream& out)
                    { FontContent::WriteFontContent(out, TwoGlyphSheet(), parameters, 1, ImageFileFormat::Png); });
        package.Add(shader, ContentReaders::Shader,
                    [](std::ostream& out)
                    {
                        EngineBinaryWriter writer(out, true);
                        writer.Write(std::string(VertexSource));
                        writer.Write(std::string(PixelSource));
                        // The number of macros comes first, then a name and a value for each; here
                        // one pair sets SHADE to 0.5.
                        writer.Write(std::int32_t{1});
                        writer.Write(std::string("SHADE"));
                        writer.Write(std::string("0.5"));
                    });
        Matrix doubled = Matrix::CreateScale(2.0f);
        package.Add(modelData, ContentReaders::ModelData,
                    [&](std::ostream& out) { ModelContent::WriteModelDataContent(out, TriangleModel(), doubled); });
        package.Add(model, ContentReaders::Model,
                    [&](std::ostream& out)
                    {
                        // A Model item has one byte in front of the data that a ModelData item
                        // starts with directly. Without it the reader would take the first byte of
                        // the model data in its place.
                        out.put(0);
                        ModelContent::WriteModelDataContent(out, TriangleModel(), Matrix::Identity);
                    });
        package.Add(sound, ContentReaders::Sound,
                    [&](std::ostream& out)
                    {
                        EngineBinaryWriter writer(out, true);
                        writer.Write(true);
                        writer.Write(false);
                        writer.Write(std::int32_t{1});
                        writer.Write(std::int32_t{8000});
                        // The length is in bytes, not samples: 200 samples give 400.
                        writer.Write(static_cast<std::int32_t>(samples->Data.size() * 2));
                        writer.WriteRaw(samples->Data.data(), samples->Data.size() * 2);
                    });
        package.Add(streamed, ContentReaders::StreamedSound, [&](std::ostream& out) { Wav::Save(samples, out); });
        package.Register({0x42}, {0x17, 0x71, 0x99});

        EXPECT_EQ(ContentCache::Get<std::string>(text), "Grüße, \xE4\xB8\x96");
        // The item begins with an XML comment, yet the node returned is the Root element, so
        // callers need not skip what stands before it.
        pugi::xml_node root = ContentCache::GetXml(xml);
        EXPECT_STREQ(root.name(), "Root");
        EXPECT_EQ(root.child("Child").attribute("Value").as_int(), 3);
        EXPECT_EQ(ContentCache::Get<Color>(color), Color(255, 0, 0, 255));

        auto loadedImage = ContentCache::Get<std::shared_ptr<Image>>(image);
        ASSERT_TRUE(loadedImage);
        // PNG keeps pixels exactly, so they can be compared; the JPEG below loses detail, so only
        // its width is checked.
        EXPECT_EQ(loadedImage->Pixels, picture->Pixels);
        auto loadedJpeg = ContentCache::Get<std::shared_ptr<Image>>(jpeg);
        EXPECT_EQ(loadedJpeg->Width, 8);

        auto loadedTexture = ContentCache::Get<std::shared_ptr<Texture>>(texture);
        ASSERT_TRUE(loadedTexture);
        EXPECT_EQ(loadedTexture->Width(), 4);
        // The item was written with a count of 8, but a 4 x 4 texture ends after the sizes 4, 2
        // and 1.
        EXPECT_EQ(loadedTexture->MipLevelsCount(), 3);
        EXPECT_EQ(loadedTexture->Name, texture);
        ASSERT_TRUE(loadedTexture->Tag);
        // The cast checks nothing at run time, so it relies on the tag being an Image; the sound's
        // tag further down is a std::any, which throws when the type differs.
        EXPECT_EQ(std::static_pointer_cast<Image>(loadedTexture->Tag)->Pixels, picture->Pixels);

        auto loadedFont = ContentCache::Get<std::shared_ptr<GlyphFont>>(font);
        ASSERT_TRUE(loadedFont && loadedFont->Texture);
        EXPECT_EQ(loadedFont->MaxGlyphCode, u'"');
        EXPECT_EQ(loadedFont->GetGlyph(u'"').Width, 4.0f) << "cells trimmed by the common margins";
        EXPECT_EQ(loadedFont->GlyphHeight, 8.0f);

        auto loadedShader = ContentCache::Get<std::shared_ptr<Shader>>(shader);
        ASSERT_TRUE(loadedShader);

        auto loadedData = ContentCache::Get<std::shared_ptr<ModelData>>(modelData);
        ASSERT_EQ(loadedData->Bones.size(), 2u);
        // The item was written with a scale of 2, so the root's translation (1, 2, 3) becomes (2,
        // 4, 6). The child keeps (0, 1, 0), since it is relative to the root and scaling it too
        // would apply the factor twice.
        EXPECT_EQ(loadedData->Bones[0].Transform.M41, 2.0f) << "the root transform applies to root bones";
        EXPECT_EQ(loadedData->Bones[0].Transform.M43, 6.0f);
        EXPECT_EQ(loadedData->Bones[1].Transform.M42, 1.0f) << "child bones stay as they were";
        EXPECT_EQ(loadedData->Meshes[0].Name, "Mesh");
        EXPECT_EQ(loadedData->Buffers[0].Indices, (std::vector<std::uint8_t>{0, 0, 1, 0, 2, 0}));
        EXPECT_EQ(loadedData->Buffers[0].VertexDeclaration->VertexStride(), 12);

        auto loadedModel = ContentCache::Get<std::shared_ptr<Model>>(model);
        ASSERT_TRUE(loadedModel);
        EXPECT_EQ(loadedModel->Meshes().Count(), 1);

        auto buffer = ContentCache::Get<std::shared_ptr<SoundBuffer>>(sound);
        ASSERT_TRUE(buffer);
        EXPECT_EQ(buffer->SamplesCount(), 200);
        auto kept = std::any_cast<std::shared_ptr<SoundData>>(buffer->Tag);
        EXPECT_EQ(kept->Data, samples->Data);

        // Two loads of a streamed sound give independent sources, each from the start of the file.
        auto first = ContentCache::Get<std::shared_ptr<StreamingSource>>(streamed);
        ASSERT_TRUE(first);
        std::array<std::uint8_t, 8> a{}, b{};
        EXPECT_EQ(first->Read(a, 0, 8), 8);
        // Samples are two bytes, low byte first, so byte 2 begins sample 1, whose value is 100. In
        // the same way byte 4 begins sample 2 with 200.
        EXPECT_EQ(a[2], 100) << "sample 1 of the PCM";
        EXPECT_EQ(ContentCache::Get<std::string>(text), "Grüße, \xE4\xB8\x96") << "other items load while it streams";
        EXPECT_EQ(first->Read(a, 0, 8), 8);
        // Unloading makes the next Get open a new source. The variable first still holds the old
        // one, so the two addresses cannot coincide by reuse of memory.
        ContentCache::Unload(streamed);
        auto second = ContentCache::Get<std::shared_ptr<StreamingSource>>(streamed);
        ASSERT_TRUE(second);
        EXPECT_NE(first, second);
        EXPECT_EQ(second->Read(b, 0, 8), 8);
        EXPECT_EQ(b[2], 100);
        EXPECT_EQ(b[4], 200);

        // A device reset rereads textures, models and fonts into the same objects.
        GraphicsDevice::DeviceReset.Raise();
        // Same pointers as before the reset: code that keeps a texture, model or font does not
        // have to ask for it again.
        EXPECT_EQ(ContentCache::Get<std::shared_ptr<Texture>>(texture), loadedTexture);
        EXPECT_EQ(loadedTexture->Name, texture);
        EXPECT_EQ(ContentCache::Get<std::shared_ptr<Model>>(model), loadedModel);
        EXPECT_EQ(ContentCache::Get<std::shared_ptr<GlyphFont>>(font), loadedFont);
        EXPECT_TRUE(loadedFont->Texture);

        // Readers that cannot refill an object, and objects of the wrong type.
        EXPECT_THROW(ContentCache::Get<std::shared_ptr<Texture>>(text), InvalidCastException);
        EXPECT_TRUE(ContentCache::Contains(loadedTexture));
        EXPECT_EQ(ContentCache::GetName(loadedTexture, true), texture);
        for (const std::string& name :
             {text, xml, color, image, jpeg, texture, font, shader, modelData, model, sound, streamed})
            ContentCache::Unload(name);
        EXPECT_FALSE(ContentCache::Contains(loadedTexture));
        // Unloading disposes the texture although loadedTexture still refers to it. Holding a
        // shared pointer keeps the object in memory, not its GL texture, so users must drop it or
        // ask again by name.
        EXPECT_TRUE(loadedTexture->IsDisposed());
    }

    TEST(ContentCacheTest, LookupListingAndUnloading)
    {
        std::string folder = UniqueName("Folder");
        TestPackage package;
        // Two of the names are there to be left out of the listing: the folder's own name, and
        // folder + "x", which begins with the same letters but has no slash after them.
        for (const std::string& name : {folder + "/x", folder + "/a/b", folder + "x", folder, folder + "/X"})
            package.Add(name, ContentReaders::Text, [name](std::ostream& out) { WriteString(out, name); });
        package.Register();

        // Passing false turns a missing name into an empty result, or a null pointer in the typed
        // form; passing true makes it throw.
        EXPECT_EQ(ContentCache::Get(UniqueName("Missing"), false).HasValue(), false);
        EXPECT_EQ(ContentCache::Get<std::shared_ptr<Texture>>(UniqueName("Missing"), false), nullptr);
        EXPECT_THROW(ContentCache::Get(UniqueName("Missing"), true), InvalidOperationException);
        EXPECT_THROW(ContentCache::Unload(UniqueName("Missing")), InvalidOperationException);
        EXPECT_EQ(ContentCache::Get<std::string>(folder + "/x"), folder + "/x");
        EXPECT_EQ(ContentCache::Get<std::string>(folder + "/X"), folder + "/X") << "names differ by case";

        auto list = ContentCache::List(folder);
        std::vector<std::string> names;
        for (const auto& [name, type] : *list)
        {
            names.push_back(name);
            EXPECT_EQ(type, ContentReaders::Text);
        }
        // Sorted by character code, so 'X' comes before 'a' and 'a' before 'x'. The nested a/b is
        // listed too, so a listing reaches below the first level.
        EXPECT_EQ(names, (std::vector<std::string>{folder + "/X", folder + "/a/b", folder + "/x"}));
        EXPECT_EQ(ContentCache::List(folder), list) << "listings are cached";
        // This also swaps a package item for an added object, which matters at the end of the test
        // when the same name is unloaded.
        ContentCache::Add(folder + "/x", std::string("replaced"));
        EXPECT_EQ(ContentCache::List(folder), list) << "same name, same type: the listing stays";
        ContentCache::Add(folder + "/new", std::string("new"));
        // The old listing is still held in list, so a different pointer really means a rebuilt
        // one.
        EXPECT_NE(ContentCache::List(folder), list) << "a new name clears the listings";
        // Only a lower bound, because the empty folder covers the whole cache and other tests may
        // have left entries in it.
        EXPECT_GE(ContentCache::List("")->size(), 5u);

        // After an unload a package item is read again, also through a handle bound to its name.
        std::string imageName = folder + "/image";
        TestPackage images;
        images.Add(imageName, ContentReaders::Image,
                   [](std::ostream& out)
                   { ImageContent::WriteImageContent(out, *Checker(2, 2), ImageFileFormat::Bmp); });
        images.Register();
        // Creating the handle checks that the name is known but loads nothing; the first call to
        // Value does the loading.
        ContentHandle<std::shared_ptr<Image>> handle(imageName);
        EXPECT_FALSE(handle.Loaded());
        std::shared_ptr<Image> firstImage = handle.Value();
        EXPECT_EQ(ContentCache::Get<std::shared_ptr<Image>>(imageName), firstImage);
        ContentCache::Unload(imageName);
        // The handle notices the unload by itself, so it never hands out the old image; the next
        // Value reads the package again and gives a new object with equal pixels.
        EXPECT_FALSE(handle.Loaded());
        std::shared_ptr<Image> secondImage = handle.Value();
        EXPECT_NE(secondImage, firstImage);
        EXPECT_EQ(secondImage->Pixels, firstImage->Pixels);
        EXPECT_THROW(ContentHandle<std::string>(UniqueName("Unbound")), InvalidOperationException);

        // An added object cannot come back after an unload.
        ContentCache::Unload(folder + "/a/b");
        EXPECT_EQ(ContentCache::Get<std::string>(folder + "/a/b"), folder + "/a/b");
        // The name first came from the package, but the string added later took its place, so
        // after the unload there is nothing left to read it from. The untouched a/b above does
        // come back.
        ContentCache::Unload(folder + "/x");
        EXPECT_THROW(ContentCache::Get(folder + "/x"), InvalidOperationException);
    }

    // Follows one name through three owners: two added textures and then a package item. At each
    // change the old texture is disposed at once, and a handle made at the start gives the new
    // object.
    TEST_F(ContentCacheGlTest, AddAndReregistrationDisposeWhatTheyReplace)
    {
        std::string name = UniqueName("Replaced");
        int added = 0;
        // The event fires for any name, so the handler counts only this one. It refers to local
        // variables and must be removed before they go out of scope.
        auto token = ContentCache::ContentAdded.Add([&](const std::string& n) { added += n == name; });
        auto firstTexture = Texture::FromColor(Color(1, 2, 3, 255), 2, 2);
        ContentCache::Add(name, firstTexture);
        ContentHandle<std::shared_ptr<Texture>> handle(name);
        EXPECT_EQ(handle.Value(), firstTexture);

        auto secondTexture = Texture::FromColor(Color(4, 5, 6, 255), 2, 2);
        ContentCache::Add(name, secondTexture);
        EXPECT_TRUE(firstTexture->IsDisposed());
        EXPECT_EQ(added, 2);
        EXPECT_EQ(handle.Value(), secondTexture) << "the handle follows the name";

        // A package registering the same name disposes the object it replaces.
        TestPackage package;
        package.Add(name, ContentReaders::Texture,
                    [](std::ostream& out)
                    { ImageContent::WriteTextureContent(out, Checker(2, 2), 1, false, false, ImageFileFormat::Bmp); });
        package.Register();
        // Registering alone disposes the old texture; nothing has asked for the package's version
        // yet.
        EXPECT_TRUE(secondTexture->IsDisposed());
        auto fromPackage = handle.Value();
        ASSERT_TRUE(fromPackage);
        EXPECT_NE(fromPackage, secondTexture);
        ContentCache::ContentAdded.Remove(token);
        ContentCache::Unload(name);
        EXPECT_FALSE(handle.Loaded());
    }

    // Damaged and hostile directories are refused as a whole, with a clear error, before anything is
    // registered or allocated for them.
    TEST(ContentCacheTest, DamagedPackagesAreRefused)
    {
        auto add = [](std::string bytes)
        {
            // The cache is given a function that opens a stream, not a stream. The function shares
            // ownership of the bytes, so they stay alive for loads made after this lambda has
            // returned.
            auto shared = std::make_shared<const std::string>(std::move(bytes));
            ContentCache::AddPackage([shared] { return std::make_unique<std::istringstream>(*shared); }, {}, {});
        };
        // The first input is too short to hold a signature. The second has the full 16 bytes of a
        // header but a different signature; the explicit length 4 keeps the zero byte that a plain
        // literal would lose.
        EXPECT_THROW(add("PK"), InvalidOperationException);
        EXPECT_THROW(add(std::string("PK3\0", 4) + std::string(12, '\0')), InvalidOperationException);

        std::string good = UniqueName("Good");
        std::string outside = "../" + UniqueName("Outside");
        // The bad names climb out with "..", start at the root, have an empty part, or use a
        // backslash. The good item is added before the bad one, so registering records one at a
        // time would leave it behind and fail the check after the loop.
        for (const std::string& bad : {outside, std::string("/etc/passwd"), std::string("a//b"), std::string("a\\b")})
        {
            TestPackage package;
            package.Add(good, ContentReaders::Text, [](std::ostream& out) { WriteString(out, "x"); });
            package.Add(bad, ContentReaders::Text, [](std::ostream& out) { WriteString(out, "x"); });
            auto shared = std::make_shared<const std::string>(package.Bytes());
            EXPECT_THROW(
                ContentCache::AddPackage([shared] { return std::make_unique<std::istringstream>(*shared); }, {}, {}),
                FormatException)
                << bad;
        }
        EXPECT_FALSE(ContentCache::IsRegistered(good)) << "nothing of a refused package is registered";

        // A directory claiming two billion records, a cut-short directory, and a huge name length.
        std::string header = std::string("PK2\0", 4);
        // These copy a number's bytes in the machine's own order. A header is the signature, a
        // 64-bit and a 32-bit number, so 4 + 8 + 4 = 16 bytes, which is the value passed as the
        // 64-bit field in the cases where that field is not the fault.
        auto int64 = [](std::int64_t v) { return std::string(reinterpret_cast<const char*>(&v), 8); };
        auto int32 = [](std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
        EXPECT_THROW(add(header + int64(16) + int32(2000000000)), FormatException);
        EXPECT_THROW(add(header + int64(16) + int32(-1)), FormatException);
        EXPECT_THROW(add(header + int64(-5) + int32(0)), FormatException);
        // One record is announced, and the name length it starts with is far larger than the bytes
        // that follow, so it must be refused before a string of that size is made.
        EXPECT_THROW(add(header + int64(16) + int32(1) + "\xFF\xFF\xFF\xFF\x07"), FormatException);
        EXPECT_NO_THROW(add(header + int64(16) + int32(0))) << "an empty directory is a package";

        // An item whose bytes lie outside the package fails when it is loaded.
        std::string far = UniqueName("Far");
        std::ostringstream directory;
        {
            EngineBinaryWriter writer(directory, true);
            // A directory record is the name, the reader type, the position and the length.
            // Position 1000 lies well past the end of this tiny package, yet adding it succeeds,
            // since the error belongs to the load.
            writer.Write(far);
            writer.Write(std::string(ContentReaders::Text));
            writer.Write(std::int64_t{1000});
            writer.Write(std::int64_t{4});
        }
        add(header + int64(16) + int32(1) + directory.str());
        EXPECT_THROW(ContentCache::Get(far), InvalidOperationException);
        EXPECT_THROW(ContentCache::Get(UniqueName("Nothing")), InvalidOperationException);
    }

    // A texture asked for on a worker thread is made on the main thread while the worker holds no cache
    // lock: the main thread can use the cache meanwhile.
    TEST_F(ContentCacheGlTest, WorkerThreadLoadsDoNotHoldTheLockWhileWaitingForTheMainThread)
    {
        // Must come before the worker starts, because the worker's texture load is passed through
        // the dispatcher to this thread.
        Dispatcher::Initialize();
        std::string name = UniqueName("WorkerTexture");
        std::string other = UniqueName("WorkerText");
        TestPackage package;
        package.Add(name, ContentReaders::Texture,
                    [](std::ostream& out)
                    { ImageContent::WriteTextureContent(out, Checker(4, 4), 1, false, false, ImageFileFormat::Png); });
        package.Add(other, ContentReaders::Text, [](std::ostream& out) { WriteString(out, "main"); });
        package.Register();

        std::atomic<bool> done{false};
        std::shared_ptr<Texture> loaded;
        std::exception_ptr failure;
        std::thread worker(
            [&]
            {
                // An exception leaving a thread function would end the process, so it is kept and
                // checked after the join. Setting done comes last, on both paths, so the loop
                // below also stops after a failure.
                try
                {
                    loaded = ContentCache::Get<std::shared_ptr<Texture>>(name);
                }
                catch (...)
                {
                    failure = std::current_exception();
                }
                done = true;
            });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < deadline)
        {
            // If the worker kept the cache lock while waiting, this call would wait for the worker
            // and the worker for BeforeFrame, and neither could go on.
            EXPECT_EQ(ContentCache::Get<std::string>(other), "main");
            Dispatcher::BeforeFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // loaded and failure are plain variables; the join makes it valid to read them here.
        worker.join();
        ASSERT_FALSE(failure);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->Width(), 4);
        // The texture made for the worker is the cached one, not a second copy made for this call.
        EXPECT_EQ(ContentCache::Get<std::shared_ptr<Texture>>(name), loaded);
        ContentCache::Unload(name);
    }

    // A package registering the name again while a worker's texture is being made on the main thread:
    // the worker gets the object of the entry the cache now holds, never one that no entry owns.
    TEST_F(ContentCacheGlTest, WorkerLoadFollowsANameRegisteredAgainMeanwhile)
    {
        Dispatcher::Initialize();
        std::string name = UniqueName("ReplacedTexture");
        // The size tells the two registrations apart: a width of 4 means the first package, 8 the
        // second.
        auto texturePackage = [&](int size)
        {
            TestPackage package;
            package.Add(name, ContentReaders::Texture,
                        [size](std::ostream& out) {
                            ImageContent::WriteTextureContent(out, Checker(size, size), 1, false, false,
                                                              ImageFileFormat::Png);
                        });
            return package;
        };
        texturePackage(4).Register();

        std::atomic<bool> done{false};
        std::shared_ptr<Texture> loaded;
        std::exception_ptr failure;
        std::thread worker(
            [&]
            {
                try
                {
                    loaded = ContentCache::Get<std::shared_ptr<Texture>>(name);
                }
                catch (...)
                {
                    failure = std::current_exception();
                }
                done = true;
            });
        // Give the worker time to hand its read to the main thread, then register the name again before
        // the main thread runs that read.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        texturePackage(8).Register();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < deadline)
        {
            Dispatcher::BeforeFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        worker.join();
        ASSERT_FALSE(failure);
        ASSERT_TRUE(loaded);
        // The worker asked while the 4-pixel item was registered but has to receive the 8-pixel
        // one. The next two checks make sure it is the cached object, so that unloading the name
        // also disposes what the worker was given.
        EXPECT_EQ(loaded->Width(), 8);
        EXPECT_EQ(ContentCache::Get<std::shared_ptr<Texture>>(name), loaded);
        EXPECT_TRUE(ContentCache::Contains(loaded.get()));
        ContentCache::Unload(name);
    }
} // namespace ContentCacheTests
