/*
 * Serves provider calls straight from the file system through Engine::FileStorage, doing the whole
 * job before returning. List, Download and Upload each turn the provider path into a storage path
 * with StoragePath, which throws for a path it refuses, so that call comes first and inside the
 * try block. Whatever is thrown there ends in Fail, which passes the exception in flight to the
 * failure callback. The success callback is called after the try block, so an exception it throws
 * goes to the caller and does not set off the failure callback as well.
 */
#include "game/online/FolderContentProvider.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "game/online/CancellableProgress.h"
#include "game/shell/content/ExternalContentManager.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <istream>
#include <sstream>
#include <vector>

namespace Game
{
    namespace
    {
        constexpr std::streamsize PieceSize = 65536;

        // A plain file name: not empty, no folder parts, not "." or "..", no NUL or control characters.
        bool IsPlainFileName(std::string_view name)
        {
            // These two would pass the character test below, yet they name the folder itself and
            // its parent. Names that merely contain dots, such as "a..b", are accepted.
            if (name.empty() || name == "." || name == "..")
                return false;
            // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative
            // there, count as less than 0x20 and get accented names refused.
            for (char c : name)
                if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20)
                    return false;
            return true;
        }

        Engine::DateTime ToDateTime(std::chrono::system_clock::time_point time)
        {
            // One tick is 100 nanoseconds, so a time 1.5 seconds after the Unix epoch becomes
            // 15,000,000 ticks, added below to the tick count of the epoch itself. Anything finer
            // than a tick is cut off.
            auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
                             time.time_since_epoch())
                             .count();
            return Engine::DateTime(Engine::DateTime::UnixEpochTicks + ticks, Engine::DateTimeKind::Utc);
        }

        // Must be called from inside a catch block: std::current_exception gives null anywhere
        // else. With no failure callback the error is dropped.
        void Fail(const ExternalContentProvider::Failure& failure)
        {
            if (failure)
                failure(std::current_exception());
        }
    } // namespace

    std::string FolderContentProvider::DisplayName() const
    {
        return "Exports folder";
    }

    std::string FolderContentProvider::Description() const
    {
        return "Files in the game's exports folder on this computer.";
    }

    // Splits the path at its slashes and joins the parts to the folder one by one, checking each
    // first. "/a//b" gives the parts "", "a", "" and "b", so the result is the folder, then a,
    // then b. With "" or "/" no part is joined and the folder comes back unchanged, which Upload
    // relies on to spot a missing file name.
    std::string FolderContentProvider::StoragePath(const std::string& path) const
    {
        std::string result = folder;
        std::size_t start = 0;
        // The comparison includes the size itself, so an empty path or one ending in a slash takes
        // one more pass with an empty part. The step past the end then makes start size + 1 and
        // ends the loop.
        while (start <= path.size())
        {
            std::size_t end = path.find('/', start);
            if (end == std::string::npos)
                end = path.size();
            std::string_view part(path.data() + start, end - start);
            // Empty parts (a leading, trailing or doubled slash) name nothing.
            if (!part.empty())
            {
                if (!IsPlainFileName(part))
                    throw Engine::ArgumentException("A path must stay inside the exports folder.");
                result = Engine::FileStorage::CombinePaths(result, std::string(part));
            }
            start = end + 1;
        }
        return result;
    }

    void FolderContentProvider::Login(std::shared_ptr<CancellableProgress> /*progress*/, std::function<void()> success,
                                      Failure /*failure*/)
    {
        if (success)
            success();
    }

    void FolderContentProvider::List(const std::string& path, std::shared_ptr<CancellableProgress> /*progress*/,
                                     std::function<void(const ExternalContentEntry& folder)> success, Failure failure)
    {
        ExternalContentEntry root;
        try
        {
            std::string storage = StoragePath(path);
            // Entry paths start with a slash and can be handed back to the other methods: "" gives
            // the prefix "/", while "Worlds" and "/Worlds/" both give "/Worlds/". The slash at the
            // end is added first, so the prefix is not empty when its front is read.
            std::string prefix = path.empty() || path.back() != '/' ? path + "/" : path;
            if (prefix.front() != '/')
                prefix.insert(prefix.begin(), '/');
            if (Engine::FileStorage::DirectoryExists(storage))
            {
                // Folders, then files, each in name order.
                std::vector<std::string> folders = Engine::FileStorage::ListDirectoryNames(storage);
                std::vector<std::string> files = Engine::FileStorage::ListFileNames(storage);
                std::sort(folders.begin(), folders.end());
                std::sort(files.begin(), files.end());
                for (const std::string& name : folders)
                {
                    ExternalContentEntry entry;
                    entry.Path = prefix + name;
                    entry.Type = static_cast<std::int32_t>(ExternalContentType::Directory);
                    root.Children.push_back(std::move(entry));
                }
                for (const std::string& name : files)
                {
                    std::string file = Engine::FileStorage::CombinePaths(storage, name);
                    ExternalContentEntry entry;
                    entry.Path = prefix + name;
                    entry.Type = static_cast<std::int32_t>(
                        ExternalContentManager::ContentTypeFromExtension(Engine::FileStorage::GetExtension(name)));
                    entry.Size = Engine::FileStorage::GetFileSize(file);
                    entry.Time = ToDateTime(Engine::FileStorage::GetFileTime(file));
                    root.Children.push_back(std::move(entry));
                }
            }
        }
        catch (...)
        {
            Fail(failure);
            return;
        }
        if (success)
            success(root);
    }

    void FolderContentProvider::Download(const std::string& path, std::shared_ptr<CancellableProgress> progress,
                                         std::function<void(std::shared_ptr<std::iostream> data)> success,
                                         Failure failure)
    {
        std::shared_ptr<std::iostream> data;
        try
        {
            // The whole file is held in memory, so progress goes from nothing to complete in one
            // step, after the read.
            std::vector<std::uint8_t> bytes = Engine::FileStorage::ReadAllBytes(StoragePath(path));
            if (progress)
            {
                progress->Total(static_cast<float>(bytes.size()));
                progress->Completed(static_cast<float>(bytes.size()));
            }
            // Built from a string without std::ios::ate, the stream has both its read and write
            // positions at the first byte.
            data = std::make_shared<std::stringstream>(std::string(bytes.begin(), bytes.end()),
                                                       std::ios::in | std::ios::out | std::ios::binary);
        }
        catch (...)
        {
            Fail(failure);
            return;
        }
        if (success)
            success(data);
    }

    void FolderContentProvider::Upload(const std::string& path, std::istream& stream,
                                       std::shared_ptr<CancellableProgress> progress, std::function<void()> success,
                                       Failure failure)
    {
        std::string temporary;
        try
        {
            std::string target = StoragePath(path);
            // Equal only when the path had no parts at all, as with "" or "/".
            if (target == folder)
                throw Engine::ArgumentException("An upload needs a file name.");
            // A progress of its own lets the copy loop report and test for cancellation without a
            // null check.
            if (!progress)
                progress = std::make_shared<CancellableProgress>();
            Engine::FileStorage::CreateDirectory(Engine::FileStorage::GetDirectoryName(target));
            // Set only after the folder has been created. From here until the move, a non-empty
            // name tells the catch block that there may be a partial file to delete.
            temporary = target + ".partial";
            // The length, when the stream can tell it, is the total.
            std::streampos start = stream.tellg();
            float total = 0.0f;
            // The length is measured by going to the end and back, so only bytes after the current
            // position count. For a stream that cannot seek the total stays 0 and the copy still
            // runs.
            if (start != std::streampos(-1) && stream.seekg(0, std::ios::end))
            {
                total = static_cast<float>(stream.tellg() - start);
                stream.seekg(start);
            }
            // A failed tell or seek leaves the stream in a failed state, in which the first read
            // would give nothing and the upload would look empty.
            stream.clear();
            {
                std::unique_ptr<std::fstream> file = Engine::FileStorage::OpenFile(temporary, 2);
                std::vector<char> piece(static_cast<std::size_t>(PieceSize));
                float written = 0.0f;
                // Each pass reports before it reads, so the pass that finds the end also reports
                // the full count. For 150,000 bytes the reports are 0, 65,536, 131,072 and
                // 150,000. Cancellation is tested at the same points, the last of them after all
                // bytes are written but before the rename.
                for (;;)
                {
                    progress->Total(total);
                    progress->Completed(written);
                    if (progress->Token().IsCancellationRequested())
                        throw OperationCancelledException();
                    stream.read(piece.data(), PieceSize);
                    // A short last piece sets the stream's fail state as well, so the count
                    // decides whether there is something to write.
                    std::streamsize n = stream.gcount();
                    if (n < 1)
                        break;
                    file->write(piece.data(), n);
                    if (!*file)
                        throw Engine::IOException("Writing the upload failed.");
                    written += static_cast<float>(n);
                }
                // The loop ends alike at the end of the data and on a read error; the bad state
                // tells them apart, so a truncated copy is not moved into place.
                if (stream.bad())
                    throw Engine::IOException("Reading what is uploaded failed.");
                // Pushes buffered bytes out while an error can still be seen; the destructor that
                // closes the file at the end of this block would not report one.
                file->flush();
                if (!*file)
                    throw Engine::IOException("Writing the upload failed.");
            }
            // Runs after the block above has closed the file, as some platforms refuse to rename
            // an open one. Clearing the name afterwards turns the cleanup off.
            Engine::FileStorage::MoveFile(temporary, target);
            temporary.clear();
        }
        catch (...)
        {
            // Unwinding has closed the file by now, so it can be deleted. An error during the
            // cleanup is swallowed, and once that inner handler ends the current exception is
            // again the first one, which is what Fail reports.
            if (!temporary.empty())
                try
                {
                    if (Engine::FileStorage::FileExists(temporary))
                        Engine::FileStorage::DeleteFile(temporary);
                }
                catch (...)
                {
                }
            Fail(failure);
            return;
        }
        if (success)
            success();
    }

    void FolderContentProvider::Link(const std::string& /*path*/, std::shared_ptr<CancellableProgress> /*progress*/,
                                     std::function<void(const std::string& link)> /*success*/, Failure failure)
    {
        // Thrown and caught on the spot because Fail takes its error from the exception being
        // handled.
        try
        {
            throw Engine::InvalidOperationException("Files in the exports folder have no links to share.");
        }
        catch (...)
        {
            Fail(failure);
        }
    }
} // namespace Game
