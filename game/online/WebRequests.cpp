#include "game/online/WebRequests.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/platform/Dispatcher.h"
#include "engine/platform/Log.h"
#include "engine/platform/Uri.h"
#include "engine/platform/UrlLauncher.h"
#include "game/shell/ExceptionReporter.h"

namespace Game
{
    namespace
    {
        constexpr size_t ChunkSize = 1024;

        void InitializeCurl()
        {
            static std::once_flag once;
            std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        }

        bool IsLoopbackHost(const std::string& host)
        {
            return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
        }

        // A header's name is a token and its value has no line breaks; anything else could smuggle a
        // second header or a second request into the message.
        void CheckHeader(const std::string& name, const std::string& value)
        {
            bool nameOk = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
                auto u = static_cast<unsigned char>(c);
                return u > 0x20 && u < 0x7F && std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
            });
            bool valueOk = std::none_of(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
            if (!nameOk || !valueOk)
                throw Engine::ArgumentException("The request header \"" + name + "\" is not valid.");
        }

        struct Transfer
        {
            std::shared_ptr<CancellableProgress> Progress;
            CancellationToken Token;
            std::vector<std::uint8_t> Body;
            std::string StatusName;
            bool Cancelled = false;
            bool Downloading = false;
            std::istream* Upload = nullptr;
            std::int64_t UploadLength = 0;
            std::int64_t Uploaded = 0;
            CURL* Curl = nullptr;

            bool CancelRequested()
            {
                if (Token.IsCancellationRequested())
                    Cancelled = true;
                return Cancelled;
            }
        };

        size_t OnHeader(char* data, size_t size, size_t count, void* user)
        {
            auto& transfer = *static_cast<Transfer*>(user);
            std::string_view line(data, size * count);
            if (line.starts_with("HTTP/"))
            {
                // "HTTP/1.1 404 Not Found": the name after the code, when the server gives one.
                size_t first = line.find(' ');
                size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
                transfer.StatusName.clear();
                if (second != std::string_view::npos)
                {
                    std::string_view name = line.substr(second + 1);
                    while (!name.empty() && (name.back() == '\r' || name.back() == '\n'))
                        name.remove_suffix(1);
                    transfer.StatusName = name;
                }
                transfer.Body.clear();
            }
            else if ((line == "\r\n" || line == "\n") && transfer.Downloading)
            {
                curl_off_t length = -1;
                curl_easy_getinfo(transfer.Curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
                transfer.Progress->Total(length > 0 ? static_cast<float>(length) : 0.0f);
                transfer.Progress->Completed(0.0f);
            }
            return size * count;
        }

        size_t OnBody(char* data, size_t size, size_t count, void* user)
        {
            auto& transfer = *static_cast<Transfer*>(user);
            if (transfer.CancelRequested())
                return CURL_WRITEFUNC_ERROR;
            // The body arrives in the pieces the network gives; progress follows every 1024 bytes.
            size_t total = size * count;
            for (size_t offset = 0; offset < total; offset += ChunkSize)
            {
                size_t piece = std::min(ChunkSize, total - offset);
                transfer.Body.insert(transfer.Body.end(), data + offset, data + offset + piece);
                if (transfer.Downloading)
                    transfer.Progress->Completed(static_cast<float>(transfer.Body.size()));
            }
            return total;
        }

        size_t OnUploadRead(char* buffer, size_t size, size_t count, void* user)
        {
            auto& transfer = *static_cast<Transfer*>(user);
            transfer.Progress->Total(static_cast<float>(transfer.UploadLength));
            transfer.Progress->Completed(static_cast<float>(transfer.Uploaded));
            if (transfer.CancelRequested())
                return CURL_READFUNC_ABORT;
            size_t wanted = std::min(ChunkSize, size * count);
            transfer.Upload->read(buffer, static_cast<std::streamsize>(wanted));
            auto read = static_cast<size_t>(transfer.Upload->gcount());
            transfer.Uploaded += static_cast<std::int64_t>(read);
            return read;
        }

        int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
        {
            return static_cast<Transfer*>(user)->CancelRequested() ? 1 : 0;
        }

        std::int64_t RemainingLength(std::istream& stream)
        {
            std::streampos start = stream.tellg();
            if (start < 0)
                throw Engine::NotSupportedException("The data of a request must have a length.");
            stream.seekg(0, std::ios::end);
            std::streampos end = stream.tellg();
            stream.seekg(start);
            if (end < start)
                throw Engine::NotSupportedException("The data of a request must have a length.");
            return static_cast<std::int64_t>(end - start);
        }

        struct CurlHandle
        {
            CURL* Curl = curl_easy_init();
            curl_slist* Headers = nullptr;
            ~CurlHandle()
            {
                curl_slist_free_all(Headers);
                if (Curl)
                    curl_easy_cleanup(Curl);
            }
        };

        // One request from start to end on the calling (background) thread; throws its error.
        std::vector<std::uint8_t> Perform(const std::string& method, const std::string& address,
                                          const WebParameters& parameters, const WebParameters& headers,
                                          std::istream* data, const std::shared_ptr<CancellableProgress>& progress)
        {
            InitializeCurl();
            Transfer transfer;
            transfer.Progress = progress;
            transfer.Token = progress->Token();
            transfer.Downloading = method == "GET";
            if (data)
            {
                transfer.Upload = data;
                transfer.UploadLength = RemainingLength(*data);
                progress->Total(static_cast<float>(transfer.UploadLength));
            }
            if (!WebRequests::IsNetworkAvailable())
                throw Engine::InvalidOperationException(WebRequests::NoNetworkMessage);
            if (!WebRequests::IsAllowedAddress(address))
                throw Engine::ArgumentException("The address \"" + address +
                                                "\" is refused: only https addresses, or http to this machine, are fetched.");
            if (std::optional<Engine::Uri> uri = Engine::Uri::TryCreate(address);
                uri && WebRequests::IsInvalidHost(uri->Host()))
                throw Engine::IOException("The address \"" + address + "\" names no real host.");
            std::string url = address;
            if (!parameters.empty())
                url += (address.find('?') == std::string::npos ? "?" : "&") + WebRequests::FormatParameters(parameters);

            CurlHandle handle;
            if (!handle.Curl)
                throw Engine::InvalidOperationException("The web request could not be created.");
            CURL* curl = handle.Curl;
            transfer.Curl = curl;
            for (const auto& [name, value] : headers)
            {
                CheckHeader(name, value);
                std::string line = name + (value.empty() ? ";" : ": " + value);
                handle.Headers = curl_slist_append(handle.Headers, line.c_str());
            }
            char errorText[CURL_ERROR_SIZE] = {};
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
            // A transfer that stalls for a minute is given up rather than waited for forever.
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
            curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
            curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
            if (transfer.Downloading)
            {
                curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
                curl_easy_setopt(curl, CURLOPT_REFERER, address.c_str());
            }
            else
            {
                curl_easy_setopt(curl, CURLOPT_READFUNCTION, OnUploadRead);
                curl_easy_setopt(curl, CURLOPT_READDATA, &transfer);
                if (method == "PUT")
                {
                    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
                    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(transfer.UploadLength));
                }
                else
                {
                    curl_easy_setopt(curl, CURLOPT_POST, 1L);
                    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.UploadLength));
                }
                // No "Expect: 100-continue" round trip before the body.
                handle.Headers = curl_slist_append(handle.Headers, "Expect:");
            }
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, handle.Headers);

            CURLcode result = curl_easy_perform(curl);
            if (result != CURLE_OK)
            {
                if (transfer.Cancelled || transfer.Token.IsCancellationRequested())
                    throw OperationCancelledException();
                std::string detail = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(result));
                if (result == CURLE_PARTIAL_FILE || result == CURLE_RECV_ERROR || result == CURLE_GOT_NOTHING)
                    throw Engine::IOException("The connection closed before the reply was complete (" + detail + ").");
                throw Engine::IOException("The request failed: " + detail);
            }
            if (!data)
                progress->Completed(static_cast<float>(transfer.Body.size()));
            else
                progress->Completed(static_cast<float>(transfer.Uploaded));
            long status = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            UrlHelpers::EnsureSuccess(static_cast<int>(status), transfer.StatusName,
                                      std::string_view(reinterpret_cast<const char*>(transfer.Body.data()), transfer.Body.size()));
            return std::move(transfer.Body);
        }

        WebRequests::Task Start(std::string method, std::string address, WebParameters parameters, WebParameters headers,
                                std::shared_ptr<std::istream> data, std::shared_ptr<CancellableProgress> progress,
                                WebRequests::Success success, WebRequests::Failure failure)
        {
            auto done = std::make_shared<std::promise<void>>();
            WebRequests::Task task = done->get_future().share();
            std::thread(
                [method = std::move(method), address = std::move(address), parameters = std::move(parameters),
                 headers = std::move(headers), data = std::move(data), progress = std::move(progress),
                 success = std::move(success), failure = std::move(failure), done]() mutable
                {
                    try
                    {
                        if (!progress)
                            progress = std::make_shared<CancellableProgress>();
                        std::vector<std::uint8_t> reply = Perform(method, address, parameters, headers, data.get(), progress);
                        if (success)
                            Engine::Dispatcher::Dispatch([success = std::move(success), reply = std::move(reply)]() mutable
                                                         { success(std::move(reply)); });
                    }
                    catch (const std::exception& error)
                    {
                        Engine::Log::Warning("Web request " + method + " " + address + " failed: " +
                                             ExceptionReporter::MakeFullErrorMessage(error));
                        if (failure)
                            Engine::Dispatcher::Dispatch([failure = std::move(failure), e = std::current_exception()]
                                                         { failure(e); });
                    }
                    done->set_value();
                })
                .detach();
            return task;
        }

        bool DefaultNetworkProbe()
        {
            ifaddrs* list = nullptr;
            if (getifaddrs(&list) != 0)
                return true;
            bool found = false;
            for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next)
            {
                if (!entry->ifa_addr || (entry->ifa_flags & IFF_LOOPBACK) || !(entry->ifa_flags & IFF_UP) ||
                    !(entry->ifa_flags & IFF_RUNNING))
                    continue;
                int family = entry->ifa_addr->sa_family;
                found = family == AF_INET || family == AF_INET6;
            }
            freeifaddrs(list);
            return found;
        }
    } // namespace

    bool WebRequests::IsAllowedAddress(const std::string& address)
    {
        std::optional<Engine::Uri> uri = Engine::Uri::TryCreate(address);
        if (!uri || !uri->IsAbsoluteUri() || uri->Host().empty())
            return false;
        if (uri->Scheme() == "https")
            return true;
        return uri->Scheme() == "http" && IsLoopbackHost(uri->Host());
    }

    bool WebRequests::IsInvalidHost(std::string_view host)
    {
        std::string lower(host);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        while (lower.ends_with("."))
            lower.pop_back();
        return lower == "invalid" || lower.ends_with(".invalid");
    }

    WebRequests::Task WebRequests::Get(const std::string& address, const WebParameters& parameters,
                                       const WebParameters& headers, std::shared_ptr<CancellableProgress> progress,
                                       Success success, Failure failure)
    {
        return Start("GET", address, parameters, headers, nullptr, std::move(progress), std::move(success),
                     std::move(failure));
    }

    WebRequests::Task WebRequests::Post(const std::string& address, const WebParameters& parameters,
                                        const WebParameters& headers, std::shared_ptr<std::istream> data,
                                        std::shared_ptr<CancellableProgress> progress, Success success, Failure failure)
    {
        return Send("POST", address, parameters, headers, std::move(data), std::move(progress), std::move(success),
                    std::move(failure));
    }

    WebRequests::Task WebRequests::Put(const std::string& address, const WebParameters& parameters,
                                       const WebParameters& headers, std::shared_ptr<std::istream> data,
                                       std::shared_ptr<CancellableProgress> progress, Success success, Failure failure)
    {
        return Send("PUT", address, parameters, headers, std::move(data), std::move(progress), std::move(success),
                    std::move(failure));
    }

    WebRequests::Task WebRequests::Send(const std::string& method, const std::string& address,
                                        const WebParameters& parameters, const WebParameters& headers,
                                        std::shared_ptr<std::istream> data, std::shared_ptr<CancellableProgress> progress,
                                        Success success, Failure failure)
    {
        if (method != "POST" && method != "PUT")
            throw Engine::ArgumentException("A request sends its data with POST or PUT.");
        if (!data)
            data = std::make_shared<std::istringstream>(std::string());
        return Start(method, address, parameters, headers, std::move(data), std::move(progress), std::move(success),
                     std::move(failure));
    }

    bool WebRequests::IsNetworkAvailable()
    {
        struct Answer
        {
            std::mutex Lock;
            std::condition_variable Signal;
            bool Done = false;
            bool Available = true;
        };
        try
        {
            auto answer = std::make_shared<Answer>();
            std::function<bool()> probe = NetworkProbe ? NetworkProbe : DefaultNetworkProbe;
            std::thread(
                [answer, probe]
                {
                    bool available = true;
                    try
                    {
                        available = probe();
                    }
                    catch (...)
                    {
                        // A question that cannot be asked counts as available.
                    }
                    std::lock_guard lock(answer->Lock);
                    answer->Available = available;
                    answer->Done = true;
                    answer->Signal.notify_all();
                })
                .detach();
            std::unique_lock lock(answer->Lock);
            if (!answer->Signal.wait_for(lock, std::chrono::milliseconds(NetworkCheckMilliseconds),
                                         [&] { return answer->Done; }))
                return true;
            return answer->Available;
        }
        catch (const std::exception& error)
        {
            Engine::Log::Warning("The network check failed: " + std::string(error.what()));
            return true;
        }
    }

    void WebRequests::OpenUrl(const std::string& address)
    {
        try
        {
            std::string url = address.starts_with("http") ? address : "http://" + address;
            if (!Engine::UrlLauncher::Open(url))
                Engine::Log::Warning("The address \"" + address + "\" could not be opened in the browser.");
        }
        catch (const std::exception& error)
        {
            Engine::Log::Warning("The address \"" + address + "\" could not be opened: " + error.what());
        }
    }
} // namespace Game
