#include "game/ui/views/GameViewWidget.h"

#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "entity/AnyValue.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/screens/worlds/PlayerEditScreen.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/ui/views/WorldViewWidget.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/WidgetList.h"
#include "game/view/FirstPersonCamera.h"
#include "game/view/FrozenCamera.h"
#include "game/view/ObserverCamera.h"
#include "game/view/OrbitCamera.h"
#include "game/view/ScriptedCamera.h"
#include "game/view/SpawnPositionCamera.h"
#include "game/view/ThirdPersonCamera.h"

#include <algorithm>
#include <pugixml.hpp>

namespace Game
{
    namespace
    {
        constexpr int PointerDevices = 0x3C0;
        constexpr int KeyboardWithMouse = 0x21;
        constexpr int Mouse = 0x20;
        constexpr int Touch = 0x400;
    } // namespace

    GameViewWidget::GameViewWidget(Game::PlayerData* playerData, int viewIndex) : playerData(playerData)
    {
        ViewIndex(viewIndex);
        viewsSubsystem = playerData ? playerData->Views() : nullptr;
        WidgetBase::LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutPath));
        viewWidget = FindChild<WorldViewWidget>(Children(), ViewWidgetName);
        guiWidget = FindChild<ContainerWidget>(Children(), GuiWidgetName);

        cameras.push_back(std::make_unique<FirstPersonCamera>(*this));
        cameras.push_back(std::make_unique<ThirdPersonCamera>(*this));
        cameras.push_back(std::make_unique<OrbitCamera>(*this));
        cameras.push_back(std::make_unique<ObserverCamera>(*this));
        auto scripted = std::make_unique<ScriptedCamera>(*this);
        scripted->Speed = 1.0f;
        cameras.push_back(std::move(scripted));
        cameras.push_back(std::make_unique<FrozenCamera>(*this));
        cameras.push_back(std::make_unique<SpawnPositionCamera>(*this));
        // Needs neither a target nor values from outside: the view before the player's creature exists.
        activeCamera = FindCamera<SpawnPositionCamera>(true);
    }

    GameViewWidget::~GameViewWidget()
    {
        // A dialog still over the view (the game menu fading out after its quit) must not keep a
        // pointer to the view's widgets once they are gone.
        DialogManager::ForgetDialogsOver(*this);
    }

    void GameViewWidget::ViewIndex(int value)
    {
        // Per-view tables elsewhere (the terrain's fade-in) hold four entries.
        if (value < 0 || value > 3)
            throw Engine::ArgumentOutOfRangeException("viewIndex");
        viewIndex = value;
    }

    void GameViewWidget::ActiveCamera(Camera* camera)
    {
        if (!camera || camera->GameWidget() != this)
            throw Engine::InvalidOperationException("The camera does not belong to this game view.");
        if (!IsCameraAllowed(camera))
            camera = FindCamera<FirstPersonCamera>(true);
        if (camera == activeCamera)
            return;
        Camera* previous = activeCamera;
        activeCamera = camera;
        camera->Activate(*previous);
    }

    void GameViewWidget::ThrowCameraMissing(const std::type_info& kind)
    {
        throw Engine::InvalidOperationException("The game view has no camera of the kind " +
                                                Entities::DisplayName(kind) + ".");
    }

    bool GameViewWidget::IsCameraAllowed(const Camera* camera) const
    {
        PlayerComponent* player = playerData ? playerData->PlayerComponent() : nullptr;
        PlayerInputComponent* input = player ? player->InputComponent() : nullptr;
        if (!input || !input->IsVrActive())
            return true;
        // Head-mounted stereo views keep to the cameras that the head does not fight with.
        return dynamic_cast<const FirstPersonCamera*>(camera) || dynamic_cast<const ScriptedCamera*>(camera) ||
               dynamic_cast<const FrozenCamera*>(camera);
    }

    bool GameViewWidget::IsTargetEntity(const Entities::Entity& entity) const
    {
        return target && target->Entity() == &entity;
    }

    bool GameViewWidget::IsEntityFirstPersonTarget(const Entities::Entity& entity) const
    {
        return IsTargetEntity(entity) && dynamic_cast<const FirstPersonCamera*>(activeCamera);
    }

    int GameViewWidget::GetInputDevices() const { return GetInputDevices(playerData); }

    int GameViewWidget::GetInputDevices(const Game::PlayerData* playerData)
    {
        PlayerRegistrySubsystem* registry = playerData ? playerData->Registry() : nullptr;
        static const std::vector<std::shared_ptr<Game::PlayerData>> noPlayers;
        const auto& players = registry ? registry->Players() : noPlayers;
        int own = playerData ? playerData->InputDevices() : 0;

        bool pointerUsed = false;
        for (const auto& player : players)
            pointerUsed = pointerUsed || (player->InputDevices() & PointerDevices) != 0;
        int offered = 0;
        for (std::int32_t group : PlayerEditScreen::InputDeviceChoices)
            if (!(pointerUsed && group == KeyboardWithMouse))
                offered |= group;

        // A player not yet added is looked at as the last one: the first when there is none.
        bool listed = std::any_of(players.begin(), players.end(),
                                  [playerData](const auto& player) { return player.get() == playerData; });
        bool first = playerData && (listed ? players.front().get() == playerData : players.empty());
        if (first)
        {
            // The first player also gets every offered device that nobody claimed.
            int claimed = 0;
            for (size_t i = 1; i < players.size(); ++i)
                claimed |= players[i]->InputDevices();
            return (offered & ~claimed) | Touch | own;
        }
        // A device claimed twice goes to the player listed first.
        int earlier = 0;
        for (const auto& player : players)
        {
            if (player.get() == playerData)
                break;
            earlier |= player->InputDevices();
        }
        return (own & ~earlier) | Touch;
    }

    void GameViewWidget::Update()
    {
        int mask = GetInputDevices();
        const std::shared_ptr<WidgetInputState>& input = OwnInput();
        if (!input || static_cast<int>(input->Devices()) != mask)
            OwnInput(std::make_shared<WidgetInputState>(static_cast<WidgetInputDevices>(mask)));
        // A pointer device driven without a mouse moves a cursor that the input state keeps itself.
        OwnInput()->IsSoftMouseCursor((mask & PointerDevices) != 0 && (mask & Mouse) == 0);
        if (guiWidget && !guiWidget->ParentWidget())
            UpdateWidgetsHierarchy(*guiWidget);
    }
} // namespace Game
