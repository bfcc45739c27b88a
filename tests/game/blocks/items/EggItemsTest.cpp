// The eggs: their kinds read from a template database (small ones of the tests' own, and the shipped
// one), the data bits, names, use values, wear, catalogue and boiling recipes, and where each kind's
// texture lies.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "entity/TemplateDatabaseXml.h"
#include "entity/TemplateTypeSet.h"
#include "entity/XmlHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/items/ShellModelItemBlocks.h"
#include "game/blocks/items/TemplateDefinedItemBlock.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/GameTypes.h"
#include "game/terrain/CellValue.h"
#include "tests/entity/TestDatabase.h"
#include "tests/game/blocks/BlockTestSupport.h"
#include "tests/support/GlTestContext.h"

namespace EggItemsTests
{
    namespace
    {
        using Engine::Color;
        using Engine::Vector2;
        using Game::CellValue;
        using Game::TemplateDefinedItemBlock;

        // Block number shared by the tests in this file. They combine it with data bits through
        // CellValue::Make, which gives the values that the egg block reads its kind and states
        // from.
        constexpr int Egg = TemplateDefinedItemBlock::Index;

        // One definition of a kind of egg; what it leaves out it inherits from the egg kind template.
        struct Kind
        {
            const char* Layer;
            // Position in the block's list of kinds. -1 is also the template's inherited value and
            // leaves the definition out of the list.
            int Index;
            const char* Name = "Hen";
            float Use = 0.0f;
            bool Show = true;
            // A negative slot means that Database writes no TextureSlot parameter, so the kind
            // falls back to the 250 of its template.
            int Slot = -1;
            Vector2 Scale = Vector2(1.0f, 1.0f);
            bool Swap = false;
            float ItemScale = 2.0f;
            Color Tint = Color(250, 240, 220);
        };

        // A template database holding the egg kind template (with the game's fixed identifier), the given
        // definitions each nested in a parameter set named after its layer, and a parameter set with an
        // index that does not inherit from the kind, which counts for nothing.
        std::shared_ptr<Entities::TemplateTypeSet> Database(const std::vector<Kind>& kinds)
        {
            // Counts up in decimal from 256. The fixed part ends in nine zeros, so a three-digit
            // number completes the last group of twelve. The lambda holds the counter by
            // reference, which makes each identifier in one database different. Past 999 the group
            // would grow to thirteen digits.
            int next = 0x100;
            auto id = [&next] { return "00000000-0000-0000-0000-000000000" + std::to_string(next++); };
            std::string objects =
                R"(<Folder Name="Items" Guid=")" + id() + R"("><ContainerTemplate Name="Eggs" Guid=")" + id() +
                R"("><ParameterSet Name="EggKind" Guid=")" + TemplateDefinedItemBlock::KindTemplateId + R"(">
              <Parameter Name="Index" Value="-1" Type="int"/>
              <Parameter Name="ShowInCatalogue" Value="true" Type="bool"/>
              <Parameter Name="DisplayName" Value="" Type="string"/>
              <Parameter Name="UseValue" Value="0" Type="float"/>
              <Parameter Name="Tint" Value="255,255,255" Type="Color"/>
              <Parameter Name="TextureScale" Value="1, 1" Type="Vector2"/>
              <Parameter Name="SwapTextureAxes" Value="false" Type="bool"/>
              <Parameter Name="ItemScale" Value="2" Type="float"/>
              <Parameter Name="TextureSlot" Value="250" Type="int"/>
            </ParameterSet>
            <ParameterSet Name="Stray" Guid=")" +
                id() + R"("><Parameter Name="Index" Value="0" Type="int"/></ParameterSet>)";
            std::vector<std::string> layers;
            for (const Kind& kind : kinds)
            {
                // Templates nested in one template have names of their own: a layer named again is numbered.
                std::string layer = kind.Layer;
                // The number added is the count of layers so far: three kinds named Hen become
                // Hen, Hen1 and Hen2. Tests that look a kind up by its layer must therefore give
                // distinct layer names.
                if (std::find(layers.begin(), layers.end(), layer) != layers.end())
                    layer += std::to_string(layers.size());
                layers.push_back(layer);
                // The outer set carries the layer name and inherits nothing. The inner set, named
                // Egg in each layer, inherits from the kind template and holds the parameters. The
                // block reports the outer name as the entry's TemplateName, as the lookups with
                // FindEntry show.
                objects += R"(<ParameterSet Name=")" + layer + R"(" Guid=")" + id() +
                           R"("><ParameterSet Name="Egg" Guid=")" + id() + R"(" InheritsFrom=")" +
                           TemplateDefinedItemBlock::KindTemplateId + R"(">)";
                auto parameter = [&](const char* name, const std::string& value, const char* type) {
                    objects += R"(<Parameter Name=")" + std::string(name) + R"(" Value=")" + value + R"(" Type=")" +
                               type + R"("/>)";
                };
                parameter("Index", std::to_string(kind.Index), "int");
                parameter("DisplayName", kind.Name, "string");
                parameter("UseValue", std::to_string(kind.Use), "float");
                parameter("ShowInCatalogue", kind.Show ? "true" : "false", "bool");
                // Leaving the parameter out, instead of writing -1, is what lets a test check that
                // the slot is inherited.
                if (kind.Slot >= 0)
                    parameter("TextureSlot", std::to_string(kind.Slot), "int");
                // std::to_string prints floats with six decimals, so a scale of 0.5 is written as
                // "0.500000, 0.500000". Values needing finer steps would be rounded here before
                // the block reads them.
                parameter("TextureScale", std::to_string(kind.Scale.X) + ", " + std::to_string(kind.Scale.Y),
                          "Vector2");
                parameter("SwapTextureAxes", kind.Swap ? "true" : "false", "bool");
                parameter("ItemScale", std::to_string(kind.ItemScale), "float");
                // Written as red, green and blue in the same three-part form as the template's
                // default. Alpha is not passed on.
                parameter("Tint",
                          std::to_string(kind.Tint.R()) + "," + std::to_string(kind.Tint.G()) + "," +
                              std::to_string(kind.Tint.B()),
                          "Color");
                objects += "</ParameterSet></ParameterSet>";
            }
            objects += "</ContainerTemplate></Folder>";
            // EntityTests::TypesXml comes before the objects and is shared with the entity tests.
            // The root identifier ends in ff, which the decimal identifiers made above can never
            // equal.
            const std::string xml =
                std::string("<Templates>") + EntityTests::TypesXml +
                R"(<Modules><Module Name="Engine"/></Modules><Objects RootGuid="00000000-0000-0000-0000-0000000000ff">)" +
                objects + "</Objects></Templates>";
            auto document = Entities::XmlHelpers::LoadXmlFromString(xml, false);
            return std::make_shared<Entities::TemplateTypeSet>(Entities::TemplateDatabaseXml::Load(document.Root()));
        }

        class EggItemsTest : public ::testing::Test
        {
        protected:
            // The fixture's block is built by hand and not taken from the registry, so the two
            // strings the tests depend on are set here. DisplayName is what an unknown kind is
            // called, and CraftingId begins the ingredients of the boiling recipes, as in "egg:2".
            void SetUp() override
            {
                BlockTests::AddShippedContent();
                Game::RegisterGameTypes();
                block.DisplayName = "Egg";
                block.CraftingId = "egg";
            }

            // The egg block initialised from the given kinds.
            void Load(const std::vector<Kind>& kinds) { block.Initialize(*Database(kinds)); }

            static int Value(int data) { return CellValue::Make(Egg, 0, data); }
            // Builds the data from the inside out: the index first, then bit 0 for boiled and bit
            // 1 for laid. EggOf(2, false, true) has data 0x22, and EggOf(0, true) has data 1. The
            // wear bit 16 stays clear, so these are always fresh eggs.
            static int EggOf(int index, bool boiled = false, bool laid = false)
            {
                return Value(TemplateDefinedItemBlock::SetStateB(
                    TemplateDefinedItemBlock::SetStateA(TemplateDefinedItemBlock::SetIndex(0, index), boiled), laid));
            }

            // Declared before the block so that it is constructed first and destroyed last. The
            // graphics context thus exists for the whole life of the block and its meshes.
            Tests::GlTestContext context;
            TemplateDefinedItemBlock block;
        };

        // The egg model as authored, under its bone alone.
        Game::BlockMesh& AuthoredEgg()
        {
            // Filled at the first call and kept for the rest of the process. The first call has to
            // come from a running test, after the content has been added, because the model is
            // fetched then. The count check stops later calls from adding the part again.
            static Game::BlockMesh mesh;
            if (mesh.Vertices.Count() == 0)
                Game::ModelBlockRecipe::AddPart(mesh,
                                                Game::ModelBlockRecipe::GetMesh(TemplateDefinedItemBlock::ModelName,
                                                                                TemplateDefinedItemBlock::MeshName),
                                                Engine::Matrix::Identity);
            return mesh;
        }
    } // namespace

    // Pins the layout of the data: bit 0 is state A, bit 1 is state B and bits 4 to 15 hold the
    // index. Stored values depend on it, so moving a bit would change what existing eggs are.
    TEST(EggDataTest, StateBitsAndTheIndexKeepEveryOtherBit)
    {
        struct Case
        {
            int Data;
            bool A, B;
            int Index;
        };
        // 0x10073 shows the fields side by side: the low digit 3 sets both states, the next digits
        // give index 7, and bit 16 belongs to neither. 0x0FFF0 has the largest index, 0xFFF, with
        // both states clear.
        for (const Case& c :
             {Case{0, false, false, 0}, Case{1, true, false, 0}, Case{2, false, true, 0},
              Case{0x3FFFF, true, true, 0xFFF}, Case{0x10073, true, true, 7}, Case{0x0FFF0, false, false, 0xFFF}})
        {
            EXPECT_EQ(TemplateDefinedItemBlock::GetStateA(c.Data), c.A) << c.Data;
            EXPECT_EQ(TemplateDefinedItemBlock::GetStateB(c.Data), c.B) << c.Data;
            EXPECT_EQ(TemplateDefinedItemBlock::GetIndex(c.Data), c.Index) << c.Data;
        }
        // Index 5 goes to bits 4 to 15 as 0x50, while the low digit F and bits 16 and 17 stay as
        // they were.
        EXPECT_EQ(TemplateDefinedItemBlock::SetIndex(0x3000F, 5), 0x3005F);
        EXPECT_EQ(TemplateDefinedItemBlock::SetIndex(0x3FFFF, 0), 0x3000F);
        // An index too large for twelve bits is cut and does not spill into the wear bit: 0x1003
        // keeps 0x003, which is stored as 0x30.
        EXPECT_EQ(TemplateDefinedItemBlock::SetIndex(0, 0x1003), 0x30);
        EXPECT_EQ(TemplateDefinedItemBlock::SetStateA(0x3FFFE, true), 0x3FFFF);
        EXPECT_EQ(TemplateDefinedItemBlock::SetStateA(0x3FFFF, false), 0x3FFFE);
        EXPECT_EQ(TemplateDefinedItemBlock::SetStateB(0x3FFFD, true), 0x3FFFF);
        EXPECT_EQ(TemplateDefinedItemBlock::SetStateB(0x3FFFF, false), 0x3FFFD);
    }

    TEST_F(EggItemsTest, KindsAreListedByTheirIndexWhateverTheOrderOfTheirDefinitions)
    {
        // The same three kinds in different orders of definition. The last order begins with a
        // kind of index -1, which must take no place in the list, so three entries are expected
        // there too.
        const std::vector<std::vector<int>> orders{{2, 0, 1}, {1, 2, 0}, {0, 1, 2}, {-1, 1, 2, 0}};
        for (const std::vector<int>& order : orders)
        {
            SCOPED_TRACE(::testing::PrintToString(order));
            static const char* layers[] = {"Hen", "Duck", "Gull"};
            std::vector<Kind> kinds;
            // The use value equals the index, so an entry that was sorted into the right place but
            // kept another kind's parameters would be noticed.
            for (int index : order)
                kinds.push_back(index < 0 ? Kind{"Nobody", -1, "Nothing"}
                                          : Kind{layers[index], index, layers[index], static_cast<float>(index)});
            // A new block for each order, so that entries from the previous pass cannot satisfy
            // the checks.
            TemplateDefinedItemBlock egg;
            egg.Initialize(*Database(kinds));
            ASSERT_EQ(egg.Entries().Count(), 3);
            for (int i = 0; i < 3; ++i)
            {
                const Game::TemplateItemEntry& entry = *egg.Entries()[i];
                EXPECT_EQ(entry.Index, i);
                EXPECT_EQ(entry.DisplayName, layers[i]);
                EXPECT_EQ(entry.TemplateName, layers[i]);
                EXPECT_EQ(entry.UseValue, static_cast<float>(i));
                // Looks up with both state bits set (data 3) to show that they play no part in
                // finding the entry. Addresses are compared because GetEntry must give the listed
                // object itself and not an equal one.
                EXPECT_EQ(&egg.GetEntry(TemplateDefinedItemBlock::SetIndex(3, i)), &entry);
                EXPECT_EQ(egg.FindEntry(layers[i]), &entry);
            }
            EXPECT_EQ(egg.FindEntry("Nobody"), nullptr);
            // Stray has index 0 in each database made here. If it counted, it would repeat the
            // index of Hen. It is passed over because it does not inherit from the kind template.
            EXPECT_EQ(egg.FindEntry("Stray"), nullptr);
            // With three entries, index 3 is the first one beyond the end, so this is the boundary
            // of the check.
            EXPECT_THROW(egg.GetEntry(TemplateDefinedItemBlock::SetIndex(0, 3)), Engine::IndexOutOfRangeException);
        }
    }

    // The list of kinds is addressed by the index stored in the data, so the indices must run from
    // 0 without gaps or repeats and fit in twelve bits. Initialize refuses the whole set
    // otherwise.
    TEST_F(EggItemsTest, AGapARepeatOrATooLargeIndexStopsTheBlockNamingTheIndex)
    {
        struct Case
        {
            std::vector<int> Indices;
            const char* Named;
        };
        // In turn: 1 is missing; 0 is missing, since -1 does not fill it; 1 is given twice; and
        // 4096 is one more than the largest index of twelve bits, 4095. The full stop in the
        // expected text keeps "index 1." from matching a message about index 10.
        const Case cases[] = {
            {{0, 2}, "index 1."},
            {{-1, 1}, "index 0."},
            {{1, 0, 1}, "index 1."},
            {{0, 1, 4096}, "4096"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(::testing::PrintToString(c.Indices));
            std::vector<Kind> kinds;
            for (int index : c.Indices)
                kinds.push_back(Kind{"Hen", index});
            TemplateDefinedItemBlock egg;
            try
            {
                egg.Initialize(*Database(kinds));
                // Reached when Initialize accepts the set. ADD_FAILURE records the failure without
                // leaving the loop, so the remaining cases still run.
                ADD_FAILURE() << "no error";
            }
            catch (const Engine::InvalidOperationException& e)
            {
                EXPECT_NE(std::string(e.what()).find(c.Named), std::string::npos) << e.what();
            }
            // A refused set leaves the block with no entries at all, not with those read before
            // the error was found.
            EXPECT_EQ(egg.Entries().Count(), 0);
        }
        // Without any kind the block has none, and without a loaded database it cannot start.
        Load({});
        EXPECT_EQ(block.Entries().Count(), 0);
        EXPECT_TRUE(block.EnumerateCatalogValues().empty());
        EXPECT_TRUE(block.EnumerateOwnRecipes().empty());
        // Whether the tables are loaded is shared by the whole process, so another test may
        // already have loaded them. The check for the error makes sense only while they are not.
        if (!Game::ContentTableManager::IsLoaded())
        {
            TemplateDefinedItemBlock unloaded;
            EXPECT_THROW(unloaded.Initialize(), Engine::InvalidOperationException);
        }
    }

    TEST_F(EggItemsTest, NamesUseValuesAndSicknessFollowTheStates)
    {
        // One kind that feeds and one that does not. The second shows that a use value of 0 stays
        // 0 after boiling and also switches rotting off.
        Load({Kind{"Hen", 0, "Marsh Hen", 4.0f}, Kind{"Beetle", 1, "Beetle", 0.0f}});
        block.SicknessProbability = 0.3f;
        block.RotPeriod = 500;
        struct Case
        {
            int Value;
            const char* Name;
            float Use;
            float Sickness;
            int Rot;
        };
        // Boiling multiplies the use value by 1.5 (4.0 becomes 6.0), brings the sickness down to 0
        // and decides the name whatever the laid bit says. "(Fertile)" appears while both bits are
        // clear. The rot period is the block's 500 for a kind that feeds and 0 for one that does
        // not.
        const Case cases[] = {
            {EggOf(0), "Marsh Hen Egg (Fertile)", 4.0f, 0.3f, 500},
            {EggOf(0, false, true), "Marsh Hen Egg", 4.0f, 0.3f, 500},
            {EggOf(0, true, false), "Boiled Marsh Hen Egg", 6.0f, 0.0f, 500},
            {EggOf(0, true, true), "Boiled Marsh Hen Egg", 6.0f, 0.0f, 500},
            {EggOf(1), "Beetle Egg (Fertile)", 0.0f, 0.3f, 0},
            {EggOf(1, true, false), "Boiled Beetle Egg", 0.0f, 0.0f, 0},
            // A stored kind that the database no longer has: the block's own name, and nothing to eat.
            {EggOf(9), "Egg", 0.0f, 0.3f, 0},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            EXPECT_EQ(block.GetDisplayName(nullptr, c.Value), c.Name);
            EXPECT_FLOAT_EQ(block.GetNutritionalValue(c.Value), c.Use);
            EXPECT_FLOAT_EQ(block.GetSicknessProbability(c.Value), c.Sickness);
            EXPECT_EQ(block.GetRotPeriod(c.Value), c.Rot);
            // The value left when the egg is used up is the same for all the cases, including the
            // unknown kind.
            EXPECT_EQ(block.GetDamageDestructionValue(c.Value), 246);
        }
    }

    // Bit 16 lies just above the index, so a mistake in the mask would turn the egg into another
    // kind or touch bit 17.
    TEST_F(EggItemsTest, TheWearCounterIsDataBitSixteenAlone)
    {
        Load({Kind{"Hen", 0}});
        struct Case
        {
            int Data;
            int Counter;
            int Expected;
        };
        // Counts above 1 stay at 1, below 0 at 0: the egg is as worn as it can be, never fresh again.
        const Case cases[] = {
            {0x00073, 3, 0x10073}, {0x00073, 1, 0x10073},  {0x10073, 0, 0x00073},
            {0x2FFF3, 2, 0x3FFF3}, {0x3FFFF, -1, 0x2FFFF}, {0x00000, 4096, 0x10000},
        };
        for (const Case& c : cases)
        {
            // The middle argument 5 is there to show that changing the counter leaves the rest of
            // the cell value alone.
            const int worn = block.SetDataCounter(CellValue::Make(Egg, 5, c.Data), c.Counter);
            EXPECT_EQ(worn, CellValue::Make(Egg, 5, c.Expected)) << c.Data << " " << c.Counter;
            EXPECT_EQ(block.GetDataCounter(worn), (c.Expected >> 16) & 1) << c.Data << " " << c.Counter;
        }
    }

    TEST_F(EggItemsTest, TheCatalogueListsShownKindsAndTheBoiledEggsOfThoseThatFeed)
    {
        // The four kinds cover the choices: Hen and Duck feed and are shown, Beetle is shown but
        // does not feed, and Ash feeds but is hidden. Hence Hen and Duck are listed raw and
        // boiled, Beetle raw alone, and Ash not at all.
        Load({Kind{"Hen", 0, "Hen", 4.0f}, Kind{"Beetle", 1, "Beetle", 0.0f}, Kind{"Ash", 2, "Ash", 5.0f, false},
              Kind{"Duck", 3, "Duck", 2.5f}});
        EXPECT_EQ(block.EnumerateCatalogValues(),
                  (std::vector<int>{EggOf(0), EggOf(0, true), EggOf(1), EggOf(3), EggOf(3, true)}));
        // Every kind draws, each at its own scale; a kind beyond the list draws nothing.
        for (int index = 0; index < 5; ++index)
        {
            // A new renderer for each kind, so that the count below holds the vertices of one egg.
            Engine::BatchRenderer3D renderer;
            block.DrawAsItem(renderer, EggOf(index, true, true), Color::White, 1.0f, Engine::Matrix::Identity, nullptr);
            // Summed over the batches, which makes the check independent of how the renderer
            // divides its work. Index 4 is one past the last kind and must add nothing, without an
            // error.
            int drawn = 0;
            for (const auto& batch : renderer.TexturedBatches())
                drawn += batch->TriangleVertices.Count();
            EXPECT_EQ(drawn, index < 4 ? block.Entries()[index]->Mesh.Vertices.Count() : 0) << index;
        }
    }

    TEST_F(EggItemsTest, EachKindThatFeedsBoilsFreshOrWornInAPailOfWater)
    {
        Load({Kind{"Hen", 0, "Hen", 4.0f}, Kind{"Beetle", 1, "Beetle", 0.0f}, Kind{"Ash", 2, "Ash", 5.0f, false}});
        // Kept to the end of the test. While these recipes are alive, a second list cannot reuse
        // their addresses, so the last comparison of pointers truly tells new objects from old
        // ones.
        auto recipes = block.EnumerateOwnRecipes();
        // Two feeding kinds, each fresh and worn, make four. Ash is hidden from the catalogue yet
        // still boils, while Beetle has no recipe. The count is asserted because the loop below
        // uses it to index the four cases.
        ASSERT_EQ(recipes.size(), 4u);
        struct Case
        {
            int Index;
            const char* Egg;
        };
        // Laid (bit 1), the kind's index in bits 4-15 and the counter in bit 16.
        const Case cases[] = {{0, "egg:2"}, {0, "egg:65538"}, {2, "egg:34"}, {2, "egg:65570"}};
        for (std::size_t i = 0; i < recipes.size(); ++i)
        {
            const Game::CraftingRecipe& recipe = *recipes[i];
            SCOPED_TRACE(cases[i].Egg);
            EXPECT_EQ(recipe.Ingredients[0], cases[i].Egg);
            EXPECT_EQ(recipe.Ingredients[1], Game::FilledShell113TintedBlock::WaterIngredient);
            for (std::size_t cell = 2; cell < 9; ++cell)
                EXPECT_TRUE(recipe.Ingredients[cell].empty()) << cell;
            // Fresh and worn eggs give the same result: bit 0 set, with the laid and wear bits
            // clear. For kind 2 that is data 0x21.
            EXPECT_EQ(recipe.ResultValue, EggOf(cases[i].Index, true));
            EXPECT_EQ(recipe.ResultCount, 1);
            EXPECT_EQ(recipe.RemainsValue, Game::FilledShell189TintedBlock::Index);
            EXPECT_EQ(recipe.RemainsCount, 1);
            EXPECT_EQ(recipe.RequiredHeatLevel, 1.0f);
            EXPECT_EQ(recipe.RequiredPlayerLevel, 1.0f);
            EXPECT_EQ(recipe.Description, TemplateDefinedItemBlock::RecipeDescription);
        }
        // Each call makes new recipes.
        EXPECT_NE(block.EnumerateOwnRecipes()[0], recipes[0]);
    }

    // The texture is taken as 16 by 16 tiles. The slot gives the corner, the scale gives the
    // extent in tiles, and the swap exchanges the two axes before the scale is applied.
    TEST_F(EggItemsTest, EachKindTakesItsTextureFromItsTilesInItsTint)
    {
        struct Case
        {
            int Slot;
            Vector2 Scale;
            bool Swap;
            // The texture coordinates that the authored (u, v) = (1, 0) and (0, 1) become.
            Vector2 U, V;
        };
        // Slot 33 is column 1 of row 2, so its corner is (0.0625, 0.125) and one tile further is
        // 0.0625 more. Slot 250 is column 10 of row 15, and half a tile there adds 0.03125. With
        // the swap, u runs down by one tile and v runs across by two. Slot -1 must behave as 250.
        const Case cases[] = {
            {33, Vector2(1.0f, 1.0f), false, Vector2(0.125f, 0.125f), Vector2(0.0625f, 0.1875f)},
            {250, Vector2(0.5f, 0.5f), false, Vector2(0.65625f, 0.9375f), Vector2(0.625f, 0.96875f)},
            {0, Vector2(2.0f, 1.0f), true, Vector2(0.0f, 0.0625f), Vector2(0.125f, 0.0f)},
            {-1, Vector2(1.0f, 1.0f), false, Vector2(0.6875f, 0.9375f), Vector2(0.625f, 1.0f)},
        };
        std::vector<Kind> kinds;
        for (std::size_t i = 0; i < std::size(cases); ++i)
        {
            Kind kind{"Hen", static_cast<int>(i)};
            kind.Slot = cases[i].Slot;
            kind.Scale = cases[i].Scale;
            kind.Swap = cases[i].Swap;
            // The red part is 40, 80, 120 and 160 in turn, so that no two kinds share a tint.
            kind.Tint = Color(40 * static_cast<int>(i + 1), 255, 200);
            kinds.push_back(kind);
        }
        Load(kinds);
        const Game::BlockMesh& authored = AuthoredEgg();
        ASSERT_GT(authored.Vertices.Count(), 0);
        for (std::size_t i = 0; i < std::size(cases); ++i)
        {
            const Case& c = cases[i];
            SCOPED_TRACE(c.Slot);
            const Game::TemplateItemEntry& entry = *block.Entries()[static_cast<int>(i)];
            EXPECT_EQ(entry.TextureSlot, c.Slot < 0 ? 250 : c.Slot);
            ASSERT_EQ(entry.Mesh.Vertices.Count(), authored.Vertices.Count());
            // The same part built with the entry's tint supplies the expected colours, so the test
            // need not repeat how AddPart combines tint and vertex colour. Its texture coordinates
            // are not used.
            Game::BlockMesh tinted;
            Game::ModelBlockRecipe::AddPart(tinted,
                                            Game::ModelBlockRecipe::GetMesh(TemplateDefinedItemBlock::ModelName,
                                                                            TemplateDefinedItemBlock::MeshName),
                                            Engine::Matrix::Identity, false, entry.Tint);
            for (int k = 0; k < authored.Vertices.Count(); ++k)
            {
                const auto& a = authored.Vertices[k];
                const auto& v = entry.Mesh.Vertices[k];
                EXPECT_EQ(v.Position, a.Position) << k;
                EXPECT_EQ(v.Color, tinted.Vertices[k].Color) << k;
                // Linear in (u, v): zero goes to the tile's corner, (1, 0) to U and (0, 1) to V.
                const Vector2 corner(static_cast<float>((c.Slot < 0 ? 250 : c.Slot) % 16) / 16.0f,
                                     static_cast<float>((c.Slot < 0 ? 250 : c.Slot) / 16) / 16.0f);
                // For slot 33 the authored point (0.5, 0.5) gives 0.0625 + 0.03125 across and
                // 0.125 + 0.03125 down, that is (0.09375, 0.15625).
                const Vector2 expected =
                    corner + (c.U - corner) * a.TextureCoordinates.X + (c.V - corner) * a.TextureCoordinates.Y;
                EXPECT_NEAR(v.TextureCoordinates.X, expected.X, 1e-6f) << k;
                EXPECT_NEAR(v.TextureCoordinates.Y, expected.Y, 1e-6f) << k;
            }
        }
        // Tinted per kind: the first kind's vertices are not white.
        EXPECT_NE(block.Entries()[0]->Mesh.Vertices[0].Color, AuthoredEgg().Vertices[0].Color);
    }

    // The shipped kinds, read by the block of the game's table from the shipped database.
    TEST(ShippedEggsTest, TheShippedDatabaseGivesTheEggTheirKinds)
    {
        BlockTests::LoadShippedBlocks();
        // Casting to a reference throws std::bad_cast if the registry holds a block of another
        // class under this number, which ends the test here.
        auto& egg = dynamic_cast<TemplateDefinedItemBlock&>(*Game::BlockRegistry::Block(Egg));
        EXPECT_EQ(egg.BlockIndex, Egg);
        EXPECT_EQ(egg.Category, "Food");
        // A lower bound, so that kinds can be added to the database without changing the test. It
        // is asserted because entry 0 is used further down.
        ASSERT_GE(egg.Entries().Count(), 6);
        int shown = 0, feeding = 0;
        for (int i = 0; i < egg.Entries().Count(); ++i)
        {
            const Game::TemplateItemEntry& entry = *egg.Entries()[i];
            EXPECT_EQ(entry.Index, i);
            EXPECT_FALSE(entry.DisplayName.empty()) << i;
            // Finding the same entry by its name also proves the template names distinct, since a
            // repeated name could lead to just one of its entries.
            EXPECT_EQ(egg.FindEntry(entry.TemplateName), &entry) << entry.TemplateName;
            EXPECT_GT(entry.Mesh.Vertices.Count(), 0) << i;
            shown += entry.ShowInCatalogue ? 1 : 0;
            feeding += entry.UseValue > 0.0f ? 1 : 0;
        }
        // Kinds that are eaten and one that is not, and one hidden from the catalogue.
        EXPECT_LT(shown, egg.Entries().Count());
        EXPECT_GT(feeding, 0);
        EXPECT_LT(feeding, egg.Entries().Count());
        EXPECT_EQ(egg.GetDisplayName(nullptr, CellValue::Make(Egg, 0, TemplateDefinedItemBlock::SetIndex(1, 0))),
                  "Boiled " + egg.Entries()[0]->DisplayName + " Egg");
        // The boiled egg says what boiling did; the laid one keeps the table's words, which tell how to boil it.
        const int boiled = CellValue::Make(Egg, 0, TemplateDefinedItemBlock::SetIndex(1, 0));
        const int raw = CellValue::Make(Egg, 0, TemplateDefinedItemBlock::SetIndex(2, 0));
        EXPECT_EQ(egg.GetDescription(boiled), TemplateDefinedItemBlock::BoiledDescription);
        EXPECT_NE(egg.GetDescription(raw), egg.GetDescription(boiled));
        EXPECT_NE(egg.GetDescription(raw).find("Boiled in a pail"), std::string::npos) << egg.GetDescription(raw);
        // A fresh laid egg wears once and then rots.
        const int laid = CellValue::Make(Egg, 0, TemplateDefinedItemBlock::SetIndex(2, 0));
        // The first damage sets the wear bit and keeps the lower sixteen bits, so the kind and the
        // laid state survive. The second goes past the counter's limit of 1 and gives the rotten
        // value instead of an egg.
        const int worn = Game::BlockRegistry::DamageItem(laid, 1);
        EXPECT_EQ(egg.GetDataCounter(worn), 1);
        EXPECT_EQ(CellValue::Data(worn) & 0xFFFF, CellValue::Data(laid));
        EXPECT_EQ(Game::BlockRegistry::DamageItem(worn, 1), TemplateDefinedItemBlock::RottenValue);
        // The boiling recipes name the egg by its crafting id.
        for (const auto& recipe : egg.EnumerateOwnRecipes())
            EXPECT_EQ(recipe->Ingredients[0].rfind(egg.CraftingId + ":", 0), 0u) << recipe->Ingredients[0];
    }
} // namespace EggItemsTests
