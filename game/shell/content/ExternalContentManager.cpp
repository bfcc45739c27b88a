/*
 * Sends each operation on a content item to the manager for its type: worlds to WorldStore, packs
 * to the three pack managers. Worlds are named by folder path, packs by file name. Imports can run
 * on a detached thread and report through callbacks on that thread. An export goes from the
 * provider dialog through sign-in and a busy dialog to its own thread, then through the provider's
 * upload and link callbacks, which share one ExportJob. Providers sit in one static list and are
 * passed on as raw pointers, so the list must not be replaced while a sign-in or export still uses
 * one.
 */
#include "game/shell/content/ExternalContentManager.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/TextFormat.h"
#include "engine/platform/Log.h"
#include "game/common/DataSizeFormat.h"
#include "game/dialogs/BusyDialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/ProgressDialog.h"
#include "game/dialogs/content/ExternalContentProviderDialog.h"
#include "game/dialogs/TextEntryDialog.h"
#include "game/online/DropboxExternalContentProvider.h"
#include "game/online/FolderContentProvider.h"
#include "game/online/WebRequests.h"
#include "game/shell/TextTable.h"
#include "game/worlds/WorldInfo.h"
#include "game/shell/content/DesignPackManager.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/shell/Subtexture.h"
#include "game/shell/TextureAtlas.h"
#include "game/shell/content/TexturePackManager.h"
#include "game/worlds/WorldStore.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <random>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

namespace Game
{
    namespace
    {
        constexpr const char* UnsupportedTypeMessage = "This kind of item cannot be transferred.";

        // A world named by its folder must lie directly in the worlds folder.
        void CheckWorldFolder(const std::string& directory)
        {
            std::string parent = Engine::FileStorage::GetDirectoryName(directory);
            std::string name = Engine::FileStorage::GetFileName(directory);
            // The comparison is of text: the part before the last name must equal the worlds
            // folder exactly, so a folder nested deeper fails. "." and ".." are refused because
            // they have the right parent but stand for the worlds folder itself or the one above
            // it.
            if (parent != WorldStore::WorldsFolder || name.empty() || name == "." || name == "..")
                throw Engine::InvalidOperationException("The world folder lies outside the worlds folder.");
        }
    } // namespace

    std::shared_ptr<Subtexture> ExternalContentManager::GetEntryTypeIcon(ExternalContentType type)
    {
        // Stays in place for a type without a case below, so a lookup is made for any value.
        const char* icon = "Unknown";
        switch (type)
        {
        case ExternalContentType::Directory: icon = "Folder"; break;
        case ExternalContentType::World: icon = "World"; break;
        case ExternalContentType::TexturePack: icon = "TexturePack"; break;
        case ExternalContentType::Skin: icon = "Skin"; break;
        case ExternalContentType::DesignPack: icon = "DesignPack"; break;
        default: break;
        }
        return TextureAtlas::GetSubtexture(std::string(TextureAtlas::AtlasPrefix) + icon);
    }

    std::string ExternalContentManager::GetEntryTypeDescription(ExternalContentType type)
    {
        switch (type)
        {
        case ExternalContentType::Directory: return "Folder";
        case ExternalContentType::World: return "World";
        case ExternalContentType::TexturePack: return "Texture pack";
        case ExternalContentType::Skin: return "Skin";
        case ExternalContentType::DesignPack: return "Design pack";
        default: return std::string();
        }
    }

    bool ExternalContentManager::IsTransferable(ExternalContentType type)
    {
        auto value = static_cast<std::int32_t>(type);
        // The test is on the enum's numbers, not its names. Adding or reordering types means
        // checking this range, the one in IsPackFile and the loop in ContentTypeFromExtension
        // together.
        return value >= 2 && value <= 5;
    }

    bool ExternalContentManager::IsPackFile(ExternalContentType type)
    {
        auto value = static_cast<std::int32_t>(type);
        // The same range as IsTransferable without its lowest value, 2. ExportBody and the world
        // archive hook rely on it to keep worlds out of the pack branch.
        return value >= 3 && value <= 5;
    }

    std::vector<std::string> ExternalContentManager::GetEntryTypeExtensions(ExternalContentType type)
    {
        switch (type)
        {
        case ExternalContentType::World: return {WorldExtension, WorldZipExtension};
        case ExternalContentType::TexturePack: return {TexturePackManager::Extension};
        case ExternalContentType::Skin: return {SkinPackManager::Extension};
        case ExternalContentType::DesignPack: return {DesignPackManager::Extension};
        // A type without files of its own gives an empty list, which makes
        // ContentTypeFromExtension pass over it.
        default: return {};
        }
    }

    ExternalContentType ExternalContentManager::ContentTypeFromExtension(std::string_view extension)
    {
        // Only the given extension is lowered, so the managers' constants have to be in lower case
        // to match. ".CWDESIGNS" becomes ".cwdesigns" and finds the design pack type; the dot is
        // part of the comparison.
        std::string lower(extension);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Types are tried in numeric order and the first match wins, so two types must not share
        // an extension.
        for (std::int32_t value = 1; value <= 5; value++)
        {
            auto type = static_cast<ExternalContentType>(value);
            for (const std::string& candidate : GetEntryTypeExtensions(type))
                if (candidate == lower)
                    return type;
        }
        return ExternalContentType::Unknown;
    }

    void ExternalContentManager::DeleteItem(ExternalContentType type, const std::string& name)
    {
        switch (type)
        {
        case ExternalContentType::World:
            // Has to come before the recursive deletion, which would otherwise remove whatever
            // folder the name points to.
            CheckWorldFolder(name);
            Engine::FileStorage::DeleteDirectoryRecursive(name);
            return;
        case ExternalContentType::TexturePack: TexturePackManager::DeletePack(name); return;
        case ExternalContentType::Skin: SkinPackManager::DeletePack(name); return;
        case ExternalContentType::DesignPack: DesignPackManager::DeletePack(name); return;
        default:
            throw Engine::InvalidOperationException(UnsupportedTypeMessage);
        }
    }

    std::string ExternalContentManager::ImportItem(std::iostream& stream, ExternalContentType type,
                                                   const std::string& name)
    {
        // The result is the manager's own answer and can differ from the name asked for: a design
        // pack "Stairs" comes back as "Stairs.cwdesigns", or as "Stairs 1.cwdesigns" when that
        // file exists. Callers should go on with the returned name.
        switch (type)
        {
        case ExternalContentType::World: return WorldStore::ImportWorld(stream, name);
        case ExternalContentType::TexturePack: return TexturePackManager::ImportPack(name, stream);
        case ExternalContentType::Skin: return SkinPackManager::ImportPack(name, stream);
        case ExternalContentType::DesignPack: return DesignPackManager::ImportPack(name, stream);
        default:
            throw Engine::InvalidOperationException(UnsupportedTypeMessage);
        }
    }

    void ExternalContentManager::ClearLeftoverDownloads()
    {
        // The downloads lie directly in the user data folder.
        constexpr std::string_view folder = "data:";
        // Listed names are compared without their folder, so the five characters of "data:" are
        // cut from the prefix. This holds only while DownloadPathPrefix begins with that folder. A
        // download still running has a name of the same form, so this belongs at a time when none
        // is.
        std::string_view prefix = std::string_view(DownloadPathPrefix).substr(folder.size());
        for (const std::string& name : Engine::FileStorage::ListFileNames(std::string(folder)))
            if (name.starts_with(prefix) && name.ends_with(".tmp"))
            {
                // The try is inside the loop so that one file that cannot be deleted does not keep
                // the others from being cleared.
                try
                {
                    Engine::FileStorage::DeleteFile(std::string(folder) + name);
                }
                catch (const std::exception& e)
                {
                    Engine::Log::Warning("The leftover download " + name + " could not be deleted: " + e.what());
                }
            }
    }

    void ExternalContentManager::ConnectWorldArchives()
    {
        // WorldStore reaches the packs that go with a world through these hooks, so they have to
        // be set before a world archive that needs them is written or read.
        WorldStore::ContentHooks& hooks = WorldStore::Content();
        hooks.TexturePackFile = [](const std::string& name) { return TexturePackManager::GetFileName(name); };
        hooks.SkinFile = [](const std::string& name) { return SkinPackManager::GetFileName(name); };
        hooks.ImportItem = [](std::iostream& stream, const std::string& extension, const std::string& name)
        {
            ExternalContentType type = ContentTypeFromExtension(extension);
            // A world archive brings packs along, never another world.
            if (!IsPackFile(type))
                throw Engine::InvalidOperationException(UnsupportedTypeMessage);
            // The stored name is dropped here, so WorldStore does not learn from this hook whether
            // the pack was stored under a numbered name.
            ImportItem(stream, type, name);
        };
    }

    namespace
    {
        // The outcome of an import on its thread: the result to the success callback, whose own
        // errors go to the failure callback like the import's.
        void Report(const std::string& result, const std::exception_ptr& error,
                    const std::function<void(const std::string&)>& success,
                    const std::function<void(const std::exception_ptr&)>& failure)
        {
            // The failure callback must not throw: it is called from the handler, nothing here
            // catches its errors, and an exception that leaves a thread's function ends the
            // program.
            try
            {
                if (error)
                    std::rethrow_exception(error);
                if (success)
                    success(result);
            }
            catch (...)
            {
                if (failure)
                    failure(std::current_exception());
            }
        }
    } // namespace

    void ExternalContentManager::ImportItemAsync(std::shared_ptr<std::iostream> stream, ExternalContentType type,
                                                 std::string name, std::function<void(const std::string&)> success,
                                                 std::function<void(const std::exception_ptr&)> failure)
    {
        // The thread is detached, so it owns all it uses: the shared pointer keeps the stream
        // alive, and the caller must not read or move the stream until a callback has come. Both
        // callbacks run on this thread, so one that touches dialogs has to dispatch to the main
        // thread.
        std::thread(
            [stream = std::move(stream), type, name = std::move(name), success = std::move(success),
             failure = std::move(failure)]
            {
                std::string result;
                std::exception_ptr error;
                try
                {
                    result = ImportItem(*stream, type, name);
                }
                catch (...)
                {
                    error = std::current_exception();
                }
                Report(result, error, success, failure);
            })
            .detach();
    }

    void ExternalContentManager::ImportFileAsync(std::string path, ExternalContentType type, std::string name,
                                                 std::function<void(const std::string&)> success,
                                                 std::function<void(const std::exception_ptr&)> failure)
    {
        std::thread(
            [path = std::move(path), type, name = std::move(name), success = std::move(success),
             failure = std::move(failure)]
            {
                std::string result;
                std::exception_ptr error;
                try
                {
                    // The file lives only inside this try block, so it is closed before the
                    // deletion below, whether the import succeeded or threw.
                    std::unique_ptr<std::fstream> file = Engine::FileStorage::OpenFile(path, 0);
                    result = ImportItem(*file, type, name);
                }
                catch (...)
                {
                    error = std::current_exception();
                }
                // The file is given up to this method and is removed after a failed import as
                // well. Failing to delete it is only logged, so it does not turn a finished import
                // into an error. This comes before Report, so the callbacks normally find the file
                // gone.
                try
                {
                    if (Engine::FileStorage::FileExists(path))
                        Engine::FileStorage::DeleteFile(path);
                }
                catch (const std::exception& e)
                {
                    Engine::Log::Warning("The downloaded file " + path + " could not be deleted: " + e.what());
                }
                Report(result, error, success, failure);
            })
            .detach();
    }

    void ExternalContentManager::ShowInstalled(ContainerWidget* parent, const std::string& title, const std::string& name)
    {
        // Calls DialogManager directly, unlike Show below, so it has to be called on the main
        // thread.
        DialogManager::ShowDialog(parent, std::make_shared<MessageDialog>(
                                              title, Engine::TextFormat::Format(TextTable::Get("Content.InstalledText"), name),
                                              TextTable::Get("Common.Ok"), std::string(), nullptr));
    }

    std::string ExternalContentManager::ItemDisplayName(ExternalContentType type, const std::string& item)
    {
        if (type == ExternalContentType::World)
        {
            std::unique_ptr<WorldInfo> world = WorldStore::GetWorldInfo(item);
            // A world whose information cannot be had is shown by its folder path, so the caller
            // still has a text to display.
            return world ? world->WorldSettings.Name : item;
        }
        return Engine::FileStorage::GetFileNameWithoutExtension(item);
    }

    WebLimits ExternalContentManager::DownloadLimits(ExternalContentType type)
    {
        // Every type other than a world gets the pack limits, unknown types included.
        return type == ExternalContentType::World ? WebRequests::WorldLimits : WebRequests::PackLimits;
    }

    std::string ExternalContentManager::NewDownloadPath()
    {
        // The counter keeps names apart within one run, also between threads, since each fetch_add
        // gives a different number. The random part keeps them apart from files that an earlier
        // run left behind.
        static std::atomic<unsigned> counter{0};
        static constexpr char digits[] = "0123456789abcdef";
        std::random_device random;
        std::string path;
        do
        {
            path = std::string(DownloadPathPrefix) + std::to_string(counter.fetch_add(1)) + "-";
            // Takes the 32 random bits four at a time, lowest first, which gives eight digits:
            // 0x1234abcd is written as "dcba4321", so the first path of a run would end in
            // "0-dcba4321.tmp".
            for (std::uint32_t bits = random(), i = 0; i < 8; ++i, bits >>= 4)
                path += digits[bits & 15];
            path += ".tmp";
        } while (Engine::FileStorage::FileExists(path));
        return path;
    }

    namespace
    {
        std::vector<std::unique_ptr<ExternalContentProvider>> GameProviders()
        {
            std::vector<std::unique_ptr<ExternalContentProvider>> list;
            list.push_back(std::make_unique<FolderContentProvider>());
            list.push_back(std::make_unique<DropboxExternalContentProvider>());
            return list;
        }

        std::vector<std::unique_ptr<ExternalContentProvider>>& ProviderList()
        {
            // Built on first use and kept until the program ends, unless ReplaceProviders or
            // RestoreProviders puts another list in its place.
            static std::vector<std::unique_ptr<ExternalContentProvider>> providers = GameProviders();
            return providers;
        }

        std::string Message(const std::exception_ptr& error)
        {
            return ExternalContentManager::ErrorText(error);
        }

        // Dialogs are shown and hidden on the main thread, whichever thread asks.
        void Show(std::shared_ptr<Dialog> dialog)
        {
            Engine::Dispatcher::Dispatch([dialog = std::move(dialog)] { DialogManager::ShowDialog(nullptr, dialog); });
        }

        void Hide(std::shared_ptr<Dialog> dialog)
        {
            // The lambda holds the shared pointer, so the dialog still exists when the main thread
            // gets to hide it by its raw pointer.
            Engine::Dispatcher::Dispatch([dialog = std::move(dialog)] { DialogManager::HideDialog(dialog.get()); });
        }

        void ShowError(const std::string& message)
        {
            Show(std::make_shared<MessageDialog>("Error", message, "OK", "", nullptr));
        }

        // One export's upload: the file sent, the stream open on it while it is sent, and whether the
        // file is a temporary archive to delete afterwards.
        struct ExportJob
        {
            std::string Path;
            std::unique_ptr<std::fstream> Stream;
            // Stays false for packs, whose Path is the installed file itself: setting it there
            // would delete the player's pack after the export.
            bool IsTemporary = false;
            std::once_flag CleanedUp;

            void CleanUp()
            {
                // Several ends of an export can reach this, such as a finished upload followed by
                // a failed link. The flag makes the later calls do nothing.
                std::call_once(CleanedUp,
                               [this]
                               {
                                   try
                                   {
                                       // The stream is closed before the file is deleted, since
                                       // some platforms refuse to delete an open file. Errors are
                                       // swallowed because the export's own outcome is what gets
                                       // reported.
                                       Stream.reset();
                                       if (IsTemporary && !Path.empty() && Engine::FileStorage::FileExists(Path))
                                           Engine::FileStorage::DeleteFile(Path);
                                   }
                                   catch (...)
                                   {
                                   }
                               });
            }
        };

        constexpr const char* ExportingText = "Exporting...";

        std::string PackPath(ExternalContentType type, const std::string& name)
        {
            switch (type)
            {
            case ExternalContentType::TexturePack: return TexturePackManager::GetFileName(name);
            case ExternalContentType::Skin: return SkinPackManager::GetFileName(name);
            // Also the answer for a type that is no pack, so callers test IsPackFile first.
            default: return DesignPackManager::GetFileName(name);
            }
        }

        void ExportBody(ExternalContentType type, const std::string& name, ExternalContentProvider* provider,
                        const std::shared_ptr<BusyDialog>& busy)
        {
            // Shared with the callbacks below, because the provider may still be reading the
            // stream after this function has returned.
            auto job = std::make_shared<ExportJob>();
            // The one way out for errors, used by the catch below and by the provider's callbacks.
            // It may run on any thread, as Hide and ShowError dispatch to the main one.
            auto fail = [job, busy](const std::exception_ptr& error)
            {
                job->CleanUp();
                Hide(busy);
                ShowError(Message(error));
            };
            try
            {
                std::string uploadName;
                if (ExternalContentManager::IsPackFile(type))
                {
                    job->Path = PackPath(type, name);
                    // An empty path is taken to mean a built-in item, which has no file to send.
                    if (job->Path.empty())
                        throw Engine::InvalidOperationException("Built-in items cannot be exported.");
                    uploadName = Engine::FileStorage::GetFileName(job->Path);
                }
                else if (type == ExternalContentType::World)
                {
                    Engine::Dispatcher::Dispatch([busy] { busy->Message("Preparing the world..."); });
                    job->Path = ExternalContentManager::ExportTemporaryPath;
                    // Set before the archive is written, so that an export that fails halfway has
                    // its partial file deleted by CleanUp.
                    job->IsTemporary = true;
                    std::unique_ptr<WorldInfo> world = WorldStore::GetWorldInfo(name);
                    uploadName = "World " + world->WorldSettings.Name + ExternalContentManager::WorldExtension;
                    // Closed at the end of this branch, which flushes the archive before it is
                    // opened again for the upload.
                    std::unique_ptr<std::fstream> archive = Engine::FileStorage::OpenFile(job->Path, 2);
                    WorldStore::ExportWorld(name, *archive);
                }
                else
                    throw Engine::InvalidOperationException(UnsupportedTypeMessage);
                Engine::Dispatcher::Dispatch([busy] { busy->Message(ExportingText); });
                job->Stream = Engine::FileStorage::OpenFile(job->Path, 0);
                // A provider may report an end without an error. Rethrowing a null exception
                // pointer is not allowed, so it is replaced by an error with a text of its own.
                auto failed = [fail](const std::exception_ptr& error)
                {
                    if (error)
                        fail(error);
                    else
                        fail(std::make_exception_ptr(Engine::InvalidOperationException("The export was given up.")));
                };
                provider->Upload(
                    uploadName, *job->Stream, busy->Progress(),
                    [job, busy, provider, uploadName, failed]
                    {
                        std::int64_t length = 0;
                        if (job->Stream)
                        {
                            // Reading to the end during the upload can leave the stream failed,
                            // and tellg would then answer -1. Once cleared, the position at the
                            // end is the file's size: 2,000 for a file of 2,000 bytes.
                            job->Stream->clear();
                            job->Stream->seekg(0, std::ios::end);
                            length = static_cast<std::int64_t>(job->Stream->tellg());
                        }
                        // Comes after the length is taken, as it closes the stream and deletes a
                        // temporary archive. The link below needs only the upload's name.
                        job->CleanUp();
                        if (!provider->SupportsLinks())
                        {
                            Hide(busy);
                            Show(std::make_shared<MessageDialog>(
                                "Exported", "The export is done (" + FormatDataSize(length, 3) + ").", "OK", "", nullptr));
                            return;
                        }
                        // A provider that shares files tells the link of the upload.
                        provider->Link(
                            uploadName, busy->Progress(),
                            [busy](const std::string& link)
                            {
                                Hide(busy);
                                Show(std::make_shared<CopiedTextDialog>(link));
                            },
                            failed);
                    },
                    failed);
            }
            catch (...)
            {
                fail(std::current_exception());
            }
        }
    } // namespace

    std::string ExternalContentManager::ErrorText(const std::exception_ptr& error)
    {
        return Dialog::ErrorText(error, "Unknown error.");
    }

    const std::vector<std::unique_ptr<ExternalContentProvider>>& ExternalContentManager::Providers()
    {
        return ProviderList();
    }

    ExternalContentProvider* ExternalContentManager::DefaultProvider()
    {
        // The front of the list, which is the folder provider unless the list was replaced. An
        // empty list gives null, so callers have to check.
        return ProviderList().empty() ? nullptr : ProviderList().front().get();
    }

    void ExternalContentManager::ReplaceProviders(std::vector<std::unique_ptr<ExternalContentProvider>> providers)
    {
        // Destroys the former providers, and with them every pointer that Providers or
        // DefaultProvider gave out before.
        ProviderList() = std::move(providers);
    }

    void ExternalContentManager::RestoreProviders()
    {
        ProviderList() = GameProviders();
    }

    void ExternalContentManager::RunAfterSignIn(ExternalContentProvider* provider, bool ask, std::function<void()> action)
    {
        // Here the action runs at once on the caller's thread, and its exceptions reach the
        // caller. After a sign-in it is dispatched to the main thread instead, when this method
        // has long returned.
        if (!provider->RequiresLogin() || provider->IsLoggedIn())
        {
            if (action)
                action();
            return;
        }
        // Held as a function because it is started either directly or from the question's button.
        // It copies the provider pointer and the action, since both are needed after this method
        // returns.
        auto signIn = [provider, action]
        {
            // The player may give the sign-in up: its Cancel cancels the progress, which ends it.
            auto busy = std::make_shared<ProgressDialog>(SigningInText, false);
            DialogManager::ShowDialog(nullptr, busy);
            provider->Login(
                busy->Progress(),
                [busy, action]
                {
                    Hide(busy);
                    if (action)
                        Engine::Dispatcher::Dispatch(action);
                },
                [busy](const std::exception_ptr& error)
                {
                    Hide(busy);
                    // No error means that the sign-in was given up, which closes the dialog
                    // without a message. The action is not run in either case.
                    if (error)
                        ShowError(Message(error));
                });
        };
        if (!ask)
        {
            signIn();
            return;
        }
        DialogManager::ShowDialog(nullptr, std::make_shared<MessageDialog>(
                                               "Sign in", "You need to sign in to " + provider->DisplayName() + ".",
                                               "Sign in", "Cancel",
                                               [signIn](MessageDialogButton button)
                                               {
                                                   // Any other button drops the action without telling
                                                   // the caller, so callers must not wait for it.
                                                   if (button == MessageDialogButton::Button1)
                                                       signIn();
                                               }));
    }

    void ExternalContentManager::ExportItem(ExternalContentType type, const std::string& name)
    {
        DialogManager::ShowDialog(
            nullptr, std::make_shared<ExternalContentProviderDialog>(
                         "Export to", false,
                         [type, name](ExternalContentProvider* provider)
                         {
                             // No provider means that none was chosen, and the export ends before
                             // anything is shown or opened.
                             if (!provider)
                                 return;
                             try
                             {
                                 RunAfterSignIn(provider, true,
                                                [type, name, provider]
                                                {
                                                    // Created on the main thread before the export
                                                    // thread starts, so ExportBody has a dialog to write
                                                    // its messages to and to hide at the end.
                                                    auto busy = std::make_shared<BusyDialog>("", ExportingText);
                                                    DialogManager::ShowDialog(nullptr, busy);
                                                    std::thread([type, name, provider, busy]
                                                                { ExportBody(type, name, provider, busy); })
                                                        .detach();
                                                });
                             }
                             catch (const std::exception& e)
                             {
                                 // Covers only what is thrown while RunAfterSignIn itself runs.
                                 // ExportBody works on another thread, where this catch cannot
                                 // reach, and shows its own errors.
                                 ShowError(e.what());
                             }
                         }));
    }
} // namespace Game
