/*
 * Start-up work is queued when this screen is constructed and worked off by its updates; when the
 * queue has nothing left, the screen hands over to the title screen. ScreenManager::Initialize
 * constructs it before adding its own steps to the same FrameTaskQueue, so the steps that build
 * the other screens are queued behind the ones added here. The order of the Add calls is therefore
 * part of the behaviour.
 */
#include "game/screens/LoadingScreen.h"

#include "engine/media/ContentCache.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/FrameTaskQueue.h"
#include "game/shell/GameTypes.h"
#include "game/shell/MusicPlayer.h"
#include "game/shell/content/DesignPackManager.h"
#include "game/shell/content/ExternalContentManager.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/shell/SoundHelper.h"
#include "game/shell/TextureAtlas.h"
#include "game/shell/content/TexturePackManager.h"
#include "game/shell/UserManager.h"
#include "game/worlds/WorldVersionManager.h"

#include <pugixml.hpp>

namespace Game
{
    const std::vector<std::string>& LoadingScreen::PreloadedContent()
    {
        // Built on the first call and then shared: callers get a reference to one list that lives
        // until the program ends.
        static const std::vector<std::string> names = {
            "Fonts/Engine",           "Textures/Gui/Background",      "Audio/UI/Click",
            "Widgets/BevelledButton", "Dialogs/MessageDialog",        "Dialogs/BusyDialog",
            "Dialogs/ListSelectionDialog", "Dialogs/GameModeItem",    "Screens/WorldListItem"};
        return names;
    }

    LoadingScreen::LoadingScreen()
    {
        // Read through the content cache under LayoutName, the same key that Leave unloads.
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        // The template database names the game's code module, so the types come first.
        FrameTaskQueue::Add("Game types", [] { RegisterGameTypes(); });
        FrameTaskQueue::Add("Entity templates", [] { ContentTableManager::Initialize(); });
        FrameTaskQueue::Add("Block registry", [] { BlockRegistry::Initialize(); });
        // Recipes are checked against the finished block table, whose steps run inside the one above.
        FrameTaskQueue::Add("Crafting recipes", [] { CraftingRecipeBook::Initialize(); });
        FrameTaskQueue::Add("Texture atlas", [] { TextureAtlas::LoadAtlases(); });
        FrameTaskQueue::Add("Texture packs", [] { TexturePackManager::Initialize(); });
        FrameTaskQueue::Add("Skins", [] { SkinPackManager::Initialize(); });
        FrameTaskQueue::Add("Design packs", [] { DesignPackManager::Initialize(); });
        FrameTaskQueue::Add("World archive content",
                            []
                            {
                                ExternalContentManager::ConnectWorldArchives();
                                ExternalContentManager::ClearLeftoverDownloads();
                            });
        // Each entry becomes a step of its own, labelled for example "Content Fonts/Engine". The
        // lambda holds a copy of the name because it runs long after this loop has ended.
        for (const std::string& name : PreloadedContent())
            FrameTaskQueue::Add(PreloadStepPrefix + name, [name] { Engine::ContentCache::Get(name); });
        FrameTaskQueue::Add("Users", [] { UserManager::Reload(); });
        FrameTaskQueue::Add("Launched version", [] { WorldVersionManager::RecordLaunchedVersion(); });
    }

    void LoadingScreen::Update()
    {
        if (!firstUpdateDone)
        {
            firstUpdateDone = true;
            return;
        }
        // Leaving any earlier would fail to find the title screen: it is registered by one of the
        // queued steps, and an unregistered name switches to no screen at all.
        if (FrameTaskQueue::Run())
            return;
        SoundHelper::PlaySound(SoundHelper::ClickSound, 0.5f, 0.0f, 0.0f);
        MusicPlayer::CurrentMix(1);
        ScreenManager::SwitchScreen(ScreenManager::TitleScreenName);
    }

    // Called at the midpoint of the switch to the title screen, when the fade-out is over and just
    // before this screen is taken out of the root.
    void LoadingScreen::Leave()
    {
        // Only the loading screen shows these; it is never shown again.
        Engine::ContentCache::Unload(LayoutName);
    }
} // namespace Game
