#include "game/view/DrawSubsystem.h"

#include <algorithm>
#include <typeinfo>

#include "entity/Component.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "engine/graphics/DrawPasses.h"
#include "game/view/Drawable.h"

namespace Game
{
    void DrawSubsystem::AddDrawable(Drawable& drawable)
    {
        if (!ContainsDrawable(drawable))
            drawables.push_back(&drawable);
    }

    void DrawSubsystem::RemoveDrawable(Drawable& drawable)
    {
        drawables.erase(std::remove(drawables.begin(), drawables.end(), &drawable), drawables.end());
    }

    bool DrawSubsystem::ContainsDrawable(const Drawable& drawable) const
    {
        return std::find(drawables.begin(), drawables.end(), &drawable) != drawables.end();
    }

    void DrawSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        for (const auto& subsystem : Container()->Subsystems())
            if (auto* drawable = dynamic_cast<Drawable*>(subsystem.get()))
                AddDrawable(*drawable);
    }

    void DrawSubsystem::OnEntityAdded(Entities::Entity& entity)
    {
        for (const auto& component : entity.Components())
            if (auto* drawable = dynamic_cast<Drawable*>(component.get()))
                AddDrawable(*drawable);
    }

    void DrawSubsystem::OnEntityRemoved(Entities::Entity& entity)
    {
        for (const auto& component : entity.Components())
            if (auto* drawable = dynamic_cast<Drawable*>(component.get()))
                RemoveDrawable(*drawable);
    }

    void DrawSubsystem::Draw(Camera& camera)
    {
        drawQueue.clear();
        for (Drawable* drawable : drawables)
            for (int order : drawable->DrawOrders())
            {
                // After every call of the same order already queued: ties keep the registration order.
                auto at = std::upper_bound(drawQueue.begin(), drawQueue.end(), order,
                                           [](int o, const std::pair<int, Drawable*>& p) { return o < p.first; });
                drawQueue.insert(at, {order, drawable});
            }
        // The calls before the last that covers the whole view cannot be seen.
        std::size_t covered = 0;
        if (LeaveOutCovered)
            for (std::size_t i = drawQueue.size(); i-- > 0;)
                if (drawQueue[i].second->CoversView(camera, drawQueue[i].first))
                {
                    covered = i;
                    break;
                }
        coveredCalls = static_cast<int>(covered);
        struct Done
        {
            std::size_t& Index;
            ~Done() { Index = SIZE_MAX; }
        } done{drawing};
        for (drawing = 0; drawing < drawQueue.size(); ++drawing)
        {
            if (Engine::DrawPasses::Observer)
            {
                const Drawable& drawn = *drawQueue[drawing].second;
                Engine::DrawPasses::Begin(typeid(drawn).name(), drawQueue[drawing].first);
            }
            if (drawing < covered)
                drawQueue[drawing].second->DrawCovered(camera, drawQueue[drawing].first);
            else
                drawQueue[drawing].second->Draw(camera, drawQueue[drawing].first);
        }
    }

    bool DrawSubsystem::DrawsLater(const Drawable& drawable, int order) const
    {
        if (drawing >= drawQueue.size())
            return false;
        return std::any_of(drawQueue.begin() + static_cast<std::ptrdiff_t>(drawing) + 1, drawQueue.end(),
                           [&](const std::pair<int, Drawable*>& call)
                           { return call.first == order && call.second == &drawable; });
    }
} // namespace Game
