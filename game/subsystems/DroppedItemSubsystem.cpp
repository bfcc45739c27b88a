/*
 * Creates dropped items, gives each a starting velocity and announces it once it is in the list.
 */
#include "game/subsystems/DroppedItemSubsystem.h"

#include "engine/math/Vector2.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    DroppedItem& DroppedItemSubsystem::AddDroppedItem(int value, int count, const Engine::Vector3& position,
                                                      const std::optional<Engine::Vector3>& velocity,
                                                      const std::optional<Engine::Matrix>& stuckMatrix)
    {
        auto item = std::make_unique<DroppedItem>();
        item->Value = value;
        item->Count = count;
        item->Position = position;
        item->StuckMatrix = stuckMatrix;
        if (velocity)
            item->Velocity = *velocity;
        else if (CellValue::Content(value) == 248)
        {
            // The random vector is horizontal: its Y becomes the world's Z, while the upward speed
            // is fixed at 3.
            Engine::Vector2 v = random.ScaledVector2(1.5f, 2.0f);
            item->Velocity = Engine::Vector3(v.X, 3.0f, v.Y);
        }
        else
        {
            // Separate statements fix the order of the random draws, which C++ leaves open for
            // function arguments.
            float x = random.Float(-0.5f, 0.5f);
            float y = random.Float(1.0f, 1.2f);
            float z = random.Float(-0.5f, 0.5f);
            item->Velocity = Engine::Vector3(x, y, z);
        }
        // Each item is its own heap object, so references to it stay valid when the list grows.
        items.push_back(std::move(item));
        DroppedItemAdded.Raise(*items.back());
        return *items.back();
    }
}
