/*
 * Puts two glow points on the head bone and sets their brightness on each draw. The points come
 * from the glow subsystem when the entity is added and are handed back when it is removed, so Draw
 * does nothing outside that span. For a model in view, Draw first blanks both points and then
 * works through its tests, lighting them only if all pass. The head's place comes from the model's
 * bone transforms, which must already have been computed for the same camera.
 */
#include "game/components/models/GlowingEyesComponent.h"

#include <cmath>

#include "engine/graphics/Model.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/shell/LightingTables.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/Camera.h"
#include "game/view/GlowSubsystem.h"
#include "game/worlds/WorldLimits.h"

using Engine::MathHelpers;
using Engine::Vector3;

namespace Game
{
    namespace
    {
        constexpr int Orders[] = {0};
    } // namespace

    void GlowingEyesComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        glows = Container()->FindSubsystem<GlowSubsystem>(true);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        model = Entity()->FindComponent<CreatureModelComponent>(true);
        eyeOffset = values.GetBoundedVector3("EyeOffset", -WorldLimits::MaxBoxSize, WorldLimits::MaxBoxSize);
        glowColor = values.GetValue<Engine::Color>("EyeGlowColor");
    }

    void GlowingEyesComponent::OnEntityAdded()
    {
        points[0] = &glows->AddGlowPoint();
        points[1] = &glows->AddGlowPoint();
    }

    void GlowingEyesComponent::OnEntityRemoved()
    {
        for (GlowPoint*& point : points)
        {
            if (point != nullptr)
                glows->RemoveGlowPoint(*point);
            // Clearing the pointer stops Draw from using a returned point and makes a repeated
            // removal harmless.
            point = nullptr;
        }
    }

    std::span<const int> GlowingEyesComponent::DrawOrders() const
    {
        return Orders;
    }

    void GlowingEyesComponent::Draw(Camera& camera, int)
    {
        if (points[0] == nullptr || !model->InView())
            return;
        // Blanked before the remaining tests, so that each early return below leaves the eyes dark
        // instead of at their last colour.
        points[0]->Color = points[1]->Color = Engine::Color::Transparent;
        const Engine::ModelBone* bone = model->Model() ? model->Model()->FindBone("Head", false) : nullptr;
        if (bone == nullptr || static_cast<std::size_t>(bone->Index) >= model->BoneViewTransforms().size())
            return;
        // The bone transforms lead into view space; the inverted view matrix takes the head back
        // to world space. With another camera's transforms the two would not cancel out.
        Engine::Matrix h = model->BoneViewTransforms()[static_cast<std::size_t>(bone->Index)] * camera.InvertedViewMatrix();
        Vector3 pos = h.Translation();
        // Distance along the view direction, not the straight-line distance; zero or less means
        // the head is beside or behind the camera.
        float depth = Vector3::Dot(pos - camera.ViewPosition(), camera.ViewDirection());
        if (depth <= 0.0f)
            return;
        // Floor, not a plain cast, finds the cell at negative coordinates: -0.5 lies in cell -1,
        // while a cast would give 0.
        int level = CellValue::Light(terrain->Terrain()->ReadCell(static_cast<int>(std::floor(pos.X)),
                                                                   static_cast<int>(std::floor(pos.Y)),
                                                                   static_cast<int>(std::floor(pos.Z))));
        float light = LightingTables::LightIntensity(level);
        // In this head bone the Up axis points out of the face and the reversed Forward axis
        // points to the crown. Normalizing removes any scale from the pose.
        Vector3 f = Vector3::Normalize(h.Up()), s = Vector3::Normalize(h.Right()), v = Vector3::Normalize(-h.Forward());
        Vector3 n = Vector3::Normalize(pos - camera.ViewPosition());
        // A hard switch: the face must point to within about 45 degrees of the camera, as the
        // cosine of that angle has to exceed 0.7.
        float facing = -Vector3::Dot(f, n) > 0.7f ? 1.0f : 0.0f;
        // Fades in between depths 1 and 2 and as light falls from 0.5 to 0. At light 0.3 the
        // darkness term is 0.4: at depth 2 the result is 0.4 and shows, at depth 1.5 it is 0.2 and
        // is dropped below. From light 0.375 upward it cannot exceed 0.25.
        float a = facing * MathHelpers::Saturate(depth - 1.0f) * MathHelpers::Saturate(((1.0f - light) - 0.5f) / 0.5f);
        if (a <= 0.25f)
            return;
        Engine::Color colour = glowColor * a;
        const Vector3& o = eyeOffset;
        // The sideways offset X is mirrored for the second eye; Y moves both toward the crown and
        // Z out of the face.
        points[0]->Position = pos + s * o.X + v * o.Y + f * o.Z;
        points[1]->Position = pos - s * o.X + v * o.Y + f * o.Z;
        for (GlowPoint* point : points)
        {
            point->Right = s;
            point->Up = v;
            point->Forward = f;
            point->Color = colour;
            point->Size = 0.01f;
            point->FarSize = 0.06f;
            point->FarDistance = 14.0f;
        }
    }
} // namespace Game
