/*
 * Draws a player's world inside the interface and turns an item drag released over it into a
 * thrown item. Attaching to a parent fixes the game view and the draw subsystem that later calls
 * rely on. A drawn frame empties the camera's matrices, settles whether the world needs its own
 * render target, draws, puts the device state back and then stretches the picture over the widget.
 * The cameras choose their projection by whether renderTarget is set, so it must be settled before
 * the frame's first matrix is asked for.
 */
#include "game/ui/views/WorldViewWidget.h"

#include <algorithm>
#include <climits>

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/DrawPasses.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/TexturedBatch2D.h"
#include "engine/math/IntArithmetic.h"
#include "engine/math/MathHelpers.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/inventories/ActiveSlotComponent.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/ui/DrawContext.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/DrawSubsystem.h"
#include "game/view/GameViewsSubsystem.h"

namespace Game
{
    using Engine::GraphicsDevice;
    using Engine::Vector2;

    namespace
    {
        // What a render target of the world starts as before the world is drawn into it.
        const Engine::Color ClearColor(0, 0, 0, 255);

        // Whether what the player holds hides the world.
        bool IsViewBlocked(const PlayerComponent& player)
        {
            Entities::Entity* entity = player.Entity();
            if (!entity)
                return false;
            auto* slot = entity->FindComponent<ActiveSlotComponent>();
            return slot && slot->BlocksView();
        }
    } // namespace

    WorldViewWidget::WorldViewWidget() = default;

    WorldViewWidget::~WorldViewWidget() = default;

    std::optional<Engine::Point2> WorldViewWidget::RenderTargetSize() const
    {
        if (!renderTarget)
            return std::nullopt;
        return Engine::Point2(renderTarget->Width(), renderTarget->Height());
    }

    void WorldViewWidget::ChangeParent(ContainerWidget* parent)
    {
        // The cast gives null both for no parent and for a parent of another kind, so either one
        // throws before a member is touched.
        auto* view = dynamic_cast<Game::GameViewWidget*>(parent);
        if (!view)
            throw Engine::InvalidOperationException("A world view widget belongs inside a game view widget.");
        DrawSubsystem* found = nullptr;
        if (GameViewsSubsystem* views = view->ViewsSubsystem())
            found = views->Container()->FindSubsystem<DrawSubsystem>(true);
        gameViewWidget = view;
        drawing = found;
        WidgetBase::ChangeParent(parent);
    }

    void WorldViewWidget::DragOver(WidgetBase* /*dragWidget*/, const std::any& /*dragData*/) {}

    void WorldViewWidget::DragDrop(WidgetBase* dragWidget, const std::any& dragData)
    {
        // The pointer form of any_cast gives null instead of throwing when the drag carries
        // another type, so foreign drags are ignored.
        const auto* data = std::any_cast<InventoryDragData>(&dragData);
        if (data == nullptr || data->Inventory == nullptr || gameViewWidget == nullptr ||
            gameViewWidget->ViewsSubsystem() == nullptr || dragWidget == nullptr)
            return;
        Camera* camera = gameViewWidget->ActiveCamera();
        if (camera == nullptr)
            return;
        auto* pickables = gameViewWidget->ViewsSubsystem()->Container()->FindSubsystem<DroppedItemSubsystem>(true);
        InventorySlots& inventory = *data->Inventory;
        int value = inventory.GetSlotValue(data->SlotIndex);
        int count = std::max(inventory.GetSlotCount(data->SlotIndex), 0);
        // The item in hand goes one at a time.
        bool inHand = false;
        // Both the inventory and the slot index must match, since another inventory can have the
        // same index.
        if (PlayerData* playerData = gameViewWidget->PlayerData(); playerData != nullptr)
            if (PlayerComponent* player = playerData->PlayerComponent(); player != nullptr && player->Miner() != nullptr)
                inHand = player->Miner()->Inventory() == data->Inventory &&
                         data->Inventory->ActiveSlotIndex() == data->SlotIndex;
        // A slot of 40 gives 40, or 1 when it is in hand or DragMode is 1; an empty slot gives 0
        // either way and ends the drop.
        int throwCount = inHand || data->DragMode == 1 ? std::min(count, 1) : count;
        if (throwCount <= 0)
            return;
        // The number returned, not the number asked for, goes on to the dropped item, so the two
        // agree even if fewer are taken.
        int removed = inventory.RemoveSlotItems(data->SlotIndex, throwCount);
        if (removed <= 0)
            return;
        // Depth 1 lies on the far plane, so the target is a distant point under the middle of the
        // dragged widget. Normalising makes the throw vector 12 long however far away that point
        // is.
        Vector2 screen = dragWidget->WidgetToScreen(dragWidget->ActualSize() / 2.0f);
        Engine::Vector3 target = camera->ScreenToWorld(Engine::Vector3(screen.X, screen.Y, 1.0f), Engine::Matrix::Identity);
        Engine::Vector3 origin = camera->ViewPosition();
        pickables->AddDroppedItem(value, removed, origin, Engine::Vector3::Normalize(target - origin) * 12.0f,
                                  std::nullopt);
    }

    void WorldViewWidget::MeasureOverride(Vector2 /*parentAvailableSize*/)
    {
        IsDrawRequired(true);
    }

    void WorldViewWidget::Draw(DrawContext& dc)
    {
        if (!gameViewWidget || !drawing)
            return;
        PlayerData* player = gameViewWidget->PlayerData();
        // The checks run left to right, so IsViewBlocked is reached only with a player component.
        // Returning here leaves renderTarget alone, and RenderTargetSize still tells of the last
        // drawn frame.
        if (!player || !player->PlayerComponent() || !player->ViewGate() || IsViewBlocked(*player->PlayerComponent()))
            return;
        DrawScene(dc);
    }

    void WorldViewWidget::Dispose()
    {
        ReleaseRenderTarget();
        WidgetBase::Dispose();
    }

    void WorldViewWidget::ReleaseRenderTarget()
    {
        // The pointer is also handed to the device and the batches, so dropping it here need not
        // release the target; hence the explicit Dispose.
        if (renderTarget)
            renderTarget->Dispose();
        renderTarget.reset();
    }

    void WorldViewWidget::DrawScene(DrawContext& dc)
    {
        Camera& camera = *gameViewWidget->ActiveCamera();
        // The matrices are emptied here and built on demand while drawing, by which time
        // SetupRenderTarget has settled the target and the device viewport that ProjectionMatrix
        // reads.
        camera.PrepareForDrawing(std::nullopt);
        // Binding a target resets the viewport and the scissor, which the widget tree's drawing set.
        std::shared_ptr<Engine::RenderTarget> previous = GraphicsDevice::RenderTarget();
        Engine::Viewport viewport = GraphicsDevice::Viewport();
        Engine::Rectangle scissor = GraphicsDevice::ScissorRectangle();
        auto restore = [&]
        {
            // The target goes first, because binding it would undo a viewport and scissor set
            // before it.
            GraphicsDevice::RenderTarget(previous);
            GraphicsDevice::Viewport(viewport);
            GraphicsDevice::ScissorRectangle(scissor);
        };
        try
        {
            Engine::DrawPasses::Begin("world view clear");
            SetupRenderTarget();
            drawing->Draw(camera);
        }
        catch (...)
        {
            // Without this, a failed draw would leave later interface drawing going into the
            // world's target.
            restore();
            throw;
        }
        restore();
        Engine::DrawPasses::Begin("interface over the world");
        // Runs after restore so that the picture goes to the previous target and not into itself.
        DrawRenderTargetImage(dc);
    }

    void WorldViewWidget::SetupRenderTarget()
    {
        int mode = SettingsManager::ResolutionMode();
        float s = mode == 0 ? 0.5f : mode == 1 ? 0.75f : 1.0f;
        const Engine::Matrix& g = GlobalTransform();
        // The lengths of the transform's axes are its scale, also when the widget is turned. A
        // widget of 800 by 450 scaled by 2 covers 1600 by 900 pixels, and mode 1 makes a target of
        // 1200 by 675.
        Vector2 pixels(ActualSize().X * g.Right().Length(), ActualSize().Y * g.Up().Length());
        int w = Engine::IntArithmetic::SaturatingToInt(Engine::MathHelpers::Round(pixels.X * s));
        int h = Engine::IntArithmetic::SaturatingToInt(Engine::MathHelpers::Round(pixels.Y * s));
        // A tint needs the target even at full scale, as it is applied to the finished picture. An
        // area that rounds to zero pixels takes the direct path.
        if ((s < 1.0f || GlobalColorTransform() != Engine::Color::White) && w > 0 && h > 0)
        {
            if (!renderTarget || renderTarget->Width() != w || renderTarget->Height() != h)
            {
                ReleaseRenderTarget();
                renderTarget = std::make_shared<Engine::RenderTarget>(w, h, 1, Engine::TextureFormat::Rgba8888,
                                                                      Engine::DepthFormat::Depth24Stencil8);
            }
            GraphicsDevice::RenderTarget(renderTarget);
            GraphicsDevice::Clear(ClearColor, 1.0f, 0);
        }
        else
            ReleaseRenderTarget();
    }

    void WorldViewWidget::DrawRenderTargetImage(DrawContext& dc)
    {
        if (!renderTarget)
            return;
        Engine::Color color = GlobalColorTransform();
        // The default blend of the batches is alpha blending.
        const std::shared_ptr<Engine::BlendState>& blend =
            color.A() == 255 ? Engine::BlendState::Opaque() : std::shared_ptr<Engine::BlendState>();
        Engine::TexturedBatch2D* batch =
            dc.Renderer2D().GetTexturedBatch(renderTarget, false, 0, nullptr, Engine::RasterizerState::CullNone(), blend,
                                             Engine::SamplerState::PointClamp());
        // The batch may already hold triangles; starting from this index, only the new quad gets
        // the widget's transform.
        int start = batch->TriangleVertices.Count();
        batch->QueueQuad(Vector2(0.0f, 0.0f), ActualSize(), 0.0f, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), color);
        batch->TransformTriangles(GlobalTransform(), start);
        // Everything queued so far goes now, so that the picture lies beneath what is drawn later.
        dc.Renderer2D().Flush(true, INT_MAX);
    }
} // namespace Game
