/*
 * Checks the way from layout XML to widgets: class lookup by XML namespace, properties and
 * attached properties, platform filters, content references and the errors for bad input. The
 * fixture registers its own test classes next to the game's widgets, and Load wraps a body in a
 * Layout element and applies it to a root canvas, which the tests then search by name. Further
 * tests call the value conversion directly, open the keyed package with a right and a wrong key,
 * and measure an overlay container. Type registrations, lookups and cached content are shared by
 * the whole process, so they outlast a single test unless it undoes them.
 */
#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "engine/serialization/TypeRegistration.h"
#include "entity/XmlHelpers.h"
#include "game/online/ResourceKey.h"
#include "game/online/ValueConversionHelper.h"
#include "game/ui/WidgetTypes.h"
#include "game/ui/controls/FlameWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/panels/GridPanelWidget.h"
#include "game/ui/panels/OverlayContainerWidget.h"
#include "game/ui/panels/StackPanelWidget.h"
#include "tests/game/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>

// The keyed package as the content build wrote it into the game.
namespace Engine::KeyedResourceData
{
    // The array is declared without a length, so Size is the only way to know how many bytes it
    // has.
    extern const std::uint8_t Bytes[];
    extern const std::size_t Size;
} // namespace Engine::KeyedResourceData

namespace LayoutLoaderTests
{
    using namespace Game;
    using Engine::Vector2;

    namespace LayoutTests
    {
        // Test classes in a namespace of their own, registered like the game's widgets.
        class Panel : public CanvasWidget
        {
        public:
            // A setter whose first parameter is narrower than a widget: layouts must refuse it.
            static void SetNarrow(CanvasWidget&, float) {}
            // Takes two values after the widget, whereas an attached attribute supplies one.
            // BadLayoutsFailWithClearErrors expects the attribute to be refused.
            static void SetThree(WidgetBase&, float, float) {}
            // Accepts any widget and leaves the converted value in its Tag, where a test can read
            // it back as a float.
            static void SetWide(WidgetBase& widget, float value) { widget.Tag(value); }
        };

        // Registered as a type but not derived from WidgetBase, so a layout can find the class and
        // must still refuse to build it.
        struct NotAWidget
        {
            int Value = 0;
        };

        // SetUp calls this before each test, but the static's initialiser runs once per process,
        // so the types and setters are registered a single time. The game's widgets go first
        // because Panel names CanvasWidget as its base.
        void Register()
        {
            static const bool registered = []
            {
                WidgetTypes::EnsureRegistered();
                // The registered name leaves out the enclosing LayoutLoaderTests namespace. It has
                // to match what the loader forms from the XML namespace widgets:LayoutTests and
                // the element name, which is LayoutTests::Panel.
                Engine::TypeRegistration<Panel>("LayoutTests::Panel").Base<CanvasWidget>().Commit();
                Engine::TypeRegistration<NotAWidget>("LayoutTests::NotAWidget").Commit();
                Engine::Type panel = Engine::RequireType<Panel>();
                // The names carry the prefix "Set" that the loader puts before the attribute's
                // last part: t:Panel.Wide in a layout looks for SetWide on Panel.
                WidgetTypes::RegisterAttachedSetter(panel, "SetNarrow", &Panel::SetNarrow);
                WidgetTypes::RegisterAttachedSetter(panel, "SetThree", &Panel::SetThree);
                WidgetTypes::RegisterAttachedSetter(panel, "SetWide", &Panel::SetWide);
                return true;
            }();
            (void)registered;
        }
    } // namespace LayoutTests

    namespace
    {
        // Elements without a prefix resolve to the Game namespace and those with t: to
        // LayoutTests. The leading space separates these attributes from the element name in Load.
        constexpr const char* Ns = R"( xmlns="widgets:Game" xmlns:t="widgets:LayoutTests")";

        class LayoutLoaderTest : public ::testing::Test
        {
        protected:
            void SetUp() override { LayoutTests::Register(); }

            // Loads <Layout ...>body</Layout> into the root canvas.
            void Load(const std::string& attributes, const std::string& body)
            {
                // The document is kept in the fixture so that a test can go on inspecting its
                // nodes after loading. The root is not replaced, so a second Load works on the
                // widgets the first one made.
                document = Entities::XmlHelpers::LoadXmlFromString(
                    "<Layout" + std::string(Ns) + " " + attributes + ">" + body + "</Layout>", false);
                WidgetBase::LoadContents(*root, document.Root());
            }

            // The search goes below the direct children: "title", for instance, sits inside
            // "panel" and is found from the root's list.
            template <typename T> T& Child(const std::string& name) { return *FindChild<T>(root->Children(), name); }

            Entities::XmlDocument document;
            std::shared_ptr<CanvasWidget> root = std::make_shared<CanvasWidget>();
        };
    } // namespace

    // One layout covers the kinds of value an attribute can hold: vectors, infinity, colours,
    // combined flags, numbers, booleans and enum names, along with attached properties of a parent
    // or of another class.
    TEST_F(LayoutLoaderTest, BuildsATreeWithPropertiesAndAttachedProperties)
    {
        Load(
            R"(Name="root" Size="640,480")",
            R"(<CanvasWidget Name="panel" Size="200,Infinity" CanvasWidget.Position="10,20" Margin="1,2" HorizontalAlignment="Center">
              <LabelWidget Name="title" Text="Hello\nworld\tend" Color="255,0,0,128" TextAnchor="HorizontalCenter, Bottom" MaxLines="3" WordWrap="true"/>
              <StackPanelWidget Name="stack" Direction="Vertical"/>
              <GridPanelWidget Name="grid" ColumnsCount="2">
                <WidgetBase Name="cell" GridPanelWidget.Cell="1,0" IsVisible="false"/>
              </GridPanelWidget>
            </CanvasWidget>
            <t:Panel Name="custom" t:Panel.Wide="2.5"/>)");
        EXPECT_EQ(root->Name(), "root");
        EXPECT_EQ(root->Size(), Vector2(640.0f, 480.0f));
        auto& panel = Child<CanvasWidget>("panel");
        EXPECT_EQ(panel.ParentWidget(), root.get());
        // "Infinity" is accepted as a component of a vector, which leaves the height of the panel
        // without a fixed size.
        EXPECT_EQ(panel.Size(), Vector2(200.0f, std::numeric_limits<float>::infinity()));
        // An attached property is read back through the parent it names, with the child as the
        // argument; the grid cell below works the same way.
        EXPECT_EQ(root->GetWidgetPosition(panel), Vector2(10.0f, 20.0f));
        EXPECT_EQ(panel.Margin(), Vector2(1.0f, 2.0f));
        EXPECT_EQ(panel.HorizontalAlignment(), WidgetAlignment::Center);
        auto& title = Child<LabelWidget>("title");
        // The layout is a raw string, so the text reaches the loader with a backslash and a
        // letter. The conversion has to turn \n and \t into a real line break and tab.
        EXPECT_EQ(title.Text(), "Hello\nworld\tend");
        EXPECT_EQ(title.Color(), Engine::Color(255, 0, 0, 128));
        // Flags are listed with a comma between the names and combined with a bitwise or.
        EXPECT_EQ(title.TextAnchor(), Engine::TextAnchor::HorizontalCenter | Engine::TextAnchor::Bottom);
        EXPECT_EQ(title.MaxLines(), 3);
        EXPECT_TRUE(title.WordWrap());
        EXPECT_EQ(Child<StackPanelWidget>("stack").Direction(), LayoutDirection::Vertical);
        auto& grid = Child<GridPanelWidget>("grid");
        EXPECT_EQ(grid.ColumnsCount(), 2);
        auto& cell = Child<WidgetBase>("cell");
        EXPECT_EQ(grid.GetWidgetCell(cell), Engine::Point2(1, 0));
        EXPECT_FALSE(cell.IsVisible());
        auto& custom = Child<LayoutTests::Panel>("custom");
        // Tag holds a std::any, and any_cast throws unless the stored type is exactly float, so
        // this checks the type handed to SetWide as well as its value.
        EXPECT_EQ(std::any_cast<float>(custom.Tag()), 2.5f);
        // Children keep document order.
        EXPECT_EQ(root->Children()[0], &panel);
        // The grid, label and other nested widgets do not count here; the root has just these two
        // direct children from the body.
        EXPECT_EQ(root->Children()[1], &custom);
    }

    TEST_F(LayoutLoaderTest, NamedElementsUpdateExistingWidgetsAndUnnamedOnesAddNewOnes)
    {
        Load(
            "",
            R"(<CanvasWidget Name="outer"><LabelWidget Name="deep" Text="one"/></CanvasWidget><LabelWidget Text="plain"/>)");
        EXPECT_EQ(root->Children().Count(), 2);
        // "deep" exists already, inside "outer", so its text changes in place and the root gains
        // nothing. The label without a name cannot be matched and is added again, which takes the
        // root from 2 children to 3.
        Load("", R"(<LabelWidget Name="deep" Text="two"/><LabelWidget Text="plain"/>)");
        EXPECT_EQ(root->Children().Count(), 3);
        EXPECT_EQ(Child<LabelWidget>("deep").Text(), "two");
        // The second layout puts "deep" directly under Layout, yet the update does not move the
        // widget to a new parent.
        EXPECT_EQ(Child<LabelWidget>("deep").ParentWidget(), &Child<CanvasWidget>("outer"));
    }

    TEST_F(LayoutLoaderTest, LoadWidgetMakesAFreeStandingWidget)
    {
        // The prefix is g here and not the default namespace, which shows that the namespace's URI
        // decides the class and the prefix is free.
        auto doc = Entities::XmlHelpers::LoadXmlFromString(
            R"(<g:LabelWidget xmlns:g="widgets:Game" Text="item" Name="n"/>)", false);
        std::shared_ptr<WidgetBase> widget = WidgetBase::LoadWidget(nullptr, doc.Root(), nullptr);
        auto* label = dynamic_cast<LabelWidget*>(widget.get());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Text(), "item");
        EXPECT_EQ(label->ParentWidget(), nullptr);
        // The layout does not set this, so false is the label's own default.
        EXPECT_FALSE(label->IsHitTestVisible());
    }

    TEST_F(LayoutLoaderTest, ReservedAttributesAndFiltersAreNotProperties)
    {
        // Both attributes start with an underscore. Treated as properties they would fail like any
        // unknown name, so a load that succeeds shows they were set aside.
        Load(R"(_Comment="anything" _Include="Linux")",
             R"(<LabelWidget Name="here" _Include="Ios Linux"/>
            <LabelWidget Name="elsewhere" _Include="Ios Android"/>
            <LabelWidget Name="excluded" _Exclude="Linux"/>
            <LabelWidget Name="excludedToo" _Exclude="Ios  Linux"/>
            <LabelWidget Name="both" _Include="Ios" _Exclude="Linux"/>
            <LabelWidget Name="caseMatters" _Include="linux"/>)");
        std::vector<std::string> names;
        for (WidgetBase* w : root->Children())
            names.push_back(w->Name());
        // The expected names hold for a platform called Linux. Lists are split at spaces, a double
        // space included, and compared with case, so "linux" does not match. An element with both
        // attributes is loaded here, although its _Include lacks Linux and its _Exclude names it.
        EXPECT_EQ(names, (std::vector<std::string>{"here", "both"}));
        // Asks the filter directly about the second element, "elsewhere", whose list has no Linux
        // in it.
        EXPECT_FALSE(WidgetBase::PassesPlatformFilter(document.Root().child("LabelWidget").next_sibling()));
    }

    TEST_F(LayoutLoaderTest, ReferencesInBracesLoadContent)
    {
        auto font = UiTests::MakeMonospaceFont();
        // The cache is shared, so the entries are put under a Tests path of their own.
        Engine::ContentCache::Add("Tests/Fonts/Mono", font);
        Engine::ContentCache::Add("Tests/Texts/Greeting", std::string("Hello from content"));
        Load("", R"(<LabelWidget Name="a" Font="{Tests/Fonts/Mono}" Text="{Tests/Texts/Greeting}"/>
               <LabelWidget Name="b" Text="{not closed"/>)");
        EXPECT_EQ(Child<LabelWidget>("a").Font(), font);
        EXPECT_EQ(Child<LabelWidget>("a").Text(), "Hello from content");
        // Without the closing brace the text is no reference and is kept as it is, opening brace
        // included.
        EXPECT_EQ(Child<LabelWidget>("b").Text(), "{not closed");

        // Content of another type than the property's is refused with both types named.
        try
        {
            Load("", R"(<LabelWidget Font="{Tests/Texts/Greeting}"/>)");
            // Reached only when the load did not throw, which is itself the failure.
            FAIL();
        }
        catch (const Engine::InvalidOperationException& e)
        {
            std::string message = e.what();
            EXPECT_NE(message.find("Tests/Texts/Greeting"), std::string::npos) << message;
            // The message has to name the type the property wanted, so that the author of a layout
            // can tell a wrong reference from a missing one.
            EXPECT_NE(message.find("std::shared_ptr<Engine::GlyphFont>"), std::string::npos) << message;
        }
        // A path that is not in the cache must fail too; which exception it throws is left open.
        EXPECT_ANY_THROW(Load("", R"(<LabelWidget Text="{Tests/Missing}"/>)"));
    }

    TEST_F(LayoutLoaderTest, BadLayoutsFailWithClearErrors)
    {
        struct Case
        {
            const char* body;
            const char* expected; // a part of the message
        };
        // Each body holds one mistake, and the expected text is the part of the message that
        // points to it. An empty xmlns cancels the default namespace for that element. Names are
        // compared with case, so "text" is not "Text". A missing attached setter is reported under
        // its full name, SetNothing, while a setter with unfit parameters is reported as the
        // attribute was written.
        const Case invalidOperations[] = {
            {R"(<Unknown/>)", "Unknown layout class Game::Unknown"},
            {R"(<LabelWidget xmlns=""/>)", "no XML namespace"},
            {R"(<LabelWidget xmlns="http://example.com/Game"/>)", "not a widget namespace"},
            {R"(<LabelWidget Txt="x"/>)", "Txt"},
            {R"(<LabelWidget text="x"/>)", "text"},
            {R"(<LabelWidget A.B.C="1"/>)", "A.B.C"},
            {R"(<LabelWidget Nobody.Position="1,2"/>)", "Game::Nobody"},
            {R"(<LabelWidget CanvasWidget.Nothing="1,2"/>)", "SetNothing"},
            {R"(<LabelWidget t:Panel.Narrow="1"/>)", "t:Panel.Narrow"},
            {R"(<LabelWidget t:Panel.Three="1"/>)", "t:Panel.Three"},
            {R"(<t:ButtonAbstract/>)", "LayoutTests::ButtonAbstract"},
            {R"(<ButtonWidget/>)", "Game::ButtonWidget"},
        };
        for (const Case& c : invalidOperations)
        {
            // A failed load can leave widgets behind, so each case starts with an empty root.
            root = std::make_shared<CanvasWidget>();
            try
            {
                Load("", c.body);
                // Records the failure and goes on, so one case that loads by mistake does not hide
                // the results of the others.
                ADD_FAILURE() << c.body;
            }
            catch (const Engine::InvalidOperationException& e)
            {
                EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.body << ": " << e.what();
            }
        }
        // A dot in an element name is refused as an unsupported form, with a different exception
        // type from an unknown class.
        EXPECT_THROW(Load("", R"(<Game.LabelWidget/>)"), Engine::NotSupportedException);
        // Not a widget, children under a widget that holds none: general errors.
        EXPECT_THROW(Load("", R"(<t:NotAWidget/>)"), Engine::Exception);
        EXPECT_THROW(Load("", R"(<LabelWidget><LabelWidget/></LabelWidget>)"), Engine::Exception);
        // Values that do not convert.
        EXPECT_THROW(Load("", R"(<CanvasWidget Size="1"/>)"), Engine::InvalidOperationException);
        // The class and the property exist; it is the enum name that has no match.
        EXPECT_THROW(Load("", R"(<StackPanelWidget Direction="Diagonal"/>)"), Engine::InvalidOperationException);
        // The text converts to an integer without trouble, and the refusal comes from the range of
        // the property. That exception arrives with its own type and is not turned into an
        // InvalidOperationException.
        EXPECT_THROW(Load("", R"(<GridPanelWidget ColumnsCount="100000"/>)"), Engine::ArgumentOutOfRangeException);
        // A label without children is fine; attributes before a failing one stay applied.
        root = std::make_shared<CanvasWidget>();
        // Attributes are applied in the order written, and the widget is already in the tree when
        // "Bad" fails. Nothing is rolled back, so it can still be found by name with its text set.
        EXPECT_THROW(Load("", R"(<LabelWidget Name="partial" Text="kept" Bad="x"/>)"),
                     Engine::InvalidOperationException);
        EXPECT_EQ(Child<LabelWidget>("partial").Text(), "kept");
    }

    TEST_F(LayoutLoaderTest, DeepLayoutsAreRefused)
    {
        // Nesting has a limit somewhere between the two depths tried: 200 levels must be refused
        // with an ordinary exception, while 40 must load.
        std::string body;
        for (int i = 0; i < 200; ++i)
            body += "<CanvasWidget>";
        for (int i = 0; i < 200; ++i)
            body += "</CanvasWidget>";
        EXPECT_THROW(Load("", body), Engine::InvalidOperationException);
        std::string shallow;
        for (int i = 0; i < 40; ++i)
            shallow += "<CanvasWidget>";
        for (int i = 0; i < 40; ++i)
            shallow += "</CanvasWidget>";
        // A fresh root keeps whatever the refused layout left behind out of the second load.
        root = std::make_shared<CanvasWidget>();
        EXPECT_NO_THROW(Load("", shallow));
    }

    TEST(ValueConversionHelperTest, LookupsComeBeforeContent)
    {
        WidgetTypes::EnsureRegistered();
        std::vector<std::string> asked;
        // The lookup captures the local vector by reference, so it has to be removed before the
        // test ends; the call with nullptr below does that.
        ValueConversionHelper::SetTextLookup(
            [&](std::string_view key)
            {
                asked.emplace_back(key);
                return "text of " + std::string(key);
            });
        // The lookup gets the key without its "Strings:" prefix, and its answer is the converted
        // value.
        EXPECT_EQ(ValueConversionHelper::ConvertValueTyped<std::string>("Strings:Title"), "text of Title");
        // For any other type the prefix means nothing: the text is a content path (and there is none).
        EXPECT_ANY_THROW(ValueConversionHelper::ConvertValueTyped<std::shared_ptr<Engine::GlyphFont>>("Strings:Title"));
        // One entry proves that the font conversion with the same text did not ask the text
        // lookup.
        EXPECT_EQ(asked, (std::vector<std::string>{"Title"}));
        ValueConversionHelper::SetTextLookup(nullptr);
        // With no lookup installed, the prefix is still recognised but cannot be answered, and
        // that is an error rather than an empty text.
        EXPECT_THROW(ValueConversionHelper::ConvertValueTyped<std::string>("Strings:Title"),
                     Engine::InvalidOperationException);

        // A type with a lookup of its own never reaches the content cache.
        ValueConversionHelper::RegisterLookup(
            Engine::RequireType<Engine::Point2>(), [](std::string_view name, void* value)
            { *static_cast<Engine::Point2*>(value) = Engine::Point2(static_cast<int>(name.size()), 7); });
        // The lookup answers with the length of the name and 7, so "abc" gives (3, 7). No content
        // of that name is needed.
        EXPECT_EQ(ValueConversionHelper::ConvertValueTyped<Engine::Point2>("abc"), Engine::Point2(3, 7));
    }

    // The keyed package the executable holds: its key is 229 characters of the fixed set, the same on
    // every call; opened with it, the package registers the screenshots' stamp, and a key that differs
    // where it scrambles the count of items does not open it.
    TEST(ValueConversionHelperTest, TheKeyedResourceOpensWithItsKeyOnly)
    {
        const std::string key = ValueConversionHelper::BuildResourceKey();
        EXPECT_EQ(key.size(), 229u);
        // find_first_not_of gives npos when no character falls outside the set.
        EXPECT_EQ(key.find_first_not_of(Game::ResourceKey::Characters), std::string::npos);
        EXPECT_EQ(ValueConversionHelper::BuildResourceKey(), key);
        // Not a run of one character: the draws spread over the set.
        EXPECT_GT(std::set<char>(key.begin(), key.end()).size(), 30u);

        // Returns the type recorded for a content name in the Textures/Gui folder, or an empty
        // string when the name is not listed.
        auto listed = [](const std::string& name)
        {
            for (const auto& [entry, type] : *Engine::ContentCache::List("Textures/Gui"))
                if (entry == name)
                    return type;
            return std::string();
        };
        ValueConversionHelper::OpenKeyedResource();
        // The stamp is looked up after the package has been opened, since opening is what enters
        // its items into the cache.
        EXPECT_EQ(listed("Textures/Gui/CaptureStamp"), "Texture");

        // After the package's four-byte signature and its eight-byte base, the key's characters 12 to 15
        // scramble the directory's count of items.
        std::string wrong = key;
        // Each of the four characters is sure to change: an 'A' becomes 'B' and anything else
        // becomes 'A'. The key keeps its length, so only its content can cause the refusal.
        for (int i = 12; i < 16; ++i)
            wrong[i] = wrong[i] == 'A' ? 'B' : 'A';
        // Each call makes a new stream over its own copy of the package, starting at the first
        // byte. The length is passed explicitly because the data is binary and may contain zero
        // bytes, which would end a plain C string.
        auto opener = []() -> std::unique_ptr<std::istream>
        {
            return std::make_unique<std::istringstream>(
                std::string(reinterpret_cast<const char*>(Engine::KeyedResourceData::Bytes),
                            Engine::KeyedResourceData::Size),
                std::ios::in | std::ios::binary);
        };
        EXPECT_ANY_THROW(Engine::ContentCache::AddPackage(opener, std::vector<std::uint8_t>(wrong.begin(), wrong.end()),
                                                          std::vector<std::uint8_t>{Game::ResourceKey::DataByte}));
    }

    TEST_F(LayoutLoaderTest, AnOverlayContainerLaysItsChildrenOverEachOtherAndAFlameWidgetTakesItsIntensity)
    {
        auto doc = Entities::XmlHelpers::LoadXmlFromString(
            R"(<g:OverlayContainerWidget xmlns:g="widgets:Game">
             <g:CanvasWidget Name="back" Size="40,20"/>
             <g:FlameWidget Name="front" FlameIntensity="12" Margin="5,5" HorizontalAlignment="Stretch" VerticalAlignment="Stretch"/>
             <g:CanvasWidget Name="tall" Size="30,50" Margin="4,3"/>
             <g:CanvasWidget Name="hidden" Size="300,300" IsVisible="false"/>
           </g:OverlayContainerWidget>)",
            false);
        std::shared_ptr<WidgetBase> widget = WidgetBase::LoadWidget(nullptr, doc.Root(), nullptr);
        auto* overlay = dynamic_cast<OverlayContainerWidget*>(widget.get());
        ASSERT_NE(overlay, nullptr);
        // The hidden canvas still counts as a child; it is left out of the measuring, not out of
        // the tree.
        ASSERT_EQ(overlay->Children().Count(), 4);
        auto* flames = dynamic_cast<FlameWidget*>(overlay->Children()[1]);
        ASSERT_NE(flames, nullptr);
        EXPECT_EQ(flames->FlameIntensity(), 12.0f);
        EXPECT_TRUE(flames->ClampToBounds()) << "flames are clipped to the widget";
        // Arrange relies on the sizes found here, so Measure comes first. "back" asks for 40 by
        // 20, and "tall" for 30 + 2 * 4 = 38 by 50 + 2 * 3 = 56. The larger value on each axis
        // gives 40 by 56.
        overlay->Measure({200.0f, 100.0f});
        // It asks for its largest child on each axis, margins included: the flames fill whatever they
        // get and the hidden child takes no room.
        EXPECT_EQ(overlay->DesiredSize(), Vector2(40.0f, 56.0f));
        // The container gets more room than it asked for. The stretched flames take all of it less
        // their margin on both sides: 200 - 10 = 190 by 100 - 10 = 90. "back" keeps its fixed
        // size.
        overlay->Arrange({0.0f, 0.0f}, {200.0f, 100.0f});
        // Each child lies in the whole container by its own size, margin and alignment.
        EXPECT_EQ(overlay->Children()[0]->ActualSize(), Vector2(40.0f, 20.0f));
        EXPECT_EQ(flames->ActualSize(), Vector2(190.0f, 90.0f));
        // A negative intensity is raised to 0 by the setter and does not throw.
        flames->FlameIntensity(-3.0f);
        EXPECT_EQ(flames->FlameIntensity(), 0.0f) << "no fewer than no flames";
    }
} // namespace LayoutLoaderTests
