/*
 * Checks that pictures survive the way from a render target through an image file and back into an
 * image, a target or a texture. The tests draw or fill known pixels, save them to a temp file, a
 * string stream or a data: path, then compare what is loaded with the source. PNG is lossless, so
 * whole pictures can be compared for equality.
 */
#include "GraphicsGlFixture.h"

#include "engine/graphics/BuiltinShader2.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace RenderTargetFileGlTests
{
    using namespace Engine;
    using namespace GraphicsTests;

    namespace
    {
        using RenderTargetFileGlTest = GraphicsGlTest;
    }

    TEST_F(RenderTargetFileGlTest, ARenderedTargetSavesAsAnImageFile)
    {
        auto target = std::make_shared<RenderTarget>(8, 8, 1, TextureFormat::Rgba8888, DepthFormat::Depth16);
        GraphicsDevice::RenderTarget(target);
        GraphicsDevice::Clear(Color(0, 0, 0, 255), 1.0f);
        // A red quad over the upper half of clip space: the top half of the picture.
        BuiltinShader2 shader(false, false, false, false);
        shader.Color(Vector4(1.0f, 0.0f, 0.0f, 1.0f));
        // In clip space y runs from 1 down to 0, which covers rows 0 to 3 of the 8. So (3, 3) is
        // the last red pixel checked and (3, 4) the first black one.
        const PositionTexture quad[4] = {{-1, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {-1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}};
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        GraphicsDevice::RasterizerState(RasterizerState::CullNone());
        GraphicsDevice::DrawUserIndexedPrimitives(PrimitiveType::TriangleList, &shader, PositionTextureDeclaration(),
                                                  quad, 4, 0, 4, indices, 6, 0, 6);

        Tests::TempFolder folder;
        std::string file = (folder.Path() / "target.png").string();
        {
            // The block ends the stream's life, which flushes and closes the file before it is
            // opened for reading.
            std::ofstream stream(file, std::ios::binary);
            target->Save(stream, ImageFileFormat::Png, true);
        }
        std::ifstream input(file, std::ios::binary);
        auto image = ImageFile::Load(input);
        ASSERT_EQ(image->Width, 8);
        ASSERT_EQ(image->Height, 8);
        EXPECT_EQ(image->GetPixel(3, 0), Color(255, 0, 0, 255));
        EXPECT_EQ(image->GetPixel(3, 3), Color(255, 0, 0, 255));
        EXPECT_EQ(image->GetPixel(3, 4), Color(0, 0, 0, 255));
        EXPECT_EQ(image->GetPixel(3, 7), Color(0, 0, 0, 255));
        EXPECT_EQ(image->Pixels, target->GetImage()->Pixels);

        RenderTarget narrow(4, 4, 1, TextureFormat::Rgba5551, DepthFormat::None);
        std::ostringstream refused;
        // A 5551 target cannot be saved, and the refusal must come before the first byte reaches
        // the stream.
        EXPECT_THROW(narrow.Save(refused, ImageFileFormat::Png, true), InvalidOperationException);
        EXPECT_TRUE(refused.str().empty());
    }

    TEST_F(RenderTargetFileGlTest, LoadedImagesArePremultipliedWhenAsked)
    {
        auto image = std::make_shared<Image>(2, 2);
        image->Pixels = {Color(255, 128, 10, 128), Color(255, 255, 255, 255), Color(0, 0, 0, 0),
                         Color(10, 20, 30, 255)};
        std::stringstream file;
        ImageFile::Save(*image, file, ImageFileFormat::Png, true);

        file.seekg(0);
        auto straight = RenderTarget::Load(file, false, 1);
        EXPECT_EQ(straight->GetImage()->Pixels, image->Pixels);
        file.clear();
        file.seekg(0);
        auto premultiplied = RenderTarget::Load(file, true, 1);
        // Each colour channel is scaled by alpha / 255: 255 * 128 / 255 = 128, 128 * 128 / 255 =
        // 64.25 gives 64, and 10 * 128 / 255 = 5.02 gives 5.
        EXPECT_EQ(premultiplied->GetImage()->GetPixel(0, 0), Color(128, 64, 5, 128));
        // A load may leave the stream in the end or fail state, and seekg does nothing while the
        // fail bit is set, so clear comes first.
        file.clear();
        file.seekg(0);
        auto texture = Texture::Load(file, true, 2);
        EXPECT_EQ(texture->MipLevelsCount(), 2);
        EXPECT_EQ(texture->Width(), 2);
    }

    TEST_F(RenderTargetFileGlTest, StoragePathsSaveAndLoad)
    {
        Tests::TempFolder folder;
        const char* previous = std::getenv("XDG_DATA_HOME");
        // The text is copied at once because setenv may invalidate the pointer that getenv
        // returned.
        std::string saved = previous ? previous : "";
        setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);

        auto target = std::make_shared<RenderTarget>(4, 2, 1, TextureFormat::Rgba8888, DepthFormat::None);
        GraphicsDevice::RenderTarget(target);
        // The colour is opaque, so loading with premultiplication would not alter it either.
        GraphicsDevice::Clear(Color(10, 200, 30, 255));
        GraphicsDevice::RenderTarget(nullptr);
        target->Save("data:shot.png", ImageFileFormat::Png, false);
        auto loaded = RenderTarget::Load("data:shot.png", false, 1);
        EXPECT_EQ(loaded->Width(), 4);
        EXPECT_EQ(loaded->GetImage()->Pixels, target->GetImage()->Pixels);
        EXPECT_EQ(Texture::Load("data:shot.png", true, 1)->Height(), 2);
        EXPECT_THROW(Texture::Load("data:missing.png", false, 1), FileNotFoundException);

        // An unset variable and an empty one are different states, so the null check decides which
        // is restored. The checks above use EXPECT because a failing ASSERT would return before
        // this point.
        if (previous)
            setenv("XDG_DATA_HOME", saved.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
} // namespace RenderTargetFileGlTests
