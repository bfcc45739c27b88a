/*
 * Animates and draws the item in the player's hand. Update turns eye movement, item changes, the
 * miner's swing and the orders of other components into a few smoothed numbers; Draw builds
 * matrices from them and passes these to DrawHand for value 0 or to DrawBlock for a block.
 * Matrices act from left to right, so an item goes through its own pose, the animation, its
 * offset, the sway and the eye's placement in the world, in that order. Offset and rotation orders
 * are cleared by the Update that uses them, so a lasting push has to be ordered again for each
 * frame.
 */
#include "game/components/player/FirstPersonItemComponent.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/MountComponent.h"
#include "game/components/creatures/RiderComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/VitalStatsComponent.h"
#include "game/shell/LightingTables.h"
#include "game/shell/ModelGeometryCache.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/ModelDrawSubsystem.h"
#include "game/view/ModelShader.h"

using Engine::MathHelpers;
using Engine::Matrix;
using Engine::Vector3;

namespace Game
{
    namespace
    {
        constexpr int FirstPersonItemDrawOrders[] = {1};
        constexpr float Pi = MathHelpers::Pi;

        ModelShader& HandShader()
        {
            static ModelShader shader(false, ModelDrawSubsystem::MaxInstancesCount);
            return shader;
        }

        // The light of a cell by its level, 0..1.
        float Brightness(int light)
        {
            return LightingTables::LightIntensity(std::clamp(light, 0, 15));
        }
    } // namespace

    FirstPersonItemComponent::FirstPersonItemComponent()
        : drawContext(std::make_unique<BlockDrawContext>()), renderer(std::make_unique<Engine::BatchRenderer3D>())
    {
    }

    FirstPersonItemComponent::~FirstPersonItemComponent() = default;

    void FirstPersonItemComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        // The three components are used later without null tests, so they must exist on the
        // entity; a rider component without a mount is fine.
        player = Entity()->FindComponent<PlayerComponent>(true);
        rider = Entity()->FindComponent<RiderComponent>(true);
        miner = Entity()->FindComponent<MinerComponent>(true);
        handModel =
            Engine::ContentCache::Get<std::shared_ptr<Engine::Model>>(values.GetValue<std::string>(HandModelParameter));
    }

    std::span<const int> FirstPersonItemComponent::DrawOrders() const
    {
        return FirstPersonItemDrawOrders;
    }

    void FirstPersonItemComponent::Update(float dt)
    {
        CreatureModelComponent* model = player->CreatureModel();
        if (model != nullptr)
        {
            // A lag behind the turning eyes that dies away to a fifth a second.
            Vector3 angles = model->EyeRotation().ToYawPitchRoll();
            // Raising to the power dt makes the decay independent of the frame rate: two steps of
            // 0.5 s give about 0.447 each, together the same 0.2 as one step of 1 s.
            float decay = std::pow(0.2f, dt);
            swayYaw *= decay;
            swayPitch *= decay;
            if (previousEyeAngles)
            {
                Vector3 d = angles - *previousEyeAngles;
                // A turn of 0.5 rad within one frame moves the sway by -0.04. Normalising keeps a
                // step across the half-turn border, say from 3.1 to -3.1, a small one of about
                // 0.08 instead of -6.2.
                swayYaw = std::clamp(swayYaw - 0.08f * MathHelpers::NormalizeAngle(d.X), -0.1f, 0.1f);
                swayPitch = std::clamp(swayPitch - 0.08f * MathHelpers::NormalizeAngle(d.Y), -0.1f, 0.1f);
            }
            previousEyeAngles = angles;
        }
        // A new item dips out of view and comes back changed halfway, unless its block needs no dip.
        int value = miner->ActiveBlockValue();
        // A phase of 0 means that no swap is running. A further change during a swap does not
        // restart it: before the halfway point the newest value is simply taken there, after it a
        // second check follows once this swap has ended.
        if (swapPhase == 0.0f && value != displayedValue)
        {
            if (BlockRegistry::Block(value)->IsSwapAnimationNeeded(displayedValue, value))
                swapPhase = 0.0001f;
            else
                displayedValue = value;
        }
        if (swapPhase > 0.0f)
        {
            // The old phase is kept so that crossing 0.5 is noticed once. At a rate of 2 per
            // second a swap lasts half a second; even a single step of 0.6 s, from about 0 to 1.2,
            // passes the halfway test before the phase is reset.
            float old = swapPhase;
            swapPhase += 2.0f * dt;
            if (old < 0.5f && swapPhase >= 0.5f)
                displayedValue = value;
            if (swapPhase > 1.0f)
                swapPhase = 0.0f;
        }
        // The arm's swing of digging, placing, using and striking pokes the item forward.
        pokePhase = miner->SwingPhase();
        // The blend factor is held to 1, so a frame longer than 0.1 s lands on the order instead
        // of overshooting it; at 0.02 s a fifth of the distance is covered.
        float t = MathHelpers::Saturate(10.0f * dt);
        itemOffset = Vector3::Lerp(itemOffset, inHandItemOffsetOrder, t);
        itemRotation = Vector3::Lerp(itemRotation, inHandItemRotationOrder, t);
        inHandItemOffsetOrder = Vector3(0.0f, 0.0f, 0.0f);
        inHandItemRotationOrder = Vector3(0.0f, 0.0f, 0.0f);
    }

    Matrix FirstPersonItemComponent::AnimationMatrix() const
    {
        Matrix animation = Matrix::Identity;
        if (swapPhase > 0.0f)
        {
            // The cube eases the dip in and out: at phase 0.25 it gives about 0.35, a drop of
            // 0.28, and at 0.5 the full 0.8, the moment at which Update changes the displayed
            // value.
            float s = std::pow(std::sin(Pi * swapPhase), 3.0f);
            animation = animation * Matrix::CreateTranslation(0.0f, -0.8f * s, 0.2f * s);
        }
        if (pokePhase > 0.0f)
        {
            // The square root puts the peak at a phase of 0.25, so the item shoots forward in the
            // first quarter and takes the other three to return.
            float p = std::sin(Pi * std::sqrt(pokePhase));
            animation = displayedValue == 0 ? animation * Matrix::CreateRotationX(-Pi / 4.0f * p) *
                                                  Matrix::CreateTranslation(-0.1f * p, 0.2f * p, -0.05f * p)
                                            : animation * Matrix::CreateRotationX(-Pi / 2.0f * p) *
                                                  Matrix::CreateTranslation(-0.5f * p, 0.1f * p, 0.0f);
        }
        MountComponent* mount = rider->Mount();
        if (mount == nullptr)
        {
            // The bob of the player's own gait.
            CreatureModelComponent* model = player->CreatureModel();
            float a = 2.0f * Pi * (model != nullptr ? model->MovementAnimationPhase() : 0.0f);
            // The vertical part runs at twice the rate, giving one rise and fall for each side of
            // the sideways sway.
            float bx = 0.03f * std::sin(a), by = 0.02f * std::sin(2.0f * a), bz = 0.02f * std::sin(a);
            animation = animation * (Matrix::CreateRotationZ(bx) * Matrix::CreateTranslation(bx, by, bz));
        }
        else if (auto* carrier = mount->Entity()->FindComponent<CreatureModelComponent>(false))
        {
            // Riding, the item rocks with the gait of what carries the player (a boat has none).
            float a = 2.0f * Pi * carrier->MovementAnimationPhase() + 0.5f;
            float b = std::sin(a);
            animation = animation *
                        (Matrix::CreateRotationX(0.05f * b) * Matrix::CreateTranslation(0.0f, 0.02f * b, 0.02f * b));
        }
        return animation;
    }

    void FirstPersonItemComponent::Draw(Camera& camera, int)
    {
        lastDrawn = false;
        HealthComponent* health = player->Health();
        CreatureModelComponent* model = player->CreatureModel();
        GameViewWidget* view = camera.GameWidget();
        if ((health != nullptr && !(health->Health() > 0.0f)) || model == nullptr || view == nullptr ||
            !view->IsEntityFirstPersonTarget(*Entity()))
            return;
        // The item is squeezed to the front of the depth range, so that the world never hides it.
        Engine::Viewport saved = Engine::GraphicsDevice::Viewport();
        // Puts the viewport back on leaving Draw by any path, including an exception from the
        // drawing calls; later drawing would otherwise keep the squeezed depth range.
        struct Restore
        {
            Engine::Viewport Saved;
            ~Restore() { Engine::GraphicsDevice::Viewport(Saved); }
        } restore{saved};
        Engine::Viewport squeezed = saved;
        // With a range of 0 to 1 the item lands in 0 to 0.1. Its own faces can still be
        // depth-tested against each other, which switching the test off would not allow.
        squeezed.MaxDepth = 0.1f * saved.MaxDepth;
        Engine::GraphicsDevice::Viewport(squeezed);

        Matrix animation = AnimationMatrix();
        Vector3 e = model->EyePosition();
        Matrix eye = Matrix::CreateFromQuaternion(model->EyeRotation());
        eye.SetTranslation(e);
        Matrix sway = Matrix::CreateFromYawPitchRoll(swayYaw, swayPitch, 0.0f);
        if (displayedValue == 0)
            DrawHand(camera, animation, sway, eye, e);
        else
            DrawBlock(camera, animation, sway, eye, e);
        lastDrawn = true;
    }

    // Draws the hand model with the player's skin, lit by the cell around the eye. The creature
    // model is used without a test here because Draw has already returned when there is none.
    void FirstPersonItemComponent::DrawHand(Camera& camera, const Matrix& animation, const Matrix& sway,
                                            const Matrix& eye, const Vector3& e)
    {
        const Terrain& cells = *terrain->Terrain();
        // Rounding down and not towards zero keeps negative coordinates in the right cell: -0.5
        // belongs to cell -1, while a plain cast gives 0.
        int x = static_cast<int>(std::floor(e.X)), y = static_cast<int>(std::floor(e.Y)),
            z = static_cast<int>(std::floor(e.Z));
        // The light is read at most ten times a second; at a height outside 0 to 255 or without a
        // chunk the last value stays in use.
        if (Engine::Time::FrameStartTime >= nextLightTime && y >= 0 && y < 256 && cells.ChunkAtCell(x, z) != nullptr)
        {
            nextLightTime = Engine::Time::FrameStartTime + 0.1;
            handLight = Brightness(cells.ReadCellLight(x, y, z));
        }
        Matrix world = Matrix::CreateScale(0.01f) * Matrix::CreateRotationX(0.8f) * Matrix::CreateRotationY(0.4f) *
                       animation * Matrix::CreateTranslation(0.25f, -0.3f, -0.05f) * sway * eye;
        Matrix worldView = world * camera.ViewMatrix();
        ModelShader& shader = HandShader();
        shader.InstancesCount(1);
        // The world slot already holds world times view and the view slot is the identity, so
        // shading happens in view space. The light directions and the up vector below are turned
        // by the view matrix to match.
        shader.Transforms().World[0] = worldView;
        shader.Transforms().View = Matrix::Identity;
        shader.Transforms().Projection = camera.ProjectionMatrix();
        const auto& skin = player->CreatureModel()->ReplacementTexture();
        shader.Texture(skin);
        shader.SamplerState(Engine::SamplerState::PointClamp());
        shader.MaterialColor(Engine::Vector4(1.0f, 1.0f, 1.0f, 1.0f));
        shader.EmissionColor(Engine::Vector4(0.0f, 0.0f, 0.0f, 0.0f));
        float ambient = handLight * LightingTables::Ambient;
        shader.AmbientLightColor(Vector3(ambient, ambient, ambient));
        shader.DiffuseLightColor1(Vector3(handLight, handLight, handLight));
        shader.DiffuseLightColor2(Vector3(handLight, handLight, handLight));
        shader.LightDirection1(-Vector3::TransformNormal(LightingTables::FirstLightDirection, camera.ViewMatrix()));
        shader.LightDirection2(-Vector3::TransformNormal(LightingTables::SecondLightDirection, camera.ViewMatrix()));
        shader.FogColor(Vector3(0.0f, 0.0f, 0.0f));
        // Zero densities and a distant haze start keep fog off the hand.
        shader.FogBottomTopDensity(Vector3(0.0f, 0.0f, 0.0f));
        shader.HazeStartDensity(Engine::Vector2(1e6f, 0.0f));
        shader.FogYMultiplier(0.0f);
        shader.WorldUp(Vector3::TransformNormal(Vector3::UnitY, camera.ViewMatrix()));
        Engine::GraphicsDevice::DepthStencilState(Engine::DepthStencilState::Default());
        Engine::GraphicsDevice::RasterizerState(Engine::RasterizerState::CullCounterClockwiseScissor());
        Engine::GraphicsDevice::BlendState(Engine::BlendState::Opaque());
        std::vector<int> meshes(static_cast<std::size_t>(handModel->Meshes().Count()));
        std::iota(meshes.begin(), meshes.end(), 0);
        const ModelGeometry& geometry = ModelGeometryCache::Get(handModel, meshes);
        Engine::GraphicsDevice::DrawIndexedPrimitives(Engine::PrimitiveType::TriangleList, &shader,
                                                      geometry.VertexBuffer.get(), geometry.IndexBuffer.get(), 0,
                                                      geometry.IndexBuffer->IndexCount());
    }

    void FirstPersonItemComponent::DrawBlock(Camera& camera, const Matrix& animation, const Matrix& sway,
                                             const Matrix& eye, const Vector3& e)
    {
        const Terrain& cells = *terrain->Terrain();
        int x = static_cast<int>(std::floor(e.X)), y = static_cast<int>(std::floor(e.Y)),
            z = static_cast<int>(std::floor(e.Z));
        // Outside the height range, or while the chunk is missing or at state 6 or lower, the
        // light of the previous draw is kept; it begins at 15.
        if (y >= 0 && y < 256)
            if (const TerrainChunk* chunk = cells.ChunkAtCell(x, z); chunk != nullptr && chunk->State > 6)
                blockLight = cells.ReadCellLight(x, y, z);
        const BlockType& block = *BlockRegistry::Block(displayedValue);
        // The block's rotation is in degrees and the factor is pi / 180, so 90 becomes about
        // 1.571; the ordered rotation is in radians already.
        Vector3 rotation = block.FirstPersonRotation * 0.017453292f + itemRotation;
        Vector3 position = block.FirstPersonOffset + itemOffset;
        Matrix world = Matrix::CreateFromYawPitchRoll(rotation.Y, rotation.X, rotation.Z) * animation *
                       Matrix::CreateTranslation(position) * sway * eye;
        drawContext->Owner = terrain;
        drawContext->Mode = 1;
        drawContext->ViewMatrix = world;
        drawContext->Light = blockLight;
        // Without a chunk there is no climate to read, so the fixed values 8 and 15 serve as
        // temperature and humidity.
        drawContext->Temperature =
            cells.ChunkAtCell(x, z) != nullptr ? std::clamp(cells.SeasonalTemperature(x, z), 0, 15) : 8;
        drawContext->Humidity = cells.ChunkAtCell(x, z) != nullptr ? cells.Humidity(x, z) : 15;
        // A gauge in the hand reads the warmth the player feels.
        VitalStatsComponent* vitals = player->VitalStats();
        drawContext->Reading = vitals != nullptr ? std::optional<float>(vitals->EnvironmentTemperature()) : std::nullopt;
        // The matrix passed already includes the view, so the flush below needs just the
        // projection.
        block.DrawAsItem(*renderer, displayedValue, Engine::Color::White, block.FirstPersonScale,
                         world * camera.ViewMatrix(), drawContext.get());
        renderer->Flush(camera.ProjectionMatrix(), true, INT_MAX);
    }
} // namespace Game
