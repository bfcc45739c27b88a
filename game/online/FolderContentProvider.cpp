#include "game/online/FolderContentProvider.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "game/online/CancellableProgress.h"

#include <fstream>
#include <istream>
#include <vector>

namespace Game
{
    namespace
    {
        constexpr std::streamsize PieceSize = 65536;

        // A plain file name: not empty, no folder parts, not "." or "..", no NUL or control characters.
        bool IsPlainFileName(const std::string& name)
        {
            if (name.empty() || name == "." || name == "..")
                return false;
            for (char c : name)
                if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20)
                    return false;
            return true;
        }
    } // namespace

    std::string FolderContentProvider::DisplayName() const
    {
        return "Exports folder";
    }

    void FolderContentProvider::Login(std::shared_ptr<CancellableProgress> /*progress*/, std::function<void()> success,
                                      Failure /*failure*/)
    {
        if (success)
            success();
    }

    void FolderContentProvider::Upload(const std::string& name, std::istream& stream,
                                       std::shared_ptr<CancellableProgress> progress,
                                       std::function<void(const std::string& link)> success, Failure failure)
    {
        std::string temporary;
        try
        {
            if (!IsPlainFileName(name))
                throw Engine::ArgumentException("An upload's name must be a plain file name.");
            if (!progress)
                progress = std::make_shared<CancellableProgress>();
            Engine::FileStorage::CreateDirectory(folder);
            std::string path = Engine::FileStorage::CombinePaths(folder, name);
            temporary = path + ".partial";
            // The length, when the stream can tell it, is the total.
            std::streampos start = stream.tellg();
            float total = 0.0f;
            if (start != std::streampos(-1) && stream.seekg(0, std::ios::end))
            {
                total = static_cast<float>(stream.tellg() - start);
                stream.seekg(start);
            }
            stream.clear();
            {
                std::unique_ptr<std::fstream> file = Engine::FileStorage::OpenFile(temporary, 2);
                std::vector<char> piece(static_cast<std::size_t>(PieceSize));
                float written = 0.0f;
                for (;;)
                {
                    progress->Total(total);
                    progress->Completed(written);
                    if (progress->Token().IsCancellationRequested())
                        throw OperationCancelledException();
                    stream.read(piece.data(), PieceSize);
                    std::streamsize n = stream.gcount();
                    if (n < 1)
                        break;
                    file->write(piece.data(), n);
                    if (!*file)
                        throw Engine::IOException("Writing the upload failed.");
                    written += static_cast<float>(n);
                }
                if (stream.bad())
                    throw Engine::IOException("Reading what is uploaded failed.");
                file->flush();
                if (!*file)
                    throw Engine::IOException("Writing the upload failed.");
            }
            Engine::FileStorage::MoveFile(temporary, path);
            temporary.clear();
        }
        catch (...)
        {
            if (!temporary.empty())
                try
                {
                    if (Engine::FileStorage::FileExists(temporary))
                        Engine::FileStorage::DeleteFile(temporary);
                }
                catch (...)
                {
                }
            if (failure)
                failure(std::current_exception());
            return;
        }
        if (success)
            success(std::string());
    }
} // namespace Game
