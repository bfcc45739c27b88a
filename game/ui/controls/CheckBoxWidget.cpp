#include "game/ui/controls/CheckBoxWidget.h"

#include "engine/media/ContentCache.h"
#include "game/ui/controls/ClickableWidget.h"
#include "game/ui/controls/LabelWidget.h"

#include <pugixml.hpp>

namespace Game
{
    CheckBoxWidget::CheckBoxWidget()
    {
        pugi::xml_node layout = Engine::ContentCache::GetXml(LayoutName);
        LoadChildren(*this, this, layout);
        label = FindChild<LabelWidget>(Children(), "CheckBox.Label");
        tick = FindChild<WidgetBase>(Children(), "CheckBox.Tick");
        clickable = FindChild<ClickableWidget>(Children(), "CheckBox.Clickable");
        LoadProperties(*this, this, layout);
        IsChecked(false);
    }

    std::string CheckBoxWidget::Text() const
    {
        return label->Text();
    }

    void CheckBoxWidget::Text(const std::string& value)
    {
        label->Text(value);
    }

    void CheckBoxWidget::IsChecked(bool value)
    {
        isChecked = value;
        tick->IsVisible(value);
    }

    bool CheckBoxWidget::IsClicked() const
    {
        return clickable->IsClicked();
    }

    void CheckBoxWidget::Update()
    {
        if (clickable->IsClicked())
            IsChecked(!isChecked);
    }
} // namespace Game
