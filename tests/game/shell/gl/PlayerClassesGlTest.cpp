// The two player classes with the shipped content: each class's figure and outer layer looked up
// through its entity template, the error for any other class, and the eight built-in skins loaded
// as shipped textures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/Texture.h"
#include "engine/math/Vector3.h"
#include "engine/media/ContentCache.h"
#include "entity/ValueTree.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/GameTypes.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/shell/content/TexturePackCache.h"
#include "game/subsystems/world/PlayerData.h"
#include "tests/engine/graphics/gl/GraphicsGlFixture.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempFolder.h"

namespace PlayerClassesGlTests
{
    using namespace Game;

    namespace
    {
        // Takes class numbers and skin names through SkinPackManager and compares what comes back
        // with the same objects fetched straight from the content cache. The fixture sets up the
        // static state that these lookups share (the content tables, the looked-up models and the
        // XDG_DATA_HOME variable) before each test, and clears or restores it afterwards. One test
        // goes from a class number to its template and models, the other from the pack list to
        // textures. Both compare shared pointers, so a pass proves one shared object and not
        // merely equal content.
        class PlayerClassesGlTest : public GraphicsTests::GraphicsGlTest
        {
        protected:
            void SetUp() override
            {
                // The base fixture is set up first and torn down last, so everything this fixture
                // does happens while the base is still up.
                GraphicsGlTest::SetUp();
                Tests::AddShippedContent();
                RegisterGameTypes();
                // Reset comes before Initialize so that tables left by an earlier test in the same
                // process are not carried over.
                ContentTableManager::Reset();
                ContentTableManager::Initialize();
                SkinPackManager::ResetModels();
                // A user data folder of the test's own, without skins of the user's.
                const char* previous = std::getenv("XDG_DATA_HOME");
                // Copied into a string at once, because the setenv below may invalidate the
                // pointer that getenv returned.
                saved = previous ? previous : "";
                // Must come before SkinPackManager::Initialize, which is to work with the
                // temporary folder. The last argument, 1, overwrites a value that is already set.
                setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
                SkinPackManager::Initialize();
            }
            void TearDown() override
            {
                SkinPackManager::ResetModels();
                ContentTableManager::Reset();
                if (saved.empty())
                    unsetenv("XDG_DATA_HOME");
                else
                    setenv("XDG_DATA_HOME", saved.c_str(), 1);
                GraphicsGlTest::TearDown();
            }

            static std::shared_ptr<Engine::Model> Shipped(const std::string& name)
            {
                return Engine::ContentCache::Get<std::shared_ptr<Engine::Model>>(name);
            }

            // googletest makes a new fixture object for each test, so each test gets its own
            // folder, and the folder outlives TearDown.
            Tests::TempFolder data;
            std::string saved;
        };
    } // namespace

    TEST_F(PlayerClassesGlTest, EachClassHasTheFigureAndTheOuterLayerOfItsTemplate)
    {
        // One row for each player class: its template name, the content names of its two models,
        // and the Y size expected of its body box.
        struct Case
        {
            int PlayerClass;
            const char* Template;
            const char* Figure;
            const char* Outer;
            float Height;
        };
        const Case cases[] = {{0, "Player", "Models/Players/Walker", "Models/Players/WalkerOuter", 1.8f},
                              {1, "PlayerClimber", "Models/Players/Climber", "Models/Players/ClimberOuter", 1.72f}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.PlayerClass);
            EXPECT_EQ(std::string(PlayerData::TemplateNameOfClass(c.PlayerClass)), c.Template);
            std::shared_ptr<Engine::Model> figure = SkinPackManager::GetModelForClass(c.PlayerClass);
            std::shared_ptr<Engine::Model> outer = SkinPackManager::GetSecondModelForClass(c.PlayerClass);
            EXPECT_EQ(figure, Shipped(c.Figure));
            EXPECT_EQ(outer, Shipped(c.Outer));
            EXPECT_EQ(SkinPackManager::GetModelForClass(c.PlayerClass), figure) << "kept after the first lookup";
            // The figure: six bones with a mesh each; the outer layer: the same bones, no hands.
            ASSERT_EQ(figure->Bones().Count(), 6);
            EXPECT_EQ(figure->Meshes().Count(), 6);
            ASSERT_EQ(outer->Bones().Count(), 6);
            // Four meshes over six bones: the hands keep their bones but have no geometry. That is
            // why the bone lookups below succeed for Hand1 and Hand2 while the mesh lookup of
            // Hand1 gives null.
            EXPECT_EQ(outer->Meshes().Count(), 4);
            for (const char* bone : {"Body", "Head", "Leg1", "Leg2", "Hand1", "Hand2"})
            {
                EXPECT_NE(figure->FindBone(bone, false), nullptr) << bone;
                EXPECT_NE(outer->FindBone(bone, false), nullptr) << bone;
            }
            EXPECT_EQ(outer->FindMesh("Hand1", false), nullptr);

            // The second class's template inherits the whole player and changes its build.
            auto values = ContentTableManager::FindTemplate(c.Template, true);
            EXPECT_EQ(values->GetTree("Model").GetValue<std::string>("TypeName"), "Game::CreatureModelE");
            EXPECT_EQ(values->GetTree("OuterModel").GetValue<std::string>("TypeName"), "Game::FollowerModelComponent");
            // Compared exactly, so the number read from the template must be the very float
            // written in the row. This differs between the rows, while the toughness below is 12
            // in both.
            EXPECT_EQ(values->GetTree("Body").GetValue<Engine::Vector3>("BoxSize").Y, c.Height);
            EXPECT_EQ(values->GetTree("Health").GetValue<float>("Toughness"), 12.0f);
            EXPECT_EQ(values->GetTree("Player").GetValue<std::string>("TypeName"), "Game::PlayerComponent");
        }
        EXPECT_NE(SkinPackManager::GetModelForClass(0), SkinPackManager::GetModelForClass(1));
        // -1 and 2 lie just outside the valid classes 0 and 1; 7 lies well beyond them.
        for (int bad : {-1, 2, 7})
        {
            EXPECT_THROW(SkinPackManager::GetModelForClass(bad), Engine::InvalidOperationException) << bad;
            EXPECT_THROW(SkinPackManager::GetSecondModelForClass(bad), Engine::InvalidOperationException) << bad;
        }
    }

    TEST_F(PlayerClassesGlTest, EveryBuiltInSkinIsAShippedTextureOfItsOwn)
    {
        SkinPackManager::UpdatePackList();
        const auto& names = SkinPackManager::PackNames();
        ASSERT_EQ(names.size(), 8u) << "no skins of the user's in this folder";
        // A set of addresses: two names sharing one texture would collapse into one entry, so a
        // final size of 8 proves eight separate textures.
        std::set<Engine::Texture*> textures;
        SkinTextureCache cache;
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            const std::string& name = names[i];
            SCOPED_TRACE(name);
            EXPECT_TRUE(SkinPackManager::IsBuiltIn(name));
            // This relies on the order of the list: indices 0 to 3 belong to the first class and 4
            // to 7 to the second.
            EXPECT_EQ(SkinPackManager::IsFirstPlayerClass(name), i < 4) << "four skins for each class";
            std::shared_ptr<Engine::Texture> texture = SkinPackManager::LoadTexture(name);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->Width(), 64);
            EXPECT_EQ(texture->Height(), 64);
            EXPECT_TRUE(Engine::ContentCache::Contains(texture));
            // The content name is the prefix followed by the skin name without its first
            // character, which only the pack list uses.
            EXPECT_EQ(Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(SkinPackManager::SkinContentPrefix +
                                                                                  name.substr(1)),
                      texture);
            EXPECT_EQ(cache.GetTexture(name), texture);
            textures.insert(texture.get());
        }
        EXPECT_EQ(textures.size(), 8u);
        EXPECT_TRUE(Engine::ContentCache::Contains(
            Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(SkinPackManager::DefaultSkinName)));
        // The shipped skins belong to the content cache: clearing a skin cache leaves them alone.
        cache.Clear();
        // The raw pointers can still be followed here because the content cache, and not the skin
        // cache just cleared, keeps the textures alive.
        for (Engine::Texture* texture : textures)
            EXPECT_FALSE(texture->IsDisposed());
    }
} // namespace PlayerClassesGlTests
