#include "engine/core/Exceptions.h"
#include "engine/graphics/GLStateCache.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/media/ContentReaders.h"
#include "engine/media/FontContent.h"
#include "engine/media/ImageContent.h"
#include "engine/media/ModelContent.h"
#include "engine/media/ShaderContent.h"
#include "engine/media/SoundContent.h"
#include "engine/media/TextContent.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/MemoryReadStream.h"
#include "engine/media/data/ModelData.h"
#include "engine/media/data/SoundData.h"
#include "engine/media/data/Wav.h"
#include "engine/media/data/collada/ModelFile.h"
#include "engine/serialization/EngineBinaryReader.h"
#include "engine/audio/SoundBuffer.h"
#include "tests/engine/media/ContentTestHelpers.h"
#include "tests/engine/media/data/SoundOggEncoder.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace ContentDescriptionTests
{
    using namespace Engine;

    namespace
    {
        // Source files in a temporary folder that "app:" maps to while the test runs.
        class ContentDescriptionTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                previous = std::filesystem::current_path();
                std::filesystem::current_path(folder.Path());
            }
            void TearDown() override { std::filesystem::current_path(previous); }

            void WriteFile(const std::string& name, const std::string& bytes)
            {
                std::ofstream out(folder.Path() / name, std::ios::binary);
                out << bytes;
            }

            static std::string Stored(const IContentDescription& description)
            {
                std::ostringstream out;
                description.Write("app:", out);
                return std::move(out).str();
            }

            template <typename Reader> static ContentObject ReadBack(const std::string& bytes)
            {
                auto shared = std::make_shared<const std::string>(bytes);
                ContentStream stream([shared] { return std::make_unique<std::istringstream>(*shared); });
                Reader reader;
                return reader.Read(stream, nullptr, "Item");
            }

            Tests::TempFolder folder;
            std::filesystem::path previous;
        };

        std::string WavBytes(int samples)
        {
            auto sound = std::make_shared<SoundData>(2, 22050, samples * 4);
            for (std::size_t i = 0; i < sound->Data.size(); ++i)
                sound->Data[i] = static_cast<std::int16_t>(i);
            std::ostringstream out;
            Wav::Save(sound, out);
            return std::move(out).str();
        }
    } // namespace

    TEST_F(ContentDescriptionTest, TextXmlAndColourForms)
    {
        WriteFile("empty.txt", "");
        EXPECT_EQ(Stored(TextDescription("empty.txt")), std::string(1, '\0'));
        WriteFile("words.txt", "Zoë\nnaïve");
        EXPECT_EQ(*ReadBack<TextContentReader>(Stored(TextDescription("words.txt"))).As<std::string>(), "Zoë\nnaïve");

        WriteFile("layout.xml", "<Root>\n  <!-- note -->\n  <A/>\n</Root>");
        std::string stored = Stored(XmlDescription("layout.xml"));
        EXPECT_NE(stored.find("<!-- note -->"), std::string::npos) << "the file's text is stored as it is";
        WriteFile("broken.xml", "<Root><A></Root>");
        std::ostringstream nothing;
        EXPECT_THROW(XmlDescription("broken.xml").Write("app:", nothing), FormatException);
        EXPECT_TRUE(nothing.str().empty());

        EXPECT_EQ(Stored(ColorDescription(Color(255, 0, 0, 255))), std::string("\xFF\x00\x00\xFF", 4));
        EXPECT_THROW(Stored(TextDescription("../outside.txt")), InvalidOperationException)
            << "sources stay in their folder";
        EXPECT_THROW(ReadBack<TextContentReader>(std::string("\x05"
                                                             "ab",
                                                             3)),
                     EndOfStreamException);
    }

    TEST_F(ContentDescriptionTest, ShaderForm)
    {
        WriteFile("a.vsh", "vertex");
        WriteFile("a.psh", "pixel");
        ShaderDescription description("a.vsh", "a.psh", "A=1;;B");
        EXPECT_EQ(description.GetDependencies(), (std::vector<std::string>{"a.vsh", "a.psh"}));
        std::string stored = Stored(description);
        MemoryReadStream in(std::vector<std::uint8_t>(stored.begin(), stored.end()));
        EngineBinaryReader reader(in, true);
        EXPECT_EQ(reader.ReadString(), "vertex");
        EXPECT_EQ(reader.ReadString(), "pixel");
        EXPECT_EQ(reader.ReadInt32(), 2);
        EXPECT_EQ(reader.ReadString(), "A");
        EXPECT_EQ(reader.ReadString(), "1");
        EXPECT_EQ(reader.ReadString(), "B");
        EXPECT_EQ(reader.ReadString(), "");
        EXPECT_THROW(Stored(ShaderDescription("a.vsh", "a.psh", "A=1=2")), InvalidOperationException);
    }

    TEST_F(ContentDescriptionTest, ImageAndTextureForms)
    {
        auto image = std::make_shared<Image>(4, 4, Color(10, 20, 30, 128));
        {
            std::ofstream out(folder.Path() / "picture.png", std::ios::binary);
            ImageFile::Save(*image, out, ImageFileFormat::Png, true);
        }
        std::string jpeg = Stored(ImageDescription("picture.png", ImageFileFormat::Jpg));
        ASSERT_GT(jpeg.size(), 5u);
        EXPECT_EQ(jpeg[0], 3);
        std::int32_t length;
        std::memcpy(&length, jpeg.data() + 1, 4);
        EXPECT_EQ(static_cast<std::size_t>(length), jpeg.size() - 5) << "a JPEG level is preceded by its length";
        std::string raw = Stored(ImageDescription("picture.png", ImageFileFormat::Raw));
        EXPECT_EQ(raw.substr(0, 4), std::string("\x02RAW", 4)) << "other formats follow the format byte directly";
        EXPECT_EQ(ReadBack<ImageContentReader>(raw).As<std::shared_ptr<Image>>()->get()->Pixels, image->Pixels);

        TextureDescription texture("picture.png");
        texture.MaximumLevels = 1;
        EXPECT_EQ(Stored(texture)[1], 1) << "mipmaps capped at one level";
        texture.MaximumLevels = 100;
        texture.PremultiplyAlpha = true;
        texture.Format = ImageFileFormat::Raw;
        std::string levels = Stored(texture);
        EXPECT_EQ(levels[0], 0);
        EXPECT_EQ(levels[1], 3);
        MemoryReadStream in(std::vector<std::uint8_t>(levels.begin() + 2, levels.end()));
        auto level0 = ImageContent::ReadImageContent(in);
        EXPECT_EQ(level0->GetPixel(0, 0), Color(5, 10, 15, 128)) << "premultiplied";
        EXPECT_EQ(image->GetPixel(0, 0), Color(10, 20, 30, 128)) << "the source image is not changed";
    }

    TEST_F(ContentDescriptionTest, SoundForms)
    {
        WriteFile("tone.wav", WavBytes(100));
        WriteFile("silence.wav", WavBytes(0));
        WriteFile("noise.bin", std::string(64, '\x42'));

        std::string stored = Stored(SoundDescription("tone.wav", false, true));
        MemoryReadStream in(std::vector<std::uint8_t>(stored.begin(), stored.end()));
        EngineBinaryReader reader(in, true);
        EXPECT_TRUE(reader.ReadBool());
        EXPECT_FALSE(reader.ReadBool());
        EXPECT_EQ(reader.ReadInt32(), 2);
        EXPECT_EQ(reader.ReadInt32(), 22050);
        EXPECT_EQ(reader.ReadInt32(), 400) << "the count of the decoded bytes";
        EXPECT_EQ(stored.size(), 14u + 400u);

        std::string silent = Stored(SoundDescription("silence.wav"));
        EXPECT_EQ(silent.size(), 14u);
        EXPECT_EQ(silent.substr(10, 4), std::string(4, '\0'));

        EXPECT_THROW(Stored(SoundDescription("tone.wav", true)), InvalidOperationException)
            << "only Ogg is stored compressed";
        EXPECT_THROW(Stored(SoundDescription("noise.bin")), InvalidOperationException);
        EXPECT_EQ(Stored(StreamedSoundDescription("tone.wav")), WavBytes(100));
    }

    TEST_F(ContentDescriptionTest, OggSoundStoredCompressedOrDecoded)
    {
        std::vector<std::int16_t> samples(4000);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.05));
        std::vector<std::uint8_t> ogg = Tests::EncodeOgg(samples, 1, 16000);
        WriteFile("tone.ogg", std::string(ogg.begin(), ogg.end()));

        std::string compressed = Stored(SoundDescription("tone.ogg", true, false));
        EXPECT_EQ(compressed[1], 1);
        std::int32_t header[3];
        std::memcpy(header, compressed.data() + 2, 12);
        EXPECT_EQ(header[0], 1);
        EXPECT_EQ(header[1], 16000);
        EXPECT_EQ(header[2], static_cast<std::int32_t>(ogg.size()));
        EXPECT_EQ(compressed.substr(14), std::string(ogg.begin(), ogg.end())) << "the file as it was";
        auto buffer = *ReadBack<SoundContentReader>(compressed).As<std::shared_ptr<SoundBuffer>>();
        EXPECT_EQ(buffer->SamplesCount(), 4000);
        EXPECT_EQ(buffer->SamplingFrequency(), 16000);

        // The stored count is not used for compressed data.
        std::string wrongCount = compressed;
        std::int32_t bogus = 7;
        std::memcpy(wrongCount.data() + 10, &bogus, 4);
        EXPECT_EQ((*ReadBack<SoundContentReader>(wrongCount).As<std::shared_ptr<SoundBuffer>>())->SamplesCount(), 4000);

        std::string decoded = Stored(SoundDescription("tone.ogg", false, false));
        EXPECT_EQ(decoded[1], 0);
        std::memcpy(header, decoded.data() + 2, 12);
        EXPECT_EQ(header[2], 8000) << "4000 decoded samples of two bytes";
        EXPECT_EQ(decoded.size(), 14u + 8000u);
    }

    TEST_F(ContentDescriptionTest, ModelDataFormWithRootTransform)
    {
        ModelData data;
        ModelBoneData root;
        root.ParentBoneIndex = -1;
        root.Name = "Root";
        root.Transform = Matrix::CreateTranslation(1.0f, 2.0f, 3.0f);
        data.Bones.push_back(root);
        {
            std::ofstream out(folder.Path() / "empty.dae", std::ios::binary);
            ModelFile::Save(data, out, ModelFileFormat::Collada);
        }
        std::string stored = Stored(ModelDataDescription("empty.dae", Matrix::CreateScale(2.0f)));
        MemoryReadStream in(std::vector<std::uint8_t>(stored.begin(), stored.end()));
        std::shared_ptr<ModelData> back = ModelContent::ReadModelDataContent(in);
        ASSERT_EQ(back->Bones.size(), 1u);
        EXPECT_EQ(back->Bones[0].Transform.M41, 2.0f);
        EXPECT_EQ(back->Bones[0].Transform.M42, 4.0f);
        EXPECT_TRUE(back->Meshes.empty());

        ModelData none;
        std::ostringstream empty;
        ModelContent::WriteModelDataContent(empty, none, Matrix::Identity);
        EXPECT_EQ(empty.str(), std::string(12, '\0'));
        ModelData nameless;
        nameless.Bones.push_back(ModelBoneData{});
        std::ostringstream refused;
        EXPECT_THROW(ModelContent::WriteModelDataContent(refused, nameless, Matrix::Identity), ArgumentNullException);
    }

    namespace
    {
        class FontContentGlTest : public ContentDescriptionTest
        {
        protected:
            Tests::GlTestContext context;
        };
    } // namespace

    TEST_F(FontContentGlTest, KerningFormAndRefillingAFont)
    {
        auto sheet = std::make_shared<Image>(19, 12, Color::Magenta);
        for (int cell = 0; cell < 2; ++cell)
            for (int y = 1; y < 11; ++y)
                for (int x = 1 + cell * 9; x < 9 + cell * 9; ++x)
                    sheet->SetPixel(x, y,
                                    y > 3 && x % 9 > 2 && x % 9 < 6 ? Color(255, 255, 255, 255) : Color::Transparent);
        GlyphFontBuilder::Parameters parameters;
        parameters.FirstCode = u'a';
        parameters.FallbackCode = u'a';
        auto built = GlyphFontBuilder::Build(sheet, parameters, false);
        built->SetKerning(u'a', u'b', -2.0f);
        std::ostringstream out;
        FontContent::WriteFont(out, *built, 1, ImageFileFormat::Png);
        std::string stored = std::move(out).str();
        // 99 glyph records (codes 0 to 98), each a one-byte code and seven floats.
        std::size_t kerning = 4 + 99 * 29 + 4 + 8 + 4 + 1;
        std::int32_t count;
        std::memcpy(&count, stored.data() + kerning, 4);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(stored.substr(kerning + 4, 7), std::string("\x61\x62\xFE\xFF\xFF\xFF\x0F", 7))
            << "a negative amount takes five 7-bit bytes";

        auto shared = std::make_shared<const std::string>(stored);
        auto font = std::make_shared<GlyphFont>();
        for (int i = 0; i < 2; ++i)
        {
            MemoryReadStream in(std::vector<std::uint8_t>(stored.begin(), stored.end()));
            std::shared_ptr<Texture> before = font->Texture;
            FontContent::ReadFontContent(in, *font);
            ASSERT_TRUE(font->Texture);
            EXPECT_NE(font->Texture, before);
            if (before)
            {
                EXPECT_TRUE(before->IsDisposed()) << "the first texture is released by the refill";
            }
        }
        EXPECT_EQ(font->GetKerning(u'a', u'b'), -2.0f);
        EXPECT_EQ(font->KerningCount(), 1);
        EXPECT_EQ(font->MaxGlyphCode, u'b');
        EXPECT_EQ(&font->GetGlyph(u' '), font->FallbackGlyph.get());
        font->Dispose();
    }
} // namespace ContentDescriptionTests
