/*
 * Checks the ordered, typed value tree: reading and replacing values, merging, saving to XML and
 * loading back, refusing bad input, and reads limited to a range. Two helpers carry the XML cases,
 * one writing a tree to text and the other laying a text over an existing tree, so a round trip is
 * one call after the other. Loading does not start from an empty tree, which is why several tests
 * fill one first and then look at what was replaced and what stayed.
 */
#include "TestDatabase.h"

#include "engine/core/Exceptions.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Log.h"
#include "engine/serialization/Guid.h"
#include "engine/serialization/ValueTextConverter.h"
#include "entity/EntityTypes.h"
#include "entity/TemplateReference.h"
#include "entity/ValueTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ValueTreeTests
{
    using namespace Entities;

    namespace
    {
        // Save fills an element that the caller provides, so a root is made for it first. Its name
        // carries no meaning for loading: other tests here use V.
        std::string SaveToText(const ValueTree& tree)
        {
            XmlDocument document;
            tree.Save(document.Document().append_child("Values"));
            return XmlHelpers::SaveXmlToString(document.Document(), true);
        }

        // Does not clear the tree: keys that the text does not mention keep their values. An
        // exception from the parser or from Load passes straight to the caller.
        void LoadFromText(ValueTree& tree, const std::string& text)
        {
            auto document = XmlHelpers::LoadXmlFromString(text, false);
            tree.Load(document.Root());
        }
    } // namespace

    TEST(ValueTreeTest, KeepsInsertionOrderAndChecksTypes)
    {
        ValueTree tree;
        // Counts down so that insertion order differs from both numeric and alphabetical order; a
        // tree that sorted its keys would fail the checks below.
        for (int i = 40; i > 0; --i)
            tree.SetValue("k" + std::to_string(i), i);
        // Replaces an int by a string under the same key, so the count stays 40. The keys run from
        // k40 down to k1, which puts k7 at index 40 - 7 = 33.
        tree.SetValue("k7", std::string("seven"));
        ASSERT_EQ(tree.Count(), 40);
        EXPECT_EQ(tree.Keys().front(), "k40");
        EXPECT_EQ(tree.Keys()[33], "k7") << "replacing keeps the position";
        EXPECT_EQ(tree.GetValue<std::string>("k7"), "seven");
        EXPECT_EQ(tree.GetValue<int>("k1"), 1);
        EXPECT_EQ(tree.GetValue<int>("absent", -5), -5);
        EXPECT_THROW(tree.GetValue<int>("absent"), Engine::InvalidOperationException);
        EXPECT_THROW(tree.GetValue<float>("k1"), Engine::InvalidCastException) << "no conversion between types";
        // A fallback covers only a missing key. A key that is present with another type still
        // throws.
        EXPECT_THROW(tree.GetValue<float>("k1", 0.0f), Engine::InvalidCastException);
        // AddValue refuses a key that exists, where SetValue would replace it.
        EXPECT_THROW(tree.AddValue("k1", AnyValue::Of(2)), Engine::ArgumentException);
        EXPECT_THROW(tree.GetTree("k1"), Engine::InvalidCastException);
        EXPECT_TRUE(tree.ContainsKey("k40"));
        tree.Clear();
        EXPECT_EQ(tree.Count(), 0);
        EXPECT_FALSE(tree.ContainsKey("k40"));
    }

    TEST(ValueTreeTest, MergeGoesInDepthAndReplacesPlainValues)
    {
        ValueTree target;
        auto group = std::make_shared<ValueTree>();
        group->SetValue("a", 1);
        group->SetValue("b", 2);
        // The tree is stored through a shared pointer, which lets the test check later that the
        // merge changed this same object.
        target.SetValue("group", group);
        target.SetValue("plain", 1);

        ValueTree source;
        auto sourceGroup = std::make_shared<ValueTree>();
        sourceGroup->SetValue("b", 20);
        source.SetValue("group", sourceGroup);
        auto replacing = std::make_shared<ValueTree>();
        replacing->SetValue("x", true);
        source.SetValue("plain", replacing);
        // Two groups under one key are merged: a is only in the target and stays 1, while b goes
        // from 2 to 20. Under plain a group meets an int, so the int is replaced as a whole.
        target.MergeFrom(source);

        EXPECT_EQ(target.GetTree("group").GetValue<int>("a"), 1);
        EXPECT_EQ(target.GetTree("group").GetValue<int>("b"), 20);
        // The target's group is updated in place, so references taken before the merge remain
        // usable.
        EXPECT_EQ(&target.GetTree("group"), group.get());
        EXPECT_TRUE(target.GetTree("plain").GetValue<bool>("x"));
        EXPECT_NE(&target.GetTree("plain"), replacing.get()) << "merging copies, it does not share";
    }

    // Every registered type with a text form survives a save and a load, at its default value and,
    // for the usual ones, at values that are hard to write.
    TEST(ValueTreeTest, XmlRoundTripsEveryRegisteredValueType)
    {
        // Has to come first, because the loop below walks the type cache and would otherwise
        // depend on which tests ran earlier.
        EntityTypes::EnsureRegistered();
        ValueTree tree;
        int count = 0;
        for (Engine::Type type : Engine::TypeCache::GetTypes())
        {
            // Without a factory there is no default instance to save, and without a text form
            // nothing can be written for it.
            if (!type->Factory || !Engine::ValueTextConverter::IsSupported(type))
                continue;
            std::shared_ptr<void> instance = type->Factory();
            // A default whose own text does not read back (the NUL character) cannot be in any file.
            if (Engine::ValueTextConverter::ToText(type, instance.get()).find('\0') != std::string::npos)
                continue;
            tree.SetValue(type->FullName, AnyValue::FromData(type, instance));
            ++count;
        }
        // A lower limit, so that the loop cannot pass by skipping nearly everything. New types may
        // be registered without changing it.
        EXPECT_GE(count, 25);
        // Markup characters, a tab and a line break all end up in an attribute. XML turns an
        // unescaped tab or line break there into a space, so they survive only if written as
        // character references. The last two bytes are one UTF-8 letter.
        tree.SetValue("text", std::string("<&\"'> tab\t line\nend \xC3\xA9"));
        tree.SetValue("empty", std::string());
        tree.SetValue("char", u'\u00e9');
        tree.SetValue("float", 0.1f);
        tree.SetValue("negative zero", -0.0f);
        tree.SetValue("double", 1e300);
        tree.SetValue("int min", std::numeric_limits<std::int32_t>::min());
        // 18446744073709551615 fits neither a signed 64-bit integer nor the exact range of a
        // double, so reading by way of either would change it.
        tree.SetValue("ulong max", std::numeric_limits<std::uint64_t>::max());
        tree.SetValue("vector", Engine::Vector3(1.5f, -2.25f, 3e-8f));
        tree.SetValue("color", Engine::Color(1, 2, 3, 4));
        tree.SetValue("guid", Engine::Guid::Parse("0123abcd-4567-89ef-0123-456789abcdef"));
        tree.SetValue("reference", TemplateReference("{a} and {b}"));
        auto nested = std::make_shared<ValueTree>();
        auto deeper = std::make_shared<ValueTree>();
        deeper->SetValue("matrix", Engine::Matrix::CreateTranslation(1, 2, 3));
        nested->SetValue("deeper", deeper);
        tree.SetValue("nested", nested);

        std::string text = SaveToText(tree);
        ValueTree loaded;
        LoadFromText(loaded, text);
        // Must stop the test on failure: the loop moves a second iterator along with the loaded
        // entries, and with fewer originals it would run past the end.
        ASSERT_EQ(loaded.Count(), tree.Count());
        auto original = tree.begin();
        for (const auto& entry : loaded)
        {
            SCOPED_TRACE(entry.Key);
            EXPECT_EQ(entry.Key, original->Key);
            EXPECT_EQ(entry.Value.IsTree(), original->Value.IsTree());
            // Groups are compared here only by key and kind; the content of the nested one is
            // checked after the loop.
            if (!entry.Value.IsTree())
            {
                EXPECT_EQ(entry.Value.GetType(), original->Value.GetType());
                EXPECT_EQ(entry.Value.ToText(), original->Value.ToText());
            }
            ++original;
        }
        // Needs signbit because -0.0f == 0.0f is true, so an equality check would not notice a
        // lost sign.
        EXPECT_TRUE(std::signbit(loaded.GetValue<float>("negative zero")));
        EXPECT_EQ(loaded.GetValue<std::string>("text"), tree.GetValue<std::string>("text"));
        EXPECT_EQ(loaded.GetTree("nested").GetTree("deeper").GetValue<Engine::Matrix>("matrix"),
                  Engine::Matrix::CreateTranslation(1, 2, 3));
        // Saving what was loaded has to give the same text, which also covers the order of the
        // entries and the nested groups.
        EXPECT_EQ(SaveToText(loaded), text);
    }

    TEST(ValueTreeTest, LoadOverlaysAndReportsBadElements)
    {
        // The float type of speed matters: the text below gives 3.5 without a type, and an int
        // here would leave nothing fitting to read it as.
        ValueTree tree;
        tree.SetValue("speed", 2.0f);
        tree.SetValue("kept", 5);
        tree.SetValue("group", 1);
        LoadFromText(
            tree,
            R"(<V><Value Name="speed" Value="3.5"/><Values Name="group"><Value Name="x" Type="int" Value="1"/></Values></V>)");
        EXPECT_EQ(tree.GetValue<float>("speed"), 3.5f) << "an untyped value takes the type of the value it replaces";
        EXPECT_EQ(tree.GetValue<int>("kept"), 5);
        EXPECT_EQ(tree.GetTree("group").GetValue<int>("x"), 1) << "a group replaces a plain value";

        const char* bad[] = {
            R"(<V><Value Name="new" Value="1"/></V>)", // no type and nothing to take it from
            R"(<V><Value Name="a" Type="NoSuchType" Value="1"/></V>)",
            R"(<V><Value Name="a" Type="int" Value="one"/></V>)",
            R"(<V><Value Name="a" Type="int"/></V>)",
            R"(<V><Value Type="int" Value="1"/></V>)",
            R"(<V><Values/></V>)",
            R"(<V><Thing Name="a"/></V>)",
            R"(<V><Value Name="a" Type="sbyte" Value="1"/></V>)", // registered, but without text form
        };
        for (const char* text : bad)
        {
            SCOPED_TRACE(text);
            // A new tree for each text, so no value left by an earlier one can lend its type to an
            // untyped element.
            ValueTree t;
            EXPECT_THROW(LoadFromText(t, text), Engine::Exception);
        }

        // Values read before an error stay.
        ValueTree partial;
        // The good element comes before the unknown one. Loading is not undone on failure, so a
        // caller that needs all or nothing has to load into a separate tree.
        EXPECT_THROW(LoadFromText(partial, R"(<V><Value Name="a" Type="int" Value="1"/><Bad/></V>)"),
                     Engine::InvalidOperationException);
        EXPECT_EQ(partial.GetValue<int>("a"), 1);

        // Deep nesting ends in an error, not a crash.
        std::string deep;
        // The 400 opened groups are all closed again, so the XML is well formed. The error
        // expected is therefore the InvalidOperationException of the tree, not the FormatException
        // of the parser.
        for (int i = 0; i < 400; ++i)
            deep += "<Values Name=\"n\">";
        for (int i = 0; i < 400; ++i)
            deep += "</Values>";
        ValueTree t;
        EXPECT_THROW(LoadFromText(t, "<V>" + deep + "</V>"), Engine::InvalidOperationException);
    }

    // No loader can use an infinity or a NaN: such a value of a file is refused with a warning, and
    // the value the tree had (the template's) stays.
    TEST(ValueTreeTest, ANumberThatIsNotFiniteIsRefusedWhenLoaded)
    {
        struct Sink : Engine::ILogSink
        {
            std::vector<std::string> Messages;
            void Log(Engine::LogType, const std::string& message) override { Messages.push_back(message); }
        };
        // The same pointer is needed to remove the sink, and holding it keeps the messages
        // readable after the removal.
        auto sink = std::make_shared<Sink>();
        Engine::Log::AddLogSink(sink);
        ValueTree tree;
        tree.SetValue("speed", 2.0f);
        tree.SetValue("time", 5.0);
        tree.SetValue("place", Engine::Vector3(1, 2, 3));
        LoadFromText(
            tree,
            R"(<V><Value Name="speed" Type="float" Value="NaN"/><Value Name="time" Type="double" Value="-Infinity"/>)"
            R"(<Value Name="place" Type="Vector3" Value="1,Infinity,3"/><Value Name="fresh" Type="float" Value="NaN"/>)"
            R"(<Value Name="big" Type="double" Value="-1e308"/></V>)");
        // Removed before the checks, so the count below covers the load alone and later tests do
        // not write into this sink.
        Engine::Log::RemoveLogSink(sink);
        EXPECT_EQ(tree.GetValue<float>("speed"), 2.0f);
        EXPECT_EQ(tree.GetValue<double>("time"), 5.0);
        // One infinite component is enough for the refusal; y keeps its 2.
        EXPECT_EQ(tree.GetValue<Engine::Vector3>("place"), Engine::Vector3(1, 2, 3));
        // A refused value with nothing to fall back on creates no key, so a later read without a
        // fallback will throw.
        EXPECT_FALSE(tree.ContainsKey("fresh"));
        // Finite, however large: the loader of the value bounds it to what it can use.
        EXPECT_EQ(tree.GetValue<double>("big"), -1e308);
        // One message for each of speed, time, place and fresh; big is finite and gives none.
        EXPECT_EQ(sink->Messages.size(), 4u);
    }

    // A loader's bounded read: inside the range the value as it is; outside the nearest bound; a NaN
    // the fallback (or the bound nearest 0); a missing key the fallback, or an error when there is none.
    TEST(ValueTreeTest, BoundedReadsKeepNumbersInsideTheirRange)
    {
        ValueTree tree;
        tree.SetValue("inside", 0.5f);
        tree.SetValue("above", 1e30f);
        tree.SetValue("below", -1e30f);
        tree.SetValue("nan", std::numeric_limits<float>::quiet_NaN());
        tree.SetValue("time", -1e308);
        tree.SetValue("count", 70000);
        tree.SetValue("place", Engine::Vector3(4.0f, -1e30f, std::numeric_limits<float>::quiet_NaN()));
        tree.SetValue("text", std::string("1"));
        EXPECT_EQ(tree.GetBoundedValue("inside", 0.0f, 1.0f), 0.5f);
        EXPECT_EQ(tree.GetBoundedValue("above", 0.0f, 1.0f), 1.0f);
        EXPECT_EQ(tree.GetBoundedValue("below", 0.0f, 1.0f), 0.0f);
        // Without a fallback a NaN becomes the value of the range nearest 0: 2 for the range 2 to
        // 5, and 0 itself for -1 to 1 below.
        EXPECT_EQ(tree.GetBoundedValue("nan", 2.0f, 5.0f), 2.0f);
        // With four arguments the fallback comes before the bounds: fallback 3, range 2 to 5.
        EXPECT_EQ(tree.GetBoundedValue("nan", 3.0f, 2.0f, 5.0f), 3.0f);
        EXPECT_EQ(tree.GetBoundedValue("nan", -1.0f, 1.0f), 0.0f);
        // The fallback 0 is not used, because the key exists and -1e308 is a number; it is moved
        // to the lower bound.
        EXPECT_EQ(tree.GetBoundedValue("time", 0.0, -1e7, 1e7), -1e7);
        EXPECT_EQ(tree.GetBoundedValue("count", 0, 255), 255);
        EXPECT_EQ(tree.GetBoundedValue("missing", 7.0f, 0.0f, 10.0f), 7.0f);
        EXPECT_THROW(tree.GetBoundedValue("missing", 0.0f, 10.0f), Engine::InvalidOperationException);
        // Text is not converted, even when it reads as a number within the range.
        EXPECT_THROW(tree.GetBoundedValue("text", 0, 10), Engine::InvalidCastException);
        // Each component is bounded separately: 4 is inside, -1e30 becomes -100, and the NaN
        // becomes 0, the value nearest 0.
        EXPECT_EQ(tree.GetBoundedVector3("place", -100.0f, 100.0f), Engine::Vector3(4.0f, -100.0f, 0.0f));
        // For a vector the fallback comes last, and only the NaN component takes from it, so z is
        // 2 while y is still bounded to -100.
        EXPECT_EQ(tree.GetBoundedValue("place", -100.0f, 100.0f, Engine::Vector3(0, 1, 2)),
                  Engine::Vector3(4.0f, -100.0f, 2.0f));
    }

    TEST(ValueTreeTest, UnregisteredValuesCannotBeWritten)
    {
        // A type local to the test, so nothing can have registered it. The tree holds it in memory
        // all the same, and only writing needs a registered type.
        struct Local
        {
            int X = 0;
        };
        ValueTree tree;
        tree.SetValue("local", Local{3});
        EXPECT_EQ(tree.GetValue<Local>("local").X, 3);
        XmlDocument document;
        EXPECT_THROW(tree.Save(document.Document().append_child("V")), Engine::InvalidOperationException);
    }
} // namespace ValueTreeTests
