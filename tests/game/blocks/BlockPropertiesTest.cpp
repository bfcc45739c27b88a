/*
 * Loads semicolon-separated property text into a small block table and checks the values, the
 * references between blocks and the errors. CreateTable builds the table, LoadProperties fills its
 * blocks from text, and Air, Stone and Lamp read the results back. The table is shared by the
 * whole process, so tests build it anew before loading. Failure does the same by itself and turns
 * the expected error into its message.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/serialization/TypeRegistration.h"
#include "game/blocks/BlockClasses.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/CubeBlock.h"

namespace BlockPropertiesTests
{
    namespace
    {
        using Game::BlockRegistry;

        class PropertyAirBlock : public Game::InvisibleBlock
        {
        };
        class PropertyStoneBlock : public Game::CubeBlock
        {
        };
        // A class with a field of its own, settable by the table like the base fields.
        class PropertyLampBlock : public Game::CubeBlock
        {
        public:
            int Glow = 0;
            Engine::Vector3 Tint = Engine::Vector3(1.0f);
        };

        void CreateTable()
        {
            // The static list is built on the first call only, so each type is registered once per
            // process, while CreateBlocks below runs on every call.
            static const std::vector<Game::BlockClass> classes = []
            {
                Game::BlockClasses::All();
                Engine::Type air = Engine::TypeRegistration<PropertyAirBlock>("Tests::PropertyAirBlock")
                                       .Base<Game::InvisibleBlock>()
                                       .Commit();
                Engine::Type stone = Engine::TypeRegistration<PropertyStoneBlock>("Tests::PropertyStoneBlock")
                                         .Base<Game::CubeBlock>()
                                         .Commit();
                Engine::Type lamp = Engine::TypeRegistration<PropertyLampBlock>("Tests::PropertyLampBlock")
                                        .Base<Game::CubeBlock>()
                                        .Property("Glow", &PropertyLampBlock::Glow)
                                        .Property("Tint", &PropertyLampBlock::Tint)
                                        .Commit();
                // The content numbers have gaps, so a reference that stored a position in this
                // list would show: stone is second here, but its content is 4.
                return std::vector<Game::BlockClass>{{air, 0, {}}, {stone, 4, {}}, {lamp, 9, {}}};
            }();
            BlockRegistry::CreateBlocks(classes);
        }

        // Looked up on each call, so the result belongs to the table built last. A reference kept
        // across CreateTable would not follow it.
        Game::BlockType& Air()
        {
            return *BlockRegistry::GetBlocks()[0];
        }
        Game::BlockType& Stone()
        {
            return *BlockRegistry::GetBlocks()[4];
        }
        PropertyLampBlock& Lamp()
        {
            // The cast to a reference throws if entry 9 is of another class, so a wrong table
            // cannot pass unnoticed.
            return dynamic_cast<PropertyLampBlock&>(*BlockRegistry::GetBlocks()[9]);
        }

        // Six columns, hence five semicolons on every line that is meant to load.
        const std::string header = "Name;DisplayName;DropContent;IsTransparent;IconViewOffset;DropCount\n";
        const std::string airLine = "PropertyAirBlock;Air;;true;;\n";

        // The message of the invalid-operation error the text raises.
        std::string Failure(const std::string& text)
        {
            // This replaces the current table, so values a test loaded earlier are no longer what
            // Stone or Lamp return afterwards.
            CreateTable();
            try
            {
                BlockRegistry::LoadProperties(text);
            }
            catch (const Engine::InvalidOperationException& e)
            {
                return e.what();
            }
            // Holds none of the names the tests look for, so a text that loads without an error
            // makes Mentions return false.
            return "(no error)";
        }

        bool Mentions(const std::string& message, const std::string& name)
        {
            return message.find(name) != std::string::npos;
        }
    } // namespace

    TEST(BlockPropertiesTest, ValuesAreConvertedAndEmptyFieldsKeepTheirDefaults)
    {
        CreateTable();
        // Also covers a line ending in \r\n, whose \r must not spoil the number 2.5, and blank
        // lines between entries. The vector uses commas, so it fits into a single field.
        BlockRegistry::LoadProperties(header + airLine + "PropertyStoneBlock;Stone;;;0.5, 1, -2;2.5\r\n" + "\n\n" +
                                      "PropertyLampBlock;;;false;;\n");
        EXPECT_EQ(Air().DisplayName, "Air");
        EXPECT_TRUE(Air().IsTransparent);
        EXPECT_EQ(Stone().DisplayName, "Stone");
        EXPECT_EQ(Stone().IconViewOffset, Engine::Vector3(0.5f, 1.0f, -2.0f));
        EXPECT_FLOAT_EQ(Stone().DropCount, 2.5f);
        EXPECT_FALSE(Stone().IsTransparent);
        EXPECT_EQ(Lamp().DisplayName, "");
        // The lamp's field is empty, so this is the default of the class and not a value from the
        // text.
        EXPECT_FLOAT_EQ(Lamp().DropCount, 1.0f);
    }

    TEST(BlockPropertiesTest, ReferencesStoreContentIndexes)
    {
        CreateTable();
        BlockRegistry::LoadProperties(header + airLine + "PropertyStoneBlock;;@;;;\n" +
                                      "PropertyLampBlock;;@PropertyStoneBlock;;;\n");
        // A bare @ means the block of the line itself, so stone gets its own content 4; the lamp
        // names stone and gets the same 4.
        EXPECT_EQ(Stone().DropContent, 4);
        EXPECT_EQ(Lamp().DropContent, 4);

        EXPECT_TRUE(
            Mentions(Failure(header + airLine + "PropertyStoneBlock;;@NoSuchBlock;;;\nPropertyLampBlock;;;;;\n"),
                     "NoSuchBlock"));
        // A reference suits only integer fields.
        CreateTable();
        // The @ stands in the DropCount column, which holds a fraction. This error has a different
        // type from the one Failure catches, so it is checked directly.
        EXPECT_THROW(
            BlockRegistry::LoadProperties(header + airLine + "PropertyStoneBlock;;;;;@\nPropertyLampBlock;;;;;\n"),
            Engine::InvalidCastException);
    }

    TEST(BlockPropertiesTest, SubclassFieldsAreColumnsOnlyForTheirClass)
    {
        const std::string lampHeader = "Name;Glow;Tint;DisplayName\n";
        CreateTable();
        // Air and stone have neither Glow nor Tint, yet their lines load because those fields are
        // empty.
        BlockRegistry::LoadProperties(lampHeader + "PropertyAirBlock;;;Air\nPropertyStoneBlock;;;\n" +
                                      "PropertyLampBlock;12;0.25, 0.5, 1;Lamp\n");
        EXPECT_EQ(Lamp().Glow, 12);
        EXPECT_EQ(Lamp().Tint, Engine::Vector3(0.25f, 0.5f, 1.0f));
        EXPECT_EQ(Lamp().DisplayName, "Lamp");
        // A column the class lacks is an error only where the line gives it a value.
        EXPECT_TRUE(Mentions(
            Failure(lampHeader + "PropertyAirBlock;;;\nPropertyStoneBlock;3;;\nPropertyLampBlock;;;\n"), "Glow"));
        // A column that no class has is treated the same way: the value 1 on the air line raises
        // the error, not the header.
        EXPECT_TRUE(Mentions(Failure("Name;NoSuchField\nPropertyAirBlock;1\nPropertyStoneBlock;\nPropertyLampBlock;\n"),
                             "NoSuchField"));
        // Random is no column: it cannot be given from text.
        EXPECT_TRUE(
            Mentions(Failure("Name;Random\nPropertyAirBlock;1\nPropertyStoneBlock;\nPropertyLampBlock;\n"), "Random"));
    }

    TEST(BlockPropertiesTest, FormatErrorsNameTheOffendingItem)
    {
        struct Case
        {
            std::string Text;
            std::string Named;
        };
        const std::string rest = "PropertyStoneBlock;;;;;\nPropertyLampBlock;;;;;\n";
        // In order: one field too many, one too few, a wrong count on a line without a name, an
        // unknown class, a second line for the same class, and a class with no line at all. The
        // rest of each text is valid, so only one thing can fail.
        const std::vector<Case> cases{
            {header + airLine + "PropertyStoneBlock;;;;;;\nPropertyLampBlock;;;;;\n", "PropertyStoneBlock"},
            {header + airLine + "PropertyStoneBlock;;;;\nPropertyLampBlock;;;;;\n", "PropertyStoneBlock"},
            {header + airLine + ";;;;\n" + rest, "(unnamed line)"},
            {header + airLine + "GhostBlock;;;;;\n" + rest, "GhostBlock"},
            {header + airLine + rest + "PropertyStoneBlock;Again;;;;\n", "PropertyStoneBlock"},
            {header + airLine + "PropertyStoneBlock;;;;;\n", "PropertyLampBlock"},
        };
        for (const Case& c : cases)
            EXPECT_TRUE(Mentions(Failure(c.Text), c.Named)) << c.Text << " -> " << Failure(c.Text);
    }

    TEST(BlockPropertiesTest, LinesWithoutAClassAreSkippedAndTheCheckForMissingLinesComesLast)
    {
        CreateTable();
        // The unnamed line has the full six fields and is skipped together with its values. With a
        // wrong count, as in the test above, even such a line is an error.
        BlockRegistry::LoadProperties(header + airLine + ";Ghost;5;true;;\n" +
                                      "PropertyStoneBlock;Stone;;;;\nPropertyLampBlock;;;;;\n");
        EXPECT_EQ(Stone().DisplayName, "Stone");

        // Every line is applied before the missing one is reported.
        CreateTable();
        EXPECT_THROW(BlockRegistry::LoadProperties(header + airLine + "PropertyLampBlock;Lamp;;;;\n"),
                     Engine::InvalidOperationException);
        EXPECT_EQ(Lamp().DisplayName, "Lamp");

        // A value the converter cannot read fails with the converter's error.
        CreateTable();
        // The word stands in the IsTransparent column, which takes true or false. Only the failure
        // is checked, not its type.
        EXPECT_ANY_THROW(BlockRegistry::LoadProperties(header + airLine + "PropertyStoneBlock;;;maybe;;\n" +
                                                       "PropertyLampBlock;;;;;\n"));
    }
} // namespace BlockPropertiesTests
