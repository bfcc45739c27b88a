// Feeds arbitrary bytes to the layout loader as a UI layout, then lays the tree out, hit-tests it,
// runs its update walk and collects its draw items. Bad input must end in one of the engine's
// exceptions, never a crash, a hang or an unbounded allocation.
#include "engine/core/Exceptions.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/Log.h"
#include "entity/XmlHelpers.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/DrawContext.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/WidgetTypes.h"
#include "tests/game/ui/UiTestSupport.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = []
    {
        Engine::Log::MinimumLogType(Engine::LogType::Error);
        Game::WidgetTypes::EnsureRegistered();
        // Labels measure with a font of known metrics; layouts may name these content items.
        Engine::ContentCache::Add(Game::LabelWidget::DefaultFontName, UiTests::MakeMonospaceFont());
        Engine::ContentCache::Add("Fuzz/Text", std::string("Text from content"));
        Engine::GraphicsDevice::ScissorRectangle(Engine::Rectangle(0, 0, 800, 600));
        return true;
    }();
    (void)ready;
    try
    {
        auto document =
            Entities::XmlHelpers::LoadXmlFromString(std::string_view(reinterpret_cast<const char*>(data), size), false);
        auto root = std::make_shared<Game::CanvasWidget>();
        Game::WidgetBase::LoadContents(*root, document.Root());
        Game::WidgetBase::LayoutWidgetsHierarchy(*root, Engine::Vector2(800.0f, 600.0f));
        root->HitTestGlobal(Engine::Vector2(100.0f, 100.0f));
        Game::WidgetBase::UpdateWidgetsHierarchy(*root);
        Game::DrawContext context;
        context.CollectAndSort(*root);
        root->Dispose();
    }
    catch (const Engine::Exception&)
    {
    }
    return 0;
}
