/*
 * Fills the type registry with the value types and widget classes that layouts may name, and keeps
 * a separate table of attached setters next to it. EnsureRegistered does all of this once, value
 * types first, then widgets, then controls. WidgetBaseType and FindAttachedSetter go through it
 * before they look anything up, so a caller needs no set-up call. AddAttachedSetter does not,
 * because it is itself reached while the registration is still running.
 */
#include "game/ui/WidgetTypes.h"

#include "engine/graphics/PrimitiveBatch.h"
#include "engine/graphics/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Point2.h"
#include "engine/math/Vector2.h"
#include "engine/media/data/GlyphFont.h"
#include "game/online/ValueConversionHelper.h"
#include "game/ui/controls/BevelledRectangleWidget.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/ControlWidgetTypes.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/panels/GridPanelWidget.h"
#include "game/ui/panels/StackPanelWidget.h"
#include "game/ui/views/GameViewsContainerWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/ui/views/WorldViewWidget.h"

#include <map>
#include <mutex>
#include <utility>

namespace Game
{
    using Engine::Color;
    using Engine::Matrix;
    using Engine::TypeRegistration;
    using Engine::Vector2;

    namespace
    {
        struct SetterRegistry
        {
            // Held for each insertion and each lookup, but not while a caller uses the setter it
            // was given.
            std::mutex lock;
            // Keyed by owner and full setter name, prefix included. A map keeps its entries in
            // place when others are added, which FindAttachedSetter needs because it hands out
            // pointers to them.
            std::map<std::pair<Engine::Type, std::string>, AttachedSetter, std::less<>> setters;
        };

        SetterRegistry& Setters()
        {
            // Built on the first call, so a setter can be registered at any time, even during the
            // start-up of another source file's statics.
            static SetterRegistry registry;
            return registry;
        }

        void RegisterValueTypes()
        {
            // The check skips a type that was registered elsewhere before. The enums of this
            // namespace further down have no such check and rely on EnsureRegistered running this
            // once.
            if (!Engine::TypeOf<Engine::TextAnchor>())
                TypeRegistration<Engine::TextAnchor>("Engine::TextAnchor")
                    .Members({{"Default", Engine::TextAnchor::Default},
                              {"HorizontalCenter", Engine::TextAnchor::HorizontalCenter},
                              {"VerticalCenter", Engine::TextAnchor::VerticalCenter},
                              {"Right", Engine::TextAnchor::Right},
                              {"Bottom", Engine::TextAnchor::Bottom},
                              {"NoPixelSnap", Engine::TextAnchor::NoPixelSnap}},
                             true)
                    .Commit();
            // Fonts and textures are content: layouts name them by content path in braces.
            if (!Engine::TypeOf<std::shared_ptr<Engine::GlyphFont>>())
                TypeRegistration<std::shared_ptr<Engine::GlyphFont>>("std::shared_ptr<Engine::GlyphFont>").Commit();
            if (!Engine::TypeOf<std::shared_ptr<Engine::Texture>>())
                TypeRegistration<std::shared_ptr<Engine::Texture>>("std::shared_ptr<Engine::Texture>").Commit();
            // Outside the checks above, so a font or texture type that was already registered
            // still becomes a content type. Strings are included too.
            ValueConversionHelper::RegisterContentType<std::shared_ptr<Engine::GlyphFont>>();
            ValueConversionHelper::RegisterContentType<std::shared_ptr<Engine::Texture>>();
            ValueConversionHelper::RegisterContentType<std::string>();

            TypeRegistration<WidgetAlignment>("Game::WidgetAlignment")
                .Members({{"Near", WidgetAlignment::Near},
                          {"Center", WidgetAlignment::Center},
                          {"Far", WidgetAlignment::Far},
                          {"Stretch", WidgetAlignment::Stretch}})
                .Commit();
            TypeRegistration<LayoutDirection>("Game::LayoutDirection")
                .Members({{"Horizontal", LayoutDirection::Horizontal}, {"Vertical", LayoutDirection::Vertical}})
                .Commit();
        }

        // Order matters here: a base class is registered before the classes that name it, as in
        // WidgetBase, ContainerWidget, CanvasWidget, ButtonWidget. A new widget belongs below its
        // base. The inner braces end the life of each r before the next registration starts.
        void RegisterWidgets()
        {
            {
                TypeRegistration<WidgetBase> r("Game::WidgetBase");
                // The macro turns the method name into the layout name: this line registers the
                // string "Name" with a getter calling w.Name() and a setter calling w.Name(v).
                // Renaming such a method and its line therefore also changes what layouts must
                // write. A property needs both overloads, or the line does not compile.
                CW_WIDGET_PROPERTY(r, WidgetBase, std::string, Name);
                CW_WIDGET_PROPERTY(r, WidgetBase, bool, IsVisible);
                CW_WIDGET_PROPERTY(r, WidgetBase, bool, IsEnabled);
                CW_WIDGET_PROPERTY(r, WidgetBase, bool, IsHitTestVisible);
                CW_WIDGET_PROPERTY(r, WidgetBase, bool, ClampToBounds);
                CW_WIDGET_PROPERTY(r, WidgetBase, Vector2, Margin);
                CW_WIDGET_PROPERTY(r, WidgetBase, WidgetAlignment, HorizontalAlignment);
                CW_WIDGET_PROPERTY(r, WidgetBase, WidgetAlignment, VerticalAlignment);
                CW_WIDGET_PROPERTY(r, WidgetBase, Vector2, DesiredSize);
                CW_WIDGET_PROPERTY(r, WidgetBase, Color, ColorTransform);
                CW_WIDGET_PROPERTY(r, WidgetBase, bool, IsUpdateEnabled);
                CW_WIDGET_PROPERTY(r, WidgetBase, bool, IsDrawEnabled);
                CW_WIDGET_PROPERTY(r, WidgetBase, bool, IsDrawRequired);
                CW_WIDGET_PROPERTY(r, WidgetBase, bool, IsOverdrawRequired);
                CW_WIDGET_PROPERTY(r, WidgetBase, Matrix, LayoutTransform);
                CW_WIDGET_PROPERTY(r, WidgetBase, Matrix, RenderTransform);
            }
            TypeRegistration<ContainerWidget>("Game::ContainerWidget").Base<WidgetBase>().Commit();
            {
                TypeRegistration<CanvasWidget> r("Game::CanvasWidget");
                r.Base<ContainerWidget>();
                CW_WIDGET_PROPERTY(r, CanvasWidget, Vector2, Size);
            }
            TypeRegistration<ButtonWidget>("Game::ButtonWidget").Base<CanvasWidget>().Commit();
            {
                TypeRegistration<StackPanelWidget> r("Game::StackPanelWidget");
                r.Base<ContainerWidget>();
                CW_WIDGET_PROPERTY(r, StackPanelWidget, LayoutDirection, Direction);
            }
            {
                TypeRegistration<GridPanelWidget> r("Game::GridPanelWidget");
                r.Base<ContainerWidget>();
                CW_WIDGET_PROPERTY(r, GridPanelWidget, std::int32_t, ColumnsCount);
                CW_WIDGET_PROPERTY(r, GridPanelWidget, std::int32_t, RowsCount);
            }
            {
                TypeRegistration<LabelWidget> r("Game::LabelWidget");
                r.Base<WidgetBase>();
                CW_WIDGET_PROPERTY(r, LabelWidget, std::string, Text);
                CW_WIDGET_PROPERTY(r, LabelWidget, std::shared_ptr<Engine::GlyphFont>, Font);
                // A plain integer, so no member names are registered for it, unlike TextAnchor
                // below. The same holds for CornerStyle of the bevelled rectangle.
                CW_WIDGET_PROPERTY(r, LabelWidget, std::int32_t, TextOrientation);
                CW_WIDGET_PROPERTY(r, LabelWidget, Vector2, FontSpacing);
                CW_WIDGET_PROPERTY(r, LabelWidget, float, FontScale);
                CW_WIDGET_PROPERTY(r, LabelWidget, std::int32_t, MaxLines);
                CW_WIDGET_PROPERTY(r, LabelWidget, bool, WordWrap);
                CW_WIDGET_PROPERTY(r, LabelWidget, bool, Ellipsis);
                CW_WIDGET_PROPERTY(r, LabelWidget, Vector2, Size);
                CW_WIDGET_PROPERTY(r, LabelWidget, Engine::TextAnchor, TextAnchor);
                // The first Color is the value type, the second the property of that name.
                CW_WIDGET_PROPERTY(r, LabelWidget, Color, Color);
                CW_WIDGET_PROPERTY(r, LabelWidget, bool, DropShadow);
                CW_WIDGET_PROPERTY(r, LabelWidget, bool, TextureLinearFilter);
            }
            {
                TypeRegistration<BevelledRectangleWidget> r("Game::BevelledRectangleWidget");
                r.Base<WidgetBase>();
                CW_WIDGET_PROPERTY(r, BevelledRectangleWidget, std::shared_ptr<Engine::Texture>, Texture);
                CW_WIDGET_PROPERTY(r, BevelledRectangleWidget, bool, IsTextureSmoothed);
                CW_WIDGET_PROPERTY(r, BevelledRectangleWidget, float, CornerRadius);
                CW_WIDGET_PROPERTY(r, BevelledRectangleWidget, std::int32_t, CornerStyle);
                CW_WIDGET_PROPERTY(r, BevelledRectangleWidget, float, BevelSize);
                CW_WIDGET_PROPERTY(r, BevelledRectangleWidget, float, AmbientLight);
                CW_WIDGET_PROPERTY(r, BevelledRectangleWidget, float, DirectionalLight);
                CW_WIDGET_PROPERTY(r, BevelledRectangleWidget, Color, CenterColor);
                CW_WIDGET_PROPERTY(r, BevelledRectangleWidget, Color, BevelColor);
                CW_WIDGET_PROPERTY(r, BevelledRectangleWidget, Color, ShadowColor);
                CW_WIDGET_PROPERTY(r, BevelledRectangleWidget, float, ShadowSize);
                CW_WIDGET_PROPERTY(r, BevelledRectangleWidget, Vector2, Size);
                CW_WIDGET_PROPERTY(r, BevelledRectangleWidget, float, TextureScale);
            }
            // The game's views: the screen's container of the player views, a player's view (made by the
            // views subsystem only, its layout sets its properties) and its world area.
            TypeRegistration<GameViewsContainerWidget>("Game::GameViewsContainerWidget").Base<ContainerWidget>().Commit();
            TypeRegistration<GameViewWidget>("Game::GameViewWidget").Base<CanvasWidget>().Commit();
            TypeRegistration<WorldViewWidget>("Game::WorldViewWidget").Base<WidgetBase>().Commit();
            // Must follow the registrations above, since RequireType asks for the owner's type and
            // for the type of each setter parameter. The name is SetterPrefix plus the property,
            // so an attribute for Position is served by "SetPosition". A setter is stored whatever
            // its shape, but Invoke is filled only for two parameters with a WidgetBase reference
            // first.
            WidgetTypes::RegisterAttachedSetter(Engine::RequireType<CanvasWidget>(), "SetPosition",
                                                &CanvasWidget::SetPosition);
            WidgetTypes::RegisterAttachedSetter(Engine::RequireType<GridPanelWidget>(), "SetCell",
                                                &GridPanelWidget::SetCell);
        }
    } // namespace

    void WidgetTypes::EnsureRegistered()
    {
        // The initialiser of a local static runs once, and other threads calling meanwhile wait
        // until it is done, so nobody sees a half-filled registry. If a step throws, the next call
        // starts again from the first step. Nothing called from here may call EnsureRegistered,
        // WidgetBaseType or FindAttachedSetter: entering the initialiser again on the same thread
        // is undefined behaviour.
        static const bool registered = []
        {
            RegisterValueTypes();
            RegisterWidgets();
            // Last, so the panels and base widgets are already registered when the controls are
            // added.
            RegisterControlWidgetTypes();
            return true;
        }();
        (void)registered;
    }

    Engine::Type WidgetTypes::WidgetBaseType()
    {
        EnsureRegistered();
        return Engine::RequireType<WidgetBase>();
    }

    // Stores a setter under its owner and name. A second registration of the same pair replaces
    // the first in the same map entry, so a pointer handed out earlier then shows the new setter.
    void WidgetTypes::AddAttachedSetter(Engine::Type owner, std::string_view name, AttachedSetter setter)
    {
        SetterRegistry& r = Setters();
        std::lock_guard guard(r.lock);
        r.setters[{owner, std::string(name)}] = std::move(setter);
    }

    // Looks for exactly this owner and does not walk up to base classes: the SetPosition entry of
    // CanvasWidget does not answer for ButtonWidget, though that derives from it. A caller that
    // wants inherited setters has to ask for each base in turn.
    const AttachedSetter* WidgetTypes::FindAttachedSetter(Engine::Type owner, std::string_view name)
    {
        // Has to come before the lock: the registration takes the same mutex in AddAttachedSetter,
        // and a std::mutex must not be locked twice by one thread.
        EnsureRegistered();
        SetterRegistry& r = Setters();
        std::lock_guard guard(r.lock);
        auto it = r.setters.find(std::pair<Engine::Type, std::string>(owner, std::string(name)));
        // The pointer outlives the lock because entries are never erased and the registry lives
        // until the program ends.
        return it == r.setters.end() ? nullptr : &it->second;
    }
} // namespace Game
