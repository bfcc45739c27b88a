/*
 * Builds the case and the needle as two separate meshes and draws them with the same colour, size
 * and context, giving the needle an extra turn of its own. Initialize fills both meshes once, and
 * each draw asks PointerAngle for the turn afresh from the draw context, so no angle is kept
 * between draws.
 */
#include "game/blocks/items/TargetPointerItemBlock.h"

#include "engine/math/Vector2.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/subsystems/blocks/support/SpawnPointBehaviourSubsystem.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        // Both meshes sit this little lower than the model has them.
        const Engine::Matrix lowered = Engine::Matrix::CreateTranslation(0.0f, -0.01f, 0.0f);
    } // namespace

    float TargetPointerItemBlock::PointerAngle(const BlockDrawContext* context)
    {
        // The owner may exist without being in a world, so all three links are tested before the
        // lookup; in each such case the needle stays at rest.
        if (context == nullptr || context->Owner == nullptr || context->Owner->Container() == nullptr)
            return 0.0f;
        auto* spawnPoints = context->Owner->Container()->FindSubsystem<SpawnPointBehaviourSubsystem>(true);
        // The context holds the view matrix (world to view); its inverse is the viewer's own matrix.
        const Engine::Matrix viewer = Engine::Matrix::Invert(context->ViewMatrix);
        const Engine::Vector3 position = viewer.Translation(), forward = viewer.Forward();
        // The target is searched from the viewer's position, not the item's, so the needle serves
        // whoever is looking.
        const Engine::Vector3 d = spawnPoints->FindNearestSpawnPoint(position) - position;
        // Only X and Z enter the angle, so height differences and looking up or down do not by
        // themselves turn the needle.
        return Engine::Vector2::Angle(Engine::Vector2(d.X, d.Z), Engine::Vector2(forward.X, forward.Z));
    }

    void TargetPointerItemBlock::Initialize()
    {
        const ModelMeshSource body = ModelBlockRecipe::GetMesh(ModelName, BodyMeshName);
        const ModelMeshSource pointer = ModelBlockRecipe::GetMesh(ModelName, PointerMeshName);
        // The case is drawn from both sides; the texture coordinates stay on the tiles the model
        // names.
        ItemMesh.AppendModelMeshPart(*body.Part, body.BoneTransform * lowered, false, false, true, false,
                                     Engine::Color::White);
        // The needle stays a mesh of its own because a part appended to ItemMesh could no longer
        // be turned separately.
        PointerMesh.AppendModelMeshPart(*pointer.Part, pointer.BoneTransform * lowered, false, false, false, false,
                                        Engine::Color::White);
        ModelBlockRecipe::DrawnWhole(ItemMesh);
        ModelBlockRecipe::DrawnWhole(PointerMesh);
        BlockType::Initialize();
    }

    void TargetPointerItemBlock::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const {}

    void TargetPointerItemBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                            const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        // The turn stands left of the item's matrix so that it is applied first, about the model's
        // own vertical axis; the other way round, the needle would swing about the axis of the
        // space the item is placed in.
        const Engine::Matrix pointerMatrix = Engine::Matrix::CreateRotationY(PointerAngle(context)) * matrix;
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, ItemScale * size, matrix, context);
        BlockRegistry::DrawMeshAsItem(renderer, PointerMesh, color, ItemScale * size, pointerMatrix, context);
    }
} // namespace Game
