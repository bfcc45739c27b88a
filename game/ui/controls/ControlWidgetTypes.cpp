/*
 * Describes the game's widgets to the type registry, so that layouts can create them by name and
 * set their properties from text. One function does it all in a single pass: first the subtexture
 * value type with its conversion from a name, then the widgets with their base, properties and,
 * for some, a removed factory, and finally the dialog and screen types. Where a widget and its
 * base are both registered here, the base comes first.
 */
#include "game/ui/controls/ControlWidgetTypes.h"

#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/serialization/TypeRegistration.h"
#include "game/dialogs/DialogTypes.h"
#include "game/online/ValueConversionHelper.h"
#include "game/screens/ScreenTypes.h"
#include "game/shell/Subtexture.h"
#include "game/shell/TextureAtlas.h"
#include "game/ui/DragHostWidget.h"
#include "game/ui/WidgetTypes.h"
#include "game/ui/controls/BevelledButtonWidget.h"
#include "game/ui/controls/BitmapButtonWidget.h"
#include "game/ui/controls/BusyIndicatorWidget.h"
#include "game/ui/controls/VectorShapeWidget.h"
#include "game/ui/controls/CheckBoxWidget.h"
#include "game/ui/controls/ClickableWidget.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/controls/LinkLabelWidget.h"
#include "game/ui/controls/SliderWidget.h"
#include "game/ui/controls/AnimatedBackgroundWidget.h"
#include "game/ui/controls/MessageStackWidget.h"
#include "game/ui/controls/MovePadWidget.h"
#include "game/ui/controls/StarRatingWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/ui/controls/TouchInputWidget.h"
#include "game/ui/controls/ValueBarWidget.h"
#include "game/ui/inventory/BlockIconWidget.h"
#include "game/ui/inventory/CraftingRecipeWidget.h"
#include "game/ui/views/ModelWidget.h"
#include "game/ui/views/PlayerItemWidget.h"
#include "game/ui/views/PlayerModelWidget.h"
#include "game/ui/views/VoxelDesignViewWidget.h"
#include "game/ui/inventory/AimedWeaponWidget.h"
#include "game/ui/inventory/ClothingPanelWidget.h"
#include "game/ui/inventory/ContainerPanelWidget.h"
#include "game/ui/inventory/CraftingTablePanelWidget.h"
#include "game/ui/inventory/FurnaceWidget.h"
#include "game/ui/controls/FlameWidget.h"
#include "game/ui/panels/OverlayContainerWidget.h"
#include "game/ui/inventory/TwoModeStorageWidget.h"
#include "game/ui/inventory/CreativeInventoryWidget.h"
#include "game/ui/inventory/CreativeItemsPanelWidget.h"
#include "game/ui/inventory/DesignSetItemWidget.h"
#include "game/ui/inventory/DesignSetsPanelWidget.h"
#include "game/ui/inventory/HotBarWidget.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/inventory/PlayerVitalsWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/ui/panels/NewsPanelWidget.h"
#include "game/ui/panels/ReversibleStackPanelWidget.h"
#include "game/ui/panels/ScrollPanelWidget.h"

#include <cstdint>
#include <string>

namespace Game
{
    using Engine::Color;
    using Engine::TypeRegistration;
    using Engine::Vector2;
    using Engine::Vector3;

    // WidgetBase, ContainerWidget, CanvasWidget and ButtonWidget are named as bases but not
    // registered by this function. A new widget needs its name string, its direct base and the
    // properties that layouts may set; if it derives from another widget registered here, keep it
    // below that one.
    void RegisterControlWidgetTypes()
    {
        using SubtexturePointer = std::shared_ptr<Subtexture>;
        using FontPointer = std::shared_ptr<Engine::GlyphFont>;
        // Layouts name a subtexture by its atlas name, or by the content path of a texture, which it
        // then covers whole.
        TypeRegistration<SubtexturePointer>("std::shared_ptr<Game::Subtexture>").Commit();
        // Comes after the Commit above, because RequireType asks for the type registered there.
        // The callback gets its target as an untyped pointer, so the type passed as the key and
        // the type in the cast must stay the same: changing one alone would write a pointer of the
        // wrong type into the property. The name arrives as a string_view and is copied into a
        // std::string for the atlas.
        ValueConversionHelper::RegisterLookup(
            Engine::RequireType<SubtexturePointer>(), [](std::string_view name, void* value)
            { *static_cast<SubtexturePointer*>(value) = TextureAtlas::GetSubtexture(std::string(name)); });

        {
            // Each block gives its registration a scope of its own, so the name r can be used
            // again and the object is gone before the next type begins. The pressed, tapped and
            // clicked flags are left out on purpose of use: Update clears them, so a value from a
            // layout would not last.
            TypeRegistration<ClickableWidget> r("Game::ClickableWidget");
            r.Base<WidgetBase>();
            CW_WIDGET_PROPERTY(r, ClickableWidget, std::string, SoundName);
            CW_WIDGET_PROPERTY(r, ClickableWidget, bool, IsChecked);
            // CompositeButtonWidget forwards its own two check properties to this pair, whereas
            // CheckBoxWidget keeps a pair of its own, registered separately below.
            CW_WIDGET_PROPERTY(r, ClickableWidget, bool, IsAutoCheckingEnabled);
        }
        {
            // The name is a plain string, independent of the C++ identifier: renaming the class
            // leaves it as it is, and layouts that use the old name go on matching it until both
            // are changed together.
            TypeRegistration<ImageWidget> r("Game::ImageWidget");
            r.Base<WidgetBase>();
            CW_WIDGET_PROPERTY(r, ImageWidget, Vector2, Size);
            CW_WIDGET_PROPERTY(r, ImageWidget, float, Depth);
            CW_WIDGET_PROPERTY(r, ImageWidget, bool, DepthTestEnabled);
            // Depends on the value type and lookup registered at the top, as do the pictures of
            // the buttons, the check box and the value bar further down.
            CW_WIDGET_PROPERTY(r, ImageWidget, SubtexturePointer, Subtexture);
            CW_WIDGET_PROPERTY(r, ImageWidget, bool, TextureWrap);
            CW_WIDGET_PROPERTY(r, ImageWidget, bool, TextureLinearFilter);
            CW_WIDGET_PROPERTY(r, ImageWidget, bool, FlipHorizontal);
            CW_WIDGET_PROPERTY(r, ImageWidget, bool, FlipVertical);
            CW_WIDGET_PROPERTY(r, ImageWidget, Color, FillColor);
            CW_WIDGET_PROPERTY(r, ImageWidget, Color, OutlineColor);
            CW_WIDGET_PROPERTY(r, ImageWidget, float, OutlineThickness);
            CW_WIDGET_PROPERTY(r, ImageWidget, Vector2, TextureCoordinates1);
            CW_WIDGET_PROPERTY(r, ImageWidget, Vector2, TextureCoordinates2);
        }
        {
            // The base given is the abstract ButtonWidget. IsClicked is not among the properties:
            // ButtonWidget declares it with a getter alone, so there is nothing for a layout to
            // set.
            TypeRegistration<BevelledButtonWidget> r("Game::BevelledButtonWidget");
            r.Base<ButtonWidget>();
            CW_WIDGET_PROPERTY(r, BevelledButtonWidget, std::string, Text);
            // Unlike SubtexturePointer, FontPointer is not registered in this function; the font
            // properties merely refer to it.
            CW_WIDGET_PROPERTY(r, BevelledButtonWidget, FontPointer, Font);
            // The first Color is the value type, brought in by the using-declaration above, and
            // the second is the name of the member.
            CW_WIDGET_PROPERTY(r, BevelledButtonWidget, Color, Color);
            // In a button built on CompositeButtonWidget these two end up in the click probe, so
            // the probe must be bound before they are set.
            CW_WIDGET_PROPERTY(r, BevelledButtonWidget, bool, IsChecked);
            CW_WIDGET_PROPERTY(r, BevelledButtonWidget, bool, IsAutoCheckingEnabled);
            CW_WIDGET_PROPERTY(r, BevelledButtonWidget, SubtexturePointer, Subtexture);
            CW_WIDGET_PROPERTY(r, BevelledButtonWidget, Color, BevelColor);
            CW_WIDGET_PROPERTY(r, BevelledButtonWidget, Color, CenterColor);
            CW_WIDGET_PROPERTY(r, BevelledButtonWidget, float, AmbientLight);
            CW_WIDGET_PROPERTY(r, BevelledButtonWidget, float, DirectionalLight);
            CW_WIDGET_PROPERTY(r, BevelledButtonWidget, float, BevelSize);
        }
        {
            // Text, Font, Color and the check properties are listed again instead of being shared
            // with the bevelled button. A property added to one list does not appear in the other,
            // so one meant for both buttons has to be entered twice.
            TypeRegistration<BitmapButtonWidget> r("Game::BitmapButtonWidget");
            r.Base<ButtonWidget>();
            CW_WIDGET_PROPERTY(r, BitmapButtonWidget, std::string, Text);
            CW_WIDGET_PROPERTY(r, BitmapButtonWidget, FontPointer, Font);
            CW_WIDGET_PROPERTY(r, BitmapButtonWidget, Color, Color);
            CW_WIDGET_PROPERTY(r, BitmapButtonWidget, bool, IsChecked);
            CW_WIDGET_PROPERTY(r, BitmapButtonWidget, bool, IsAutoCheckingEnabled);
            // Two pictures take the place of the bevelled button's single Subtexture, so a layout
            // that swaps one kind of button for the other must change this property name as well.
            CW_WIDGET_PROPERTY(r, BitmapButtonWidget, SubtexturePointer, NormalSubtexture);
            CW_WIDGET_PROPERTY(r, BitmapButtonWidget, SubtexturePointer, PressedSubtexture);
        }
        {
            TypeRegistration<VectorShapeWidget> r("Game::VectorShapeWidget");
            r.Base<WidgetBase>();
            // The points travel as one string, so their format is a matter for the widget, and no
            // list type has to be registered for them.
            CW_WIDGET_PROPERTY(r, VectorShapeWidget, std::string, Points);
            CW_WIDGET_PROPERTY(r, VectorShapeWidget, float, Thickness);
            CW_WIDGET_PROPERTY(r, VectorShapeWidget, float, ArrowWidth);
            CW_WIDGET_PROPERTY(r, VectorShapeWidget, bool, UseAbsoluteCoordinates);
            CW_WIDGET_PROPERTY(r, VectorShapeWidget, Color, Color);
        }
        {
            TypeRegistration<BusyIndicatorWidget> r("Game::BusyIndicatorWidget");
            r.Base<WidgetBase>();
            CW_WIDGET_PROPERTY(r, BusyIndicatorWidget, Color, ActiveColor);
            CW_WIDGET_PROPERTY(r, BusyIndicatorWidget, Color, InactiveColor);
        }
        {
            TypeRegistration<ClearWidget> r("Game::ClearWidget");
            r.Base<WidgetBase>();
            // Each of the three values has a switch of its own beside it: a colour, a depth and a
            // stencil value, then three bools in the same order.
            CW_WIDGET_PROPERTY(r, ClearWidget, Color, ClearColor);
            CW_WIDGET_PROPERTY(r, ClearWidget, float, ClearDepth);
            CW_WIDGET_PROPERTY(r, ClearWidget, int, ClearStencil);
            CW_WIDGET_PROPERTY(r, ClearWidget, bool, IsColorCleared);
            CW_WIDGET_PROPERTY(r, ClearWidget, bool, IsDepthCleared);
            CW_WIDGET_PROPERTY(r, ClearWidget, bool, IsStencilCleared);
        }
        {
            TypeRegistration<ScrollPanelWidget> r("Game::ScrollPanelWidget");
            r.Base<ContainerWidget>();
            // Written out in full: the string is the property's name, the first function reads the
            // value and the second writes it. Reader and writer are overloads of one member name,
            // and the lambdas select between them by calling with or without an argument. The
            // value type here is LayoutDirection itself.
            r.Property<LayoutDirection>(
                "Direction", [](const ScrollPanelWidget& w) { return w.Direction(); },
                [](ScrollPanelWidget& w, const LayoutDirection& v) { w.Direction(v); });
            r.Property<float>(
                "ScrollPosition", [](const ScrollPanelWidget& w) { return w.ScrollPosition(); },
                [](ScrollPanelWidget& w, const float& v) { w.ScrollPosition(v); });
            r.Property<float>(
                "ScrollSpeed", [](const ScrollPanelWidget& w) { return w.ScrollSpeed(); },
                [](ScrollPanelWidget& w, const float& v) { w.ScrollSpeed(v); });
        }
        {
            // Derives from the scroll panel registered just above, whose Direction, ScrollPosition
            // and ScrollSpeed are therefore not repeated here.
            TypeRegistration<ListPanelWidget> r("Game::ListPanelWidget");
            r.Base<ScrollPanelWidget>();
            CW_WIDGET_PROPERTY(r, ListPanelWidget, float, ItemSize);
            CW_WIDGET_PROPERTY(r, ListPanelWidget, Color, SelectionColor);
        }
        {
            TypeRegistration<TextBoxWidget> r("Game::TextBoxWidget");
            r.Base<WidgetBase>();
            CW_WIDGET_PROPERTY(r, TextBoxWidget, std::string, Text);
            // Where int has 32 bits, std::int32_t is normally the same type, so this property and
            // those declared as int share one value type.
            CW_WIDGET_PROPERTY(r, TextBoxWidget, std::int32_t, MaxLength);
            CW_WIDGET_PROPERTY(r, TextBoxWidget, std::string, Title);
            CW_WIDGET_PROPERTY(r, TextBoxWidget, std::string, Description);
            CW_WIDGET_PROPERTY(r, TextBoxWidget, FontPointer, Font);
            CW_WIDGET_PROPERTY(r, TextBoxWidget, float, FontScale);
            CW_WIDGET_PROPERTY(r, TextBoxWidget, Vector2, FontSpacing);
            CW_WIDGET_PROPERTY(r, TextBoxWidget, Color, Color);
            CW_WIDGET_PROPERTY(r, TextBoxWidget, bool, TextureLinearFilter);
            CW_WIDGET_PROPERTY(r, TextBoxWidget, bool, OverwriteMode);
            CW_WIDGET_PROPERTY(r, TextBoxWidget, Vector2, Size);
        }
        {
            TypeRegistration<TouchInputWidget> r("Game::TouchInputWidget");
            r.Base<WidgetBase>();
            CW_WIDGET_PROPERTY(r, TouchInputWidget, float, AnchorRange);
        }
        {
            TypeRegistration<FlameWidget> r("Game::FlameWidget");
            r.Base<CanvasWidget>();
            CW_WIDGET_PROPERTY(r, FlameWidget, float, FlameIntensity);
        }
        // With no properties to add, the registration is a temporary that is chained through to
        // Commit within one statement. The same form is used below for the other widgets that
        // bring nothing beyond their base.
        TypeRegistration<OverlayContainerWidget>("Game::OverlayContainerWidget").Base<ContainerWidget>().Commit();
        {
            TypeRegistration<SliderWidget> r("Game::SliderWidget");
            r.Base<CanvasWidget>();
            CW_WIDGET_PROPERTY(r, SliderWidget, float, MinValue);
            CW_WIDGET_PROPERTY(r, SliderWidget, float, MaxValue);
            CW_WIDGET_PROPERTY(r, SliderWidget, float, Granularity);
            CW_WIDGET_PROPERTY(r, SliderWidget, float, Value);
            // Named like the type LayoutDirection but held as an integer, unlike the scroll
            // panel's Direction, so the two are not interchangeable as value types.
            CW_WIDGET_PROPERTY(r, SliderWidget, std::int32_t, LayoutDirection);
            CW_WIDGET_PROPERTY(r, SliderWidget, std::string, SoundName);
            CW_WIDGET_PROPERTY(r, SliderWidget, std::string, Text);
            CW_WIDGET_PROPERTY(r, SliderWidget, FontPointer, Font);
            CW_WIDGET_PROPERTY(r, SliderWidget, Color, TextColor);
            CW_WIDGET_PROPERTY(r, SliderWidget, bool, IsLabelVisible);
            CW_WIDGET_PROPERTY(r, SliderWidget, float, LabelWidth);
        }
        {
            // Text, Font, TickSubtexture and BoxSize reach into the children that the constructor
            // binds, while the checked state, the automatic checking and the colour are fields of
            // the check box. Tag is left out: it is a std::any that the owner sets in code.
            TypeRegistration<CheckBoxWidget> r("Game::CheckBoxWidget");
            r.Base<CanvasWidget>();
            CW_WIDGET_PROPERTY(r, CheckBoxWidget, std::string, Text);
            CW_WIDGET_PROPERTY(r, CheckBoxWidget, bool, IsChecked);
            CW_WIDGET_PROPERTY(r, CheckBoxWidget, bool, IsAutoCheckingEnabled);
            CW_WIDGET_PROPERTY(r, CheckBoxWidget, FontPointer, Font);
            CW_WIDGET_PROPERTY(r, CheckBoxWidget, Color, Color);
            CW_WIDGET_PROPERTY(r, CheckBoxWidget, SubtexturePointer, TickSubtexture);
            CW_WIDGET_PROPERTY(r, CheckBoxWidget, Vector2, BoxSize);
        }
        {
            TypeRegistration<LinkLabelWidget> r("Game::LinkLabelWidget");
            r.Base<ContainerWidget>();
            CW_WIDGET_PROPERTY(r, LinkLabelWidget, std::string, Text);
            CW_WIDGET_PROPERTY(r, LinkLabelWidget, FontPointer, Font);
            CW_WIDGET_PROPERTY(r, LinkLabelWidget, Color, Color);
            // Qualified in full because TextAnchor, unlike Color and the vectors, has no
            // using-declaration above.
            CW_WIDGET_PROPERTY(r, LinkLabelWidget, Engine::TextAnchor, TextAnchor);
            CW_WIDGET_PROPERTY(r, LinkLabelWidget, Vector2, LabelSize);
            CW_WIDGET_PROPERTY(r, LinkLabelWidget, bool, DropShadow);
            CW_WIDGET_PROPERTY(r, LinkLabelWidget, std::string, Url);
        }
        {
            TypeRegistration<StarRatingWidget> r("Game::StarRatingWidget");
            r.Base<WidgetBase>();
            // A float, so a fraction such as 3.5 can be given, not just whole stars.
            CW_WIDGET_PROPERTY(r, StarRatingWidget, float, Rating);
            CW_WIDGET_PROPERTY(r, StarRatingWidget, float, StarSize);
            CW_WIDGET_PROPERTY(r, StarRatingWidget, Color, ActiveColor);
            CW_WIDGET_PROPERTY(r, StarRatingWidget, Color, InactiveColor);
        }
        {
            TypeRegistration<ValueBarWidget> r("Game::ValueBarWidget");
            r.Base<WidgetBase>();
            CW_WIDGET_PROPERTY(r, ValueBarWidget, float, Value);
            CW_WIDGET_PROPERTY(r, ValueBarWidget, std::int32_t, CellCount);
            CW_WIDGET_PROPERTY(r, ValueBarWidget, Vector2, CellSize);
            CW_WIDGET_PROPERTY(r, ValueBarWidget, float, Spacing);
            // The fill has two colours, FilledColor and FilledColorEnd, set independently of each
            // other; EmptyColor is a third property.
            CW_WIDGET_PROPERTY(r, ValueBarWidget, Color, FilledColor);
            CW_WIDGET_PROPERTY(r, ValueBarWidget, Color, FilledColorEnd);
            CW_WIDGET_PROPERTY(r, ValueBarWidget, Color, EmptyColor);
            // An integer, as in the slider.
            CW_WIDGET_PROPERTY(r, ValueBarWidget, std::int32_t, LayoutDirection);
            CW_WIDGET_PROPERTY(r, ValueBarWidget, bool, FlipDirection);
            CW_WIDGET_PROPERTY(r, ValueBarWidget, bool, SmoothFill);
            CW_WIDGET_PROPERTY(r, ValueBarWidget, bool, HalfCells);
            CW_WIDGET_PROPERTY(r, ValueBarWidget, bool, TextureLinearFilter);
            CW_WIDGET_PROPERTY(r, ValueBarWidget, SubtexturePointer, Subtexture);
        }
        {
            TypeRegistration<ReversibleStackPanelWidget> r("Game::ReversibleStackPanelWidget");
            r.Base<ContainerWidget>();
            // The same name as the scroll panel's Direction but another value type: a property's
            // type belongs to the class that registers it, so equal names do not promise equal
            // types.
            CW_WIDGET_PROPERTY(r, ReversibleStackPanelWidget, std::int32_t, Direction);
            CW_WIDGET_PROPERTY(r, ReversibleStackPanelWidget, bool, IsInverted);
        }
        // Names the stack panel above as its base, not ContainerWidget, and so must stay below
        // that block. Direction and IsInverted are listed at the base alone.
        TypeRegistration<MessageStackWidget>("Game::MessageStackWidget").Base<ReversibleStackPanelWidget>().Commit();
        TypeRegistration<MovePadWidget>("Game::MovePadWidget").Base<WidgetBase>().Commit();
        TypeRegistration<AnimatedBackgroundWidget>("Game::AnimatedBackgroundWidget").Base<WidgetBase>().Commit();
        {
            TypeRegistration<BlockIconWidget> r("Game::BlockIconWidget");
            r.Base<WidgetBase>();
            // Value, Contents, Light and Data are four separate int properties, each going through
            // the member of its own name.
            CW_WIDGET_PROPERTY(r, BlockIconWidget, int, Value);
            CW_WIDGET_PROPERTY(r, BlockIconWidget, int, Contents);
            CW_WIDGET_PROPERTY(r, BlockIconWidget, int, Light);
            CW_WIDGET_PROPERTY(r, BlockIconWidget, int, Data);
            CW_WIDGET_PROPERTY(r, BlockIconWidget, Vector2, Size);
            CW_WIDGET_PROPERTY(r, BlockIconWidget, float, DepthOffset);
            CW_WIDGET_PROPERTY(r, BlockIconWidget, Color, Color);
            CW_WIDGET_PROPERTY(r, BlockIconWidget, float, IconScale);
        }
        {
            TypeRegistration<VoxelDesignViewWidget> r("Game::VoxelDesignViewWidget");
            r.Base<WidgetBase>();
            CW_WIDGET_PROPERTY(r, VoxelDesignViewWidget, Vector2, Size);
            // A plain int, so no further value type has to be registered for the mode.
            CW_WIDGET_PROPERTY(r, VoxelDesignViewWidget, int, ViewMode);
        }
        {
            TypeRegistration<ModelWidget> r("Game::ModelWidget");
            r.Base<WidgetBase>();
            CW_WIDGET_PROPERTY(r, ModelWidget, Vector2, Size);
            CW_WIDGET_PROPERTY(r, ModelWidget, bool, IsPerspective);
            CW_WIDGET_PROPERTY(r, ModelWidget, bool, UseAlphaThreshold);
            CW_WIDGET_PROPERTY(r, ModelWidget, float, ViewFov);
            // A Vector3, whereas Size above is a Vector2; this widget is the one place in the
            // function where the three-component type is used.
            CW_WIDGET_PROPERTY(r, ModelWidget, Vector3, OrthographicSize);
            CW_WIDGET_PROPERTY(r, ModelWidget, Color, Color);
            CW_WIDGET_PROPERTY(r, ModelWidget, Vector3, AutoRotation);
        }
        {
            TypeRegistration<PlayerModelWidget> r("Game::PlayerModelWidget");
            r.Base<CanvasWidget>();
            // CameraShot and PlayerClass are plain ints too, like the two seeds, so a value is
            // given as a number and no value type of their own is registered here.
            CW_WIDGET_PROPERTY(r, PlayerModelWidget, int, CameraShot);
            CW_WIDGET_PROPERTY(r, PlayerModelWidget, int, AnimateHeadSeed);
            CW_WIDGET_PROPERTY(r, PlayerModelWidget, int, AnimateHandsSeed);
            CW_WIDGET_PROPERTY(r, PlayerModelWidget, int, PlayerClass);
            CW_WIDGET_PROPERTY(r, PlayerModelWidget, bool, UseOuterModel);
        }
        // No Factory call here, in contrast to the widgets below that pass nullptr, so these three
        // can still be made from a layout.
        TypeRegistration<CraftingIngredientWidget>("Game::CraftingIngredientWidget").Base<CanvasWidget>().Commit();
        TypeRegistration<CraftingRecipeWidget>("Game::CraftingRecipeWidget").Base<CanvasWidget>().Commit();
        // The base is the crafting recipe widget, not the canvas, which is why this line has to
        // follow the one above.
        TypeRegistration<SmeltingRecipeWidget>("Game::SmeltingRecipeWidget").Base<CraftingRecipeWidget>().Commit();
        // Made for its player, never by a layout: no factory.
        TypeRegistration<PlayerItemWidget>("Game::PlayerItemWidget").Base<CanvasWidget>().Factory(nullptr).Commit();
        // This widget and the three after it keep their factory, although they stand between
        // registrations without one; mind this when moving or copying lines. The host derives from
        // ContainerWidget, the other three from CanvasWidget.
        TypeRegistration<DragHostWidget>("Game::DragHostWidget").Base<ContainerWidget>().Commit();
        TypeRegistration<NewsPanelWidget>("Game::NewsPanelWidget").Base<CanvasWidget>().Commit();
        TypeRegistration<ItemSlotWidget>("Game::ItemSlotWidget").Base<CanvasWidget>().Commit();
        TypeRegistration<HotBarWidget>("Game::HotBarWidget").Base<CanvasWidget>().Commit();
        // The inventory panels are made for their inventories, never by a layout: no factory.
        TypeRegistration<CraftingTablePanelWidget>("Game::CraftingTablePanelWidget")
            .Base<CanvasWidget>()
            .Factory(nullptr)
            .Commit();
        // Even without a factory the type gets its name and base, so the registry still knows it
        // and its place in the hierarchy.
        TypeRegistration<ContainerPanelWidget>("Game::ContainerPanelWidget")
            .Base<CanvasWidget>()
            .Factory(nullptr)
            .Commit();
        TypeRegistration<FurnaceWidget>("Game::FurnaceWidget").Base<CanvasWidget>().Factory(nullptr).Commit();
        TypeRegistration<TwoModeStorageWidget>("Game::TwoModeStorageWidget").Base<CanvasWidget>().Factory(nullptr).Commit();
        // Serves as the base of the three item panels that follow, so it has to stay above them.
        TypeRegistration<AimedWeaponWidget>("Game::AimedWeaponWidget").Base<CanvasWidget>().Factory(nullptr).Commit();
        // The missing factory is stated again for each derived panel, although the base has none
        // either. A further panel of this family should follow the same pattern.
        TypeRegistration<ItemStatusPanelWidget>("Game::ItemStatusPanelWidget")
            .Base<AimedWeaponWidget>()
            .Factory(nullptr)
            .Commit();
        TypeRegistration<ItemLevelPanelWidget>("Game::ItemLevelPanelWidget")
            .Base<AimedWeaponWidget>()
            .Factory(nullptr)
            .Commit();
        TypeRegistration<ItemStatePanelWidget>("Game::ItemStatePanelWidget")
            .Base<AimedWeaponWidget>()
            .Factory(nullptr)
            .Commit();
        // From here on the base is CanvasWidget again.
        TypeRegistration<ClothingPanelWidget>("Game::ClothingPanelWidget")
            .Base<CanvasWidget>()
            .Factory(nullptr)
            .Commit();
        TypeRegistration<PlayerVitalsWidget>("Game::PlayerVitalsWidget").Base<CanvasWidget>().Factory(nullptr).Commit();
        TypeRegistration<CreativeInventoryWidget>("Game::CreativeInventoryWidget")
            .Base<CanvasWidget>()
            .Factory(nullptr)
            .Commit();
        TypeRegistration<CreativeItemsPanelWidget>("Game::CreativeItemsPanelWidget")
            .Base<CanvasWidget>()
            .Factory(nullptr)
            .Commit();
        TypeRegistration<DesignSetsPanelWidget>("Game::DesignSetsPanelWidget")
            .Base<CanvasWidget>()
            .Factory(nullptr)
            .Commit();
        // The item of a design set is registered apart from its panel: both derive straight from
        // CanvasWidget, so neither depends on the other's position.
        TypeRegistration<DesignSetItemWidget>("Game::DesignSetItemWidget")
            .Base<CanvasWidget>()
            .Factory(nullptr)
            .Commit();
        // Dialogs and screens come after all the controls above, so their registrations may refer
        // to any of these. A caller of this function gets both groups with it and need not
        // register them separately.
        RegisterDialogTypes();
        RegisterScreenTypes();
    }
} // namespace Game
