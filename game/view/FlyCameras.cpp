#include "game/view/FlyCameras.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/RenderState.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "engine/platform/Key.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "engine/platform/Time.h"
#include "entity/EntityContainer.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/shell/GameSession.h"
#include "game/subsystems/sky/TimeOfDaySubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/GameViewsSubsystem.h"

namespace Game
{
    namespace
    {
        using Engine::Key;
        using Engine::Keyboard;
        using Engine::Matrix;
        using Engine::Vector3;

        const Vector3 WorldUp(0.0f, 1.0f, 0.0f);

        Vector3 Rotate(const Vector3& v, const Vector3& axis, float angle)
        {
            return Vector3::TransformNormal(v, Matrix::CreateFromAxisAngle(axis, angle));
        }
    } // namespace

    DebugFlyCamera::DebugFlyCamera(GameViewWidget& gameWidget)
        : PerspectiveCamera(gameWidget), primitives(std::make_unique<Engine::BatchRenderer2D>())
    {
    }

    DebugFlyCamera::~DebugFlyCamera() = default;

    void DebugFlyCamera::Activate(Camera& previousCamera)
    {
        position = previousCamera.ViewPosition();
        direction = previousCamera.ViewDirection();
        SetupView(position, direction, WorldUp);
    }

    void DebugFlyCamera::Update(float dt)
    {
        dt = std::min(dt, 0.1f);
        Vector3 move;
        if (Keyboard::IsKeyDown(Key::A))
            move.X = -1.0f;
        if (Keyboard::IsKeyDown(Key::D))
            move.X = 1.0f;
        if (Keyboard::IsKeyDown(Key::W))
            move.Z = 1.0f;
        if (Keyboard::IsKeyDown(Key::S))
            move.Z = -1.0f;
        Engine::Point2 mouse = Engine::Mouse::MouseMovement();
        Engine::Vector2 look = 0.03f * Engine::Vector2(static_cast<float>(mouse.X), -static_cast<float>(mouse.Y));
        float speed = Keyboard::IsKeyDown(Key::Shift) ? 80.0f : 8.0f;
        if (Keyboard::IsKeyDown(Key::Control))
            speed /= 10.0f;
        Vector3 right = Vector3::Normalize(Vector3::Cross(direction, WorldUp));
        Vector3 velocity = right * (speed * move.X) + direction * (speed * move.Z);
        position = position + velocity * dt;
        direction = Rotate(direction, WorldUp, -4.0f * look.X * dt);
        direction = Rotate(direction, right, 4.0f * look.Y * dt);
        SetupView(position, direction, WorldUp);

        Engine::Vector2 c = ViewportSize() / 2.0f;
        Engine::SolidBatch2D* batch = primitives->GetSolidBatch(0, Engine::DepthStencilState::None());
        int start = batch->LineVertices.Count();
        batch->QueueLine(c - Engine::Vector2(5.0f, 0.0f), c + Engine::Vector2(5.0f, 0.0f), 0.0f, Engine::Color::White);
        batch->QueueLine(c - Engine::Vector2(0.0f, 5.0f), c + Engine::Vector2(0.0f, 5.0f), 0.0f, Engine::Color::White);
        batch->TransformLines(ViewportMatrix(), start);
        primitives->Flush(true, INT_MAX);
    }

    FlyCamera::FlyCamera(GameViewWidget& gameWidget) : PerspectiveCamera(gameWidget) {}

    void FlyCamera::Activate(Camera& previousCamera)
    {
        position = previousCamera.ViewPosition();
        direction = previousCamera.ViewDirection();
        SetupView(position, direction, WorldUp);
    }

    void FlyCamera::Update(float dt)
    {
        Vector3 move;
        Engine::Vector2 look;
        PlayerData* player = GameWidget()->PlayerData();
        PlayerComponent* component = player != nullptr ? player->PlayerComponent() : nullptr;
        if (PlayerInputComponent* input = component != nullptr ? component->InputComponent() : nullptr)
        {
            const Vector3& cameraMove = input->Input().CameraMove;
            move = Vector3(cameraMove.X, 0.0f, cameraMove.Z);
            look = input->Input().CameraLook;
        }
        float speed = Keyboard::IsKeyDown(Key::Shift) ? 50.0f : 10.0f;
        if (Keyboard::IsKeyDown(Key::Control))
            speed /= 5.0f;
        Vector3 right = Vector3::Normalize(Vector3::Cross(direction, WorldUp));
        Vector3 target = right * (speed * move.X) + WorldUp * (speed * move.Y) + direction * (speed * move.Z);
        rollRate += (-1.5f * look.X - rollRate) * (3.0f * dt);
        bank = (bank + rollRate * dt) * std::pow(0.33f, dt);
        pitchRate += (-0.2f * look.Y - pitchRate) * (3.0f * dt);
        pitchRate *= std::pow(0.33f, dt);
        velocity = velocity + (target - velocity) * (1.5f * dt);
        position = position + velocity * dt;
        direction = Rotate(direction, WorldUp, 0.05f * bank);
        direction = Rotate(direction, right, 0.2f * pitchRate);
        Vector3 up = Rotate(WorldUp, direction, -bank);
        SetupView(position, direction, up);
    }

    FlyoverCamera::FlyoverCamera(GameViewWidget& gameWidget) : PerspectiveCamera(gameWidget) {}

    void FlyoverCamera::Activate(Camera& previousCamera)
    {
        position = previousCamera.ViewPosition();
        SetupView(previousCamera.ViewPosition(), previousCamera.ViewDirection(), previousCamera.ViewUp());
    }

    void FlyoverCamera::Update(float dt)
    {
        float s = static_cast<float>(std::sin(0.2 * Engine::Time::RealTime()));
        Vector3 velocity = 10.0f * (Vector3(1.0f, 0.0f, 0.0f) + s * Vector3(0.0f, 0.0f, 1.0f));
        position.Y = 120.0f;
        position = position + velocity * dt;
        SetupView(position, velocity, WorldUp);
    }

    RandomHopCamera::RandomHopCamera(GameViewWidget& gameWidget) : PerspectiveCamera(gameWidget) {}

    void RandomHopCamera::Activate(Camera& previousCamera)
    {
        SetupView(previousCamera.ViewPosition(), previousCamera.ViewDirection(), previousCamera.ViewUp());
    }

    void RandomHopCamera::Update(float dt)
    {
        Entities::EntityContainer& world = *GameWidget()->ViewsSubsystem()->Container();
        if (Chance(0.1f * dt))
            hopRate = random.Float(0.33f, 5.0f) * 0.5f;
        if (Chance(hopRate * dt))
        {
            auto* registry = world.FindSubsystem<PlayerRegistrySubsystem>(true);
            if (!registry->Players().empty())
            {
                Vector3 p = registry->Players().front()->SpawnPosition();
                float x = random.Float(-150.0f, 150.0f);
                float y = random.Float(70.0f, 120.0f);
                float z = random.Float(-150.0f, 150.0f);
                SetupView(Vector3(p.X + x, y, p.Z + z), random.UnitVector3(), WorldUp);
            }
        }
        if (Chance(0.5f * hopRate * dt))
            world.FindSubsystem<TimeOfDaySubsystem>(true)->TimeOfDayOffset(random.Float(0.0f, 1.0f));
        if (Chance(1.0f * dt * 0.5f))
            GameSession::SaveWorld(false, false);
    }
} // namespace Game
