#include "game/components/PlayerGuiComponent.h"

#include "game/ui/ContainerWidget.h"

namespace Game
{
    WidgetBase* PlayerGuiComponent::ModalPanelWidget() const
    {
        if (modalContainer == nullptr || modalContainer->Children().Count() == 0)
            return nullptr;
        return modalContainer->Children()[0];
    }
} // namespace Game
