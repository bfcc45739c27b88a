/*
 * Runs web requests on background threads with libcurl and reports their outcome through
 * callbacks. The public calls funnel into Start, which launches one detached thread per request;
 * there Perform checks the address, sets up the transfer and blocks until it ends. During that
 * time libcurl calls the On... functions, which share one Transfer object that counts bytes,
 * enforces the limits and notes why a transfer was stopped. Perform then turns those notes, the
 * libcurl result and the HTTP status into either a reply or an exception. Start hands the result
 * to the dispatcher as a success or failure callback, and the returned task becomes ready after
 * that.
 */
#include "game/online/WebRequests.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/platform/Dispatcher.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "engine/platform/Uri.h"
#include "engine/platform/UrlLauncher.h"
#include "game/common/DataSizeFormat.h"
#include "game/shell/ExceptionReporter.h"

namespace Game
{
    namespace
    {
        // Upper bound for one upload read, so progress and cancellation are looked at again at
        // least once per 1024 bytes sent.
        constexpr size_t ChunkSize = 1024;

        // Global setup has to be finished before a handle is made. Requests run on separate
        // threads, and call_once makes the later ones wait until the first has done it.
        void InitializeCurl()
        {
            static std::once_flag once;
            std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        }

        // Compares exact texts and does not resolve names, so other addresses of the loopback
        // range are not accepted. The IPv6 form is listed with and without the brackets it has in
        // a URL.
        bool IsLoopbackHost(const std::string& host)
        {
            return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
        }

        // A header's name is a token and its value has no line breaks; anything else could smuggle a
        // second header or a second request into the message.
        void CheckHeader(const std::string& name, const std::string& value)
        {
            // Visible ASCII without the separators: "X-Token" passes, while "X Token" fails on the
            // blank (0x20) and an empty name fails outright.
            bool nameOk = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
                auto u = static_cast<unsigned char>(c);
                return u > 0x20 && u < 0x7F && std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
            });
            // An empty value passes; Perform has its own way of writing such a header.
            bool valueOk = std::none_of(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
            if (!nameOk || !valueOk)
                throw Engine::ArgumentException("The request header \"" + name + "\" is not valid.");
        }

        // State of one request, living on Perform's stack and passed to the callbacks as their
        // user pointer. libcurl runs them on the thread that called curl_easy_perform, so the
        // fields need no lock; a cancellation from elsewhere arrives through Token.
        struct Transfer
        {
            std::shared_ptr<CancellableProgress> Progress;
            CancellationToken Token;
            std::vector<std::uint8_t> Body;
            std::string StatusName;
            // The flags here record why a callback stopped the transfer, since libcurl's result
            // code says just that a callback did so.
            bool Cancelled = false;
            bool Downloading = false;
            std::istream* Upload = nullptr;
            // Measured once before the transfer starts; it is announced to the server and serves
            // as the total of the upload progress.
            std::int64_t UploadLength = 0;
            std::int64_t Uploaded = 0;
            // Borrowed from Perform's CurlHandle so that OnHeader can ask for the status code; not
            // freed here.
            CURL* Curl = nullptr;
            WebLimits Limits;
            // The bytes of the current reply's body received so far.
            std::int64_t Received = 0;
            bool TooLarge = false;
            // A download to a file: a success reply's body goes there (and to the piece callback);
            // any other reply's body stays in memory for its error message.
            std::ostream* File = nullptr;
            // Decided anew for each reply at the end of its headers, because the status has to be
            // known before a body byte is written to File.
            bool ToFile = false;
            bool FileFailed = false;
            // Set at the first status line and kept through redirects; it separates a server that
            // stalled from one that did not answer.
            bool HeadersSeen = false;
            const WebRequests::Piece* OnPiece = nullptr;
            // The length the current reply announced (none: -1).
            std::int64_t Announced = -1;
            // Bytes moved either way, and the start of the current stall window with the count then.
            std::int64_t Moved = 0;
            // Moved - MovedAtWindow is what the current stall window has seen. Unlike Received,
            // Moved is not reset when a redirect brings a new reply.
            std::int64_t MovedAtWindow = 0;
            std::chrono::steady_clock::time_point WindowStart = std::chrono::steady_clock::now();
            bool Stalled = false;

            bool CancelRequested()
            {
                // Once seen, a cancellation stays recorded in Cancelled, which Perform tests
                // before it looks at other causes.
                if (Token.IsCancellationRequested())
                    Cancelled = true;
                return Cancelled;
            }
        };

        // The value of a "Content-Length" header line, -1 for another line, and past every limit for
        // a length too long for a number: libcurl takes such a length as none and reads to the
        // connection's end, so that a reply cut short would count as whole.
        std::int64_t ContentLength(std::string_view line)
        {
            // Written in lower case because just the line's characters are lowered in the
            // comparison, so "Content-Length" and "CONTENT-LENGTH" both match.
            constexpr std::string_view name = "content-length:";
            if (line.size() < name.size() ||
                !std::equal(name.begin(), name.end(), line.begin(),
                            [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
                return -1;
            std::string_view value = line.substr(name.size());
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            // The line arrives with its line break, which would otherwise fail the digit test
            // below.
            while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ' ||
                                      value.back() == '\t'))
                value.remove_suffix(1);
            std::int64_t length = 0;
            for (char c : value)
            {
                // A sign, a comma or other text makes the line count as having no length: "12, 12"
                // gives -1.
                if (c < '0' || c > '9')
                    return -1;
                // Tested before multiplying, as signed overflow is undefined. The bound is
                // 922337203685477579; times 10 plus 9 still fits, and a larger prefix with another
                // digit to come returns the maximum, which OnHeader then compares with MaxBytes.
                if (length > (std::numeric_limits<std::int64_t>::max() - 9) / 10)
                    return std::numeric_limits<std::int64_t>::max();
                length = length * 10 + (c - '0');
            }
            // A header with nothing after the colon counts as no length, not as a length of 0.
            return value.empty() ? -1 : length;
        }

        // Gets one header line per call, for redirects and interim replies as well as the final
        // one. A status line therefore resets the per-reply state, and the blank line after the
        // headers decides what happens to the body. Returning a count other than the one received
        // makes libcurl stop the transfer.
        size_t OnHeader(char* data, size_t size, size_t count, void* user)
        {
            auto& transfer = *static_cast<Transfer*>(user);
            std::string_view line(data, size * count);
            // Header bytes count as movement too, so a server that is still sending headers is not
            // taken as stalled.
            transfer.Moved += static_cast<std::int64_t>(line.size());
            if (std::int64_t length = ContentLength(line); length >= 0)
                transfer.Announced = length;
            if (line.starts_with("HTTP/"))
            {
                // "HTTP/1.1 404 Not Found": the name after the code, when the server gives one.
                size_t first = line.find(' ');
                // In "HTTP/1.1 404 Not Found" the blanks are at 8 and 12, so the name starts at
                // 13. Without a second blank, as in "HTTP/2 200", the name stays empty.
                size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
                transfer.StatusName.clear();
                if (second != std::string_view::npos)
                {
                    std::string_view name = line.substr(second + 1);
                    while (!name.empty() && (name.back() == '\r' || name.back() == '\n'))
                        name.remove_suffix(1);
                    transfer.StatusName = name;
                }
                transfer.HeadersSeen = true;
                // What an earlier reply left behind is dropped here, so a redirect's body or
                // length is not mixed into the reply that follows it.
                transfer.Body.clear();
                transfer.Received = 0;
                transfer.ToFile = false;
                // Without this, the length of a redirect could be compared with the bytes of the
                // final reply and make a complete transfer look cut short.
                transfer.Announced = -1;
            }
            else if (line == "\r\n" || line == "\n")
            {
                long status = 0;
                // The status line has been parsed by now, so libcurl already knows the code of the
                // reply whose headers end here.
                curl_easy_getinfo(transfer.Curl, CURLINFO_RESPONSE_CODE, &status);
                std::int64_t length = transfer.Announced;
                // A redirect's body is not the one asked for, so its length neither trips the size
                // limit nor shows up as progress.
                bool redirect = status >= 300 && status < 400;
                // A reply that announces more than the request may take is refused before its body.
                if (!redirect && length > transfer.Limits.MaxBytes)
                {
                    // Returning 0 for a line that is not empty aborts the transfer; the flag lets
                    // Perform give the real reason.
                    transfer.TooLarge = true;
                    return 0;
                }
                // File is null for requests kept in memory, so ToFile stays false there. With a
                // file, a 200 goes to it while a 404 page is collected in Body.
                transfer.ToFile = transfer.File && status >= 200 && status < 300;
                if (transfer.Downloading && !redirect)
                {
                    // An unknown length is reported as a total of 0, the same as an announced
                    // length of 0.
                    transfer.Progress->Total(length > 0 ? static_cast<float>(length) : 0.0f);
                    transfer.Progress->Completed(0.0f);
                }
            }
            return size * count;
        }

        // Receives the body in pieces of libcurl's choosing. The size limit is checked before a
        // piece is stored, so neither Body nor the file grows past MaxBytes, even when the server
        // announced no length or a smaller one.
        size_t OnBody(char* data, size_t size, size_t count, void* user)
        {
            auto& transfer = *static_cast<Transfer*>(user);
            if (transfer.CancelRequested())
                return CURL_WRITEFUNC_ERROR;
            size_t total = size * count;
            // Subtracting on the limit's side avoids an overflow in a sum. With MaxBytes 1000 and
            // 900 received, a piece of 100 is taken and one of 101 is refused whole.
            if (static_cast<std::int64_t>(total) > transfer.Limits.MaxBytes - transfer.Received)
            {
                transfer.TooLarge = true;
                return CURL_WRITEFUNC_ERROR;
            }
            transfer.Received += static_cast<std::int64_t>(total);
            transfer.Moved += static_cast<std::int64_t>(total);
            if (transfer.ToFile)
            {
                transfer.File->write(data, static_cast<std::streamsize>(total));
                // The stream's state shows a failed write, such as on a full disk; stopping here
                // saves fetching the rest.
                if (!*transfer.File)
                {
                    transfer.FileFailed = true;
                    return CURL_WRITEFUNC_ERROR;
                }
                // Runs on the transfer's thread and after the write succeeded. The span points
                // into libcurl's buffer, so the callee has to copy what it wants to keep beyond
                // the call.
                if (transfer.OnPiece && *transfer.OnPiece)
                    (*transfer.OnPiece)(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data), total));
            }
            else
                transfer.Body.insert(transfer.Body.end(), data, data + total);
            // For POST and PUT the progress follows the upload, so the bytes of their reply are
            // left out of it.
            if (transfer.Downloading)
                transfer.Progress->Completed(static_cast<float>(transfer.Received));
            return total;
        }

        // Fills libcurl's buffer with the next part of the request body. A return of 0, which
        // comes once the stream is used up, tells libcurl that the body has ended.
        size_t OnUploadRead(char* buffer, size_t size, size_t count, void* user)
        {
            auto& transfer = *static_cast<Transfer*>(user);
            transfer.Progress->Total(static_cast<float>(transfer.UploadLength));
            // Reports what earlier calls handed over, not the part about to be read; Perform sends
            // the final count once the transfer has succeeded.
            transfer.Progress->Completed(static_cast<float>(transfer.Uploaded));
            if (transfer.CancelRequested())
                return CURL_READFUNC_ABORT;
            // A buffer of 65536 bytes still gets at most 1024, and one of 500 gets at most 500.
            size_t wanted = std::min(ChunkSize, size * count);
            transfer.Upload->read(buffer, static_cast<std::streamsize>(wanted));
            // The last read usually comes up short and sets the stream's fail state, so the count
            // is taken from gcount rather than from the state.
            auto read = static_cast<size_t>(transfer.Upload->gcount());
            transfer.Uploaded += static_cast<std::int64_t>(read);
            transfer.Moved += static_cast<std::int64_t>(read);
            return read;
        }

        // Called by libcurl about once a second even while nothing arrives: a transfer that moved
        // fewer than StallBytes in the stall time is given up.
        int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
        {
            auto& transfer = *static_cast<Transfer*>(user);
            // This check lets a cancellation take effect while the server is silent and the other
            // callbacks are not called. A nonzero return aborts the transfer.
            if (transfer.CancelRequested())
                return 1;
            auto now = std::chrono::steady_clock::now();
            if (transfer.Moved - transfer.MovedAtWindow >= WebLimits::StallBytes)
            {
                // Enough has moved, so a new window starts here. With StallSeconds at 20, a
                // transfer that gathers StallBytes after 5 seconds has another 20 from that
                // moment.
                transfer.MovedAtWindow = transfer.Moved;
                transfer.WindowStart = now;
            }
            else if (now - transfer.WindowStart >= std::chrono::seconds(transfer.Limits.StallSeconds))
            {
                // Smaller amounts do not restart the window: a few bytes per second still end here
                // if they add up to less than StallBytes by its end.
                transfer.Stalled = true;
                return 1;
            }
            return 0;
        }

        // Measures from the current position to the end and puts the position back, so a 10-byte
        // stream of which 4 were read gives 6 and the upload starts at the fifth byte.
        std::int64_t RemainingLength(std::istream& stream)
        {
            std::streampos start = stream.tellg();
            // tellg gives -1 for a stream that cannot seek or has already failed. The length is
            // needed up front because it is announced to the server.
            if (start < 0)
                throw Engine::NotSupportedException("The data of a request must have a length.");
            stream.seekg(0, std::ios::end);
            std::streampos end = stream.tellg();
            stream.seekg(start);
            if (end < start)
                throw Engine::NotSupportedException("The data of a request must have a length.");
            return static_cast<std::int64_t>(end - start);
        }

        // Releases the easy handle and its header list on each way out of Perform, including its
        // many throws. libcurl does not copy the list, so it has to live until the transfer is
        // over.
        struct CurlHandle
        {
            CURL* Curl = curl_easy_init();
            curl_slist* Headers = nullptr;
            ~CurlHandle()
            {
                // Accepts null, which is what Headers holds when creating the handle failed and
                // nothing was appended.
                curl_slist_free_all(Headers);
                if (Curl)
                    curl_easy_cleanup(Curl);
            }
        };

        // One request from start to end on the calling (background) thread; throws its error.
        // The body goes to memory, or to the file when one is given.
        std::vector<std::uint8_t> Perform(const std::string& method, const std::string& address,
                                          const WebParameters& parameters, const WebParameters& headers,
                                          std::istream* data, const std::shared_ptr<CancellableProgress>& progress,
                                          WebLimits limits, std::ostream* file = nullptr,
                                          const WebRequests::Piece* piece = nullptr)
        {
            // Comes before CurlHandle is constructed, whose member initializer already calls
            // curl_easy_init.
            InitializeCurl();
            Transfer transfer;
            transfer.Limits = limits;
            transfer.File = file;
            transfer.OnPiece = piece;
            transfer.Progress = progress;
            // Progress is dereferenced from here on, so it must not be null; Start makes one when
            // the caller gave none.
            transfer.Token = progress->Token();
            transfer.Downloading = method == "GET";
            if (data)
            {
                // Measured before the network checks, so a stream without a length is refused
                // without sending anything.
                transfer.Upload = data;
                transfer.UploadLength = RemainingLength(*data);
                progress->Total(static_cast<float>(transfer.UploadLength));
            }
            // Waits for the probe's answer up to its time limit; when it is unsure it says yes,
            // and a real failure then shows up in the transfer.
            if (!WebRequests::IsNetworkAvailable())
                throw Engine::InvalidOperationException(WebRequests::NoNetworkMessage);
            // Tested here, where GET, POST and PUT all pass through, so that no public call can
            // skip the rule. Redirects are held to it by the protocol options below.
            if (!WebRequests::IsAllowedAddress(address))
                throw Engine::ArgumentException("The address \"" + address +
                                                "\" is refused: only https addresses, or http to this machine, are fetched.");
            // The "invalid" top-level name is reserved and does not resolve, so the request fails
            // here with a clear message instead of after a name lookup.
            if (std::optional<Engine::Uri> uri = Engine::Uri::TryCreate(address);
                uri && WebRequests::IsInvalidHost(uri->Host()))
                throw Engine::IOException("The address \"" + address + "\" names no real host.");
            std::string url = address;
            // A query already in the address is extended with "&"; otherwise "?" begins one.
            if (!parameters.empty())
                url += (address.find('?') == std::string::npos ? "?" : "&") + WebRequests::FormatParameters(parameters);

            CurlHandle handle;
            if (!handle.Curl)
                throw Engine::InvalidOperationException("The web request could not be created.");
            CURL* curl = handle.Curl;
            transfer.Curl = curl;
            for (const auto& [name, value] : headers)
            {
                // Has to come before the line is put together, since libcurl sends the text of a
                // custom header as it is given.
                CheckHeader(name, value);
                // libcurl reads "Name:" with nothing after it as an order to drop that header;
                // "Name;" is its way of sending one with an empty value.
                std::string line = name + (value.empty() ? ";" : ": " + value);
                handle.Headers = curl_slist_append(handle.Headers, line.c_str());
            }
            // libcurl writes here during the transfer, so the buffer has to outlive
            // curl_easy_perform. It stays empty when libcurl has no details to give.
            char errorText[CURL_ERROR_SIZE] = {};
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
            // Narrower than the line above: plain http is accepted for a first address on this
            // machine, but a redirect may lead to https alone.
            curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
            // 2 requires the certificate to carry the host's name; together with the peer check
            // this ties the connection to the server that was asked for.
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
            // Keeps libcurl from using signals for its timeouts, which would not work with
            // transfers on several threads.
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
            // A transfer that stalls is given up by the progress callback; one that trickles just fast
            // enough not to stall is given up once its whole time is over.
            curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.TotalSeconds) * 1000L);
            curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
            curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
            // The progress callback is off by default; without this line OnProgress would not be
            // called, and neither stalls nor a cancellation during silence would be noticed.
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
            if (transfer.Downloading)
            {
                curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
                // The address as the caller gave it, without the parameters appended to the url.
                curl_easy_setopt(curl, CURLOPT_REFERER, address.c_str());
            }
            else
            {
                // Used by PUT and POST alike: no post fields are set, so libcurl fetches a POST's
                // body through the read callback too.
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
                    // Stating the size lets libcurl send a Content-Length; left unknown, the body
                    // would have to go out in chunks.
                    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.UploadLength));
                }
                // No "Expect: 100-continue" round trip before the body.
                handle.Headers = curl_slist_append(handle.Headers, "Expect:");
            }
            // Set once the list is complete, because appending to an empty list returns a new head
            // that an earlier call would not have known.
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, handle.Headers);

            auto started = std::chrono::steady_clock::now();
            // Restarted here because the network check and the setup have used up time since the
            // Transfer was constructed, which would count against the first stall window.
            transfer.WindowStart = started;
            CURLcode result = curl_easy_perform(curl);
            // A reply shorter than the length it announced was cut short, whatever the library made of it.
            if (result == CURLE_OK && transfer.Announced >= 0 && transfer.Received != transfer.Announced)
                result = CURLE_PARTIAL_FILE;
            if (result != CURLE_OK)
            {
                // Cancellation goes before the other causes, as it shows up in libcurl merely as
                // an aborted callback. The token is asked as well, for a cancel that came after
                // the last callback.
                if (transfer.Cancelled || transfer.Token.IsCancellationRequested())
                    throw OperationCancelledException();
                // The player reads what failed and what to do; libcurl's own words go to the log.
                std::string detail = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(result));
                Engine::Log::Warning("Web request " + method + " " + address + ": " + detail);
                // The flags are read before the result code, because a transfer stopped by a
                // callback ends with a general write or abort error that does not name the cause.
                if (transfer.TooLarge)
                    throw Engine::IOException(WebRequests::TooLargeMessage(limits.MaxBytes));
                if (transfer.FileFailed)
                    throw Engine::IOException("The download could not be written to the disk. Free some space and try again.");
                if (transfer.Stalled)
                {
                    // A connection never made is a server not reached; one made and never answered, a
                    // server that does not answer.
                    long localPort = 0;
                    // Stays 0 until a connection exists, which is what tells a server that was not
                    // reached from one that was reached but stayed silent.
                    curl_easy_getinfo(curl, CURLINFO_LOCAL_PORT, &localPort);
                    if (transfer.HeadersSeen)
                        throw Engine::IOException(WebRequests::StalledMessage(limits.StallSeconds));
                    throw Engine::IOException(localPort != 0 ? WebRequests::NoAnswerMessage(limits.StallSeconds)
                                                             : WebRequests::UnreachableMessage);
                }
                switch (result)
                {
                // Both time limits end in this code, so the elapsed time tells them apart, with
                // half a second of tolerance. With TotalSeconds at 600, giving up after 599.6
                // seconds reads as too slow, while the 30-second connection limit falls through to
                // the unreachable message.
                case CURLE_OPERATION_TIMEDOUT:
                    // The whole time, or the connection's time before it.
                    if (std::chrono::steady_clock::now() - started >= std::chrono::seconds(limits.TotalSeconds) -
                                                                         std::chrono::milliseconds(500))
                        throw Engine::IOException(WebRequests::TooSlowMessage(limits.TotalSeconds));
                    throw Engine::IOException(WebRequests::UnreachableMessage);
                case CURLE_COULDNT_RESOLVE_HOST:
                case CURLE_COULDNT_RESOLVE_PROXY:
                case CURLE_COULDNT_CONNECT:
                    throw Engine::IOException(WebRequests::UnreachableMessage);
                // Also reached by the length comparison above, which turns an apparent success
                // into this code.
                case CURLE_PARTIAL_FILE:
                case CURLE_RECV_ERROR:
                case CURLE_SEND_ERROR:
                case CURLE_GOT_NOTHING:
                    throw Engine::IOException(WebRequests::BrokenOffMessage);
                case CURLE_PEER_FAILED_VERIFICATION:
                case CURLE_SSL_CONNECT_ERROR:
                case CURLE_SSL_CACERT_BADFILE:
                    throw Engine::IOException(WebRequests::InsecureMessage);
                default:
                    throw Engine::IOException(WebRequests::FailedMessage);
                }
            }
            // A last report with the full count. OnUploadRead in particular reports before it
            // reads, so the final part would otherwise be missing from the progress.
            if (!data)
                progress->Completed(static_cast<float>(transfer.Received));
            else
                progress->Completed(static_cast<float>(transfer.Uploaded));
            long status = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            // libcurl counts a 404 or 500 as a finished transfer, so HTTP errors are sorted out
            // here. For these replies Body holds the server's text even when a file was given,
            // because ToFile was false.
            UrlHelpers::EnsureSuccess(static_cast<int>(status), transfer.StatusName,
                                      std::string_view(reinterpret_cast<const char*>(transfer.Body.data()), transfer.Body.size()));
            // Body is a member and not a local variable, so without the move the return would copy
            // the whole reply.
            return std::move(transfer.Body);
        }

        // Where a request's reply goes: into memory for the success callback, or into a file.
        struct Destination
        {
            WebRequests::Success Success;
            // Empty selects the reply in memory. The path decides which members count: Success
            // without one, Piece and FileSuccess with one.
            std::string Path;
            WebRequests::Piece Piece;
            WebRequests::FileSuccess FileSuccess;
        };

        // Takes its arguments by value and moves them into the thread, so the caller's objects may
        // be gone while the request runs. Errors raised in the thread do not come back through the
        // task; they go to the failure callback.
        WebRequests::Task Start(std::string method, std::string address, WebParameters parameters, WebParameters headers,
                                std::shared_ptr<std::istream> data, std::shared_ptr<CancellableProgress> progress,
                                WebLimits limits, Destination destination, WebRequests::Failure failure)
        {
            auto done = std::make_shared<std::promise<void>>();
            // A shared future, so several holders can wait for the same request. It carries no
            // value and is not given an exception.
            WebRequests::Task task = done->get_future().share();
            std::thread(
                [method = std::move(method), address = std::move(address), parameters = std::move(parameters),
                 headers = std::move(headers), data = std::move(data), progress = std::move(progress), limits,
                 destination = std::move(destination), failure = std::move(failure), done]() mutable
                {
                    try
                    {
                        // Made up when the caller passed none, so Perform and the callbacks can
                        // use progress without testing for null.
                        if (!progress)
                            progress = std::make_shared<CancellableProgress>();
                        if (destination.Path.empty())
                        {
                            std::vector<std::uint8_t> reply =
                                Perform(method, address, parameters, headers, data.get(), progress, limits);
                            // The callback is optional; without one the reply is dropped. Moving
                            // it into the dispatched function avoids copying the body.
                            if (destination.Success)
                                Engine::Dispatcher::Dispatch(
                                    [success = std::move(destination.Success), reply = std::move(reply)]() mutable
                                    { success(std::move(reply)); });
                        }
                        else
                        {
                            std::int64_t length = 0;
                            try
                            {
                                // Declared inside the inner try, so that on an error unwinding
                                // closes the file before the handler below deletes it.
                                std::unique_ptr<std::fstream> file = Engine::FileStorage::OpenFile(destination.Path, 2);
                                Perform(method, address, parameters, headers, data.get(), progress, limits, file.get(),
                                        &destination.Piece);
                                file->flush();
                                // Asked before closing, as a closed stream has no position. If the
                                // flush failed, this gives -1, but the fail test below throws
                                // before that length can reach the callback.
                                length = static_cast<std::int64_t>(file->tellp());
                                file->close();
                                // Buffered data may fail to reach the disk as late as flush or
                                // close, after OnBody saw no error, so the stream is tested once
                                // more.
                                if (file->fail())
                                    throw Engine::IOException(
                                        "The download could not be written to the disk. Free some space and try again.");
                            }
                            catch (...)
                            {
                                try
                                {
                                    // A partial download is not left behind, whether the cause was
                                    // an error, a cancellation or an HTTP error status. The file
                                    // may be missing if opening it was what failed.
                                    if (Engine::FileStorage::FileExists(destination.Path))
                                        Engine::FileStorage::DeleteFile(destination.Path);
                                }
                                catch (const std::exception&)
                                {
                                    // The transfer's own error is the one to report.
                                }
                                // Passes the transfer's error on to the outer handler, which logs
                                // and reports it.
                                throw;
                            }
                            // Outside the inner try on purpose: by now the file is complete, and
                            // an error while dispatching must not delete it.
                            if (destination.FileSuccess)
                                Engine::Dispatcher::Dispatch([success = std::move(destination.FileSuccess), length]
                                                             { success(length); });
                        }
                    }
                    catch (const std::exception& error)
                    {
                        Engine::Log::Warning("Web request " + method + " " + address + " failed: " +
                                             ExceptionReporter::MakeFullErrorMessage(error));
                        // The exception pointer is taken while the handler is still active and
                        // keeps the exception alive until the callback runs later.
                        if (failure)
                            Engine::Dispatcher::Dispatch([failure = std::move(failure), e = std::current_exception()]
                                                         { failure(e); });
                    }
                    // Reached after success and failure alike. The task thus says that the request
                    // is over and its callback was handed to the dispatcher, not that the callback
                    // has run or that the request succeeded.
                    done->set_value();
                })
                .detach();
            // The thread is detached, so this task is the way to wait for the request.
            return task;
        }

        // Looks for an interface other than loopback that is up, running and has an IPv4 or IPv6
        // address. It does not test whether a server can be reached.
        bool DefaultNetworkProbe()
        {
            ifaddrs* list = nullptr;
            // Not being able to ask counts as available, so that a failed query does not block
            // requests.
            if (getifaddrs(&list) != 0)
                return true;
            bool found = false;
            for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next)
            {
                // getifaddrs lists interfaces without an address with a null ifa_addr, so this
                // test has to come before the family is read.
                if (!entry->ifa_addr || (entry->ifa_flags & IFF_LOOPBACK) || !(entry->ifa_flags & IFF_UP) ||
                    !(entry->ifa_flags & IFF_RUNNING))
                    continue;
                int family = entry->ifa_addr->sa_family;
                // Entries of other families, such as link-layer ones, leave found false and the
                // loop goes on; the first match ends it.
                found = family == AF_INET || family == AF_INET6;
            }
            // Reached from every outcome of the loop, as the loop has no return of its own.
            freeifaddrs(list);
            return found;
        }
    } // namespace

    bool WebRequests::IsAllowedAddress(const std::string& address)
    {
        std::optional<Engine::Uri> uri = Engine::Uri::TryCreate(address);
        // A relative address or one without a host is refused before its scheme is looked at.
        if (!uri || !uri->IsAbsoluteUri() || uri->Host().empty())
            return false;
        if (uri->Scheme() == "https")
            return true;
        // Plain http is accepted for this machine alone, where the traffic does not cross a
        // network.
        return uri->Scheme() == "http" && IsLoopbackHost(uri->Host());
    }

    // Compares without regard to case or trailing dots: "Foo.INVALID." becomes "foo.invalid" and
    // matches, whereas "notinvalid" does not, since the ending has to include the dot.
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
        // The short form applies the limits meant for service replies; larger downloads pass their
        // own to the other overload.
        return Get(address, parameters, headers, ServiceReplyLimits, std::move(progress), std::move(success),
                   std::move(failure));
    }

    WebRequests::Task WebRequests::Get(const std::string& address, const WebParameters& parameters,
                                       const WebParameters& headers, WebLimits limits,
                                       std::shared_ptr<CancellableProgress> progress, Success success, Failure failure)
    {
        // The empty path in the destination makes Start keep the reply in memory.
        return Start("GET", address, parameters, headers, nullptr, std::move(progress), limits,
                     Destination{std::move(success), {}, {}, {}}, std::move(failure));
    }

    WebRequests::Task WebRequests::GetToFile(const std::string& address, const WebParameters& headers,
                                             const std::string& path, WebLimits limits,
                                             std::shared_ptr<CancellableProgress> progress, Piece piece,
                                             FileSuccess success, Failure failure)
    {
        // Start reads an empty path as "keep it in memory", so the mistake is caught here. It is
        // thrown to the caller directly and not through the failure callback.
        if (path.empty())
            throw Engine::ArgumentException("A download to a file needs the file's path.");
        return Start("GET", address, {}, headers, nullptr, std::move(progress), limits,
                     Destination{nullptr, path, std::move(piece), std::move(success)}, std::move(failure));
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

    // Common path of Post and Put. Wrong arguments are thrown to the caller before a thread
    // starts; later errors arrive through the failure callback.
    WebRequests::Task WebRequests::Send(const std::string& method, const std::string& address,
                                        const WebParameters& parameters, const WebParameters& headers,
                                        std::shared_ptr<std::istream> data, std::shared_ptr<CancellableProgress> progress,
                                        Success success, Failure failure)
    {
        // Perform treats a method other than GET and PUT as a POST, so an unknown name would be
        // sent as one if it were let through.
        if (method != "POST" && method != "PUT")
            throw Engine::ArgumentException("A request sends its data with POST or PUT.");
        // A request without data sends an empty body. The stream is needed because OnUploadRead
        // reads through the pointer without testing it.
        if (!data)
            data = std::make_shared<std::istringstream>(std::string());
        // The reply may be as large as an ordinary service reply, but the time allowed is the one
        // for sending.
        return Start(method, address, parameters, headers, std::move(data), std::move(progress),
                     WebLimits{ServiceReplyLimits.MaxBytes, SendSeconds}, Destination{std::move(success), {}, {}, {}},
                     std::move(failure));
    }

    std::string WebRequests::TooLargeMessage(std::int64_t maxBytes)
    {
        return "The server sent more than " + FormatDataSize(maxBytes, 3) +
               ", more than the game takes here, so the transfer was stopped.";
    }

    namespace
    {
        // Made to follow "for" in a sentence: 1 gives "a second" and 30 gives "30 seconds".
        std::string SecondsText(int seconds)
        {
            return seconds == 1 ? std::string("a second") : std::to_string(seconds) + " seconds";
        }
    } // namespace

    // Used when a reply had begun before the transfer stalled; NoAnswerMessage is for a connection
    // on which no status line arrived.
    std::string WebRequests::StalledMessage(int seconds)
    {
        return "The server sent next to nothing for " + SecondsText(seconds) +
               ", so the transfer was given up. Try again later.";
    }

    std::string WebRequests::NoAnswerMessage(int seconds)
    {
        return "The server did not answer for " + SecondsText(seconds) + ", so the transfer was given up. Try again later.";
    }

    std::string WebRequests::TooSlowMessage(int seconds)
    {
        // From two minutes on the time is given in whole minutes: 90 reads "90 seconds", 120 reads
        // "2 minutes" and 150 also reads "2 minutes".
        std::string time = seconds >= 120 ? std::to_string(seconds / 60) + " minutes" : std::to_string(seconds) + " seconds";
        return "The transfer took longer than " + time + ", so it was stopped. Try again later.";
    }

    // Asks the probe on a thread of its own and waits a limited time, so a system query that hangs
    // cannot hold up the request. A timeout, an error in the probe and a thread that cannot be
    // started all count as available.
    bool WebRequests::IsNetworkAvailable()
    {
        // Shared by the waiting caller and the probe's thread. Each holds a shared pointer to it,
        // because the probe may finish long after the caller has given up.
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
            // A probe that has been set replaces the default one. It is copied into the thread,
            // which may outlast this call.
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
                    // Both fields change under the lock, so the waiter cannot see Done without the
                    // matching answer.
                    std::lock_guard lock(answer->Lock);
                    answer->Available = available;
                    answer->Done = true;
                    answer->Signal.notify_all();
                })
                .detach();
            std::unique_lock lock(answer->Lock);
            // The predicate covers an answer that came before the wait began as well as wakeups
            // without a signal.
            if (!answer->Signal.wait_for(lock, std::chrono::milliseconds(NetworkCheckMilliseconds),
                                         [&] { return answer->Done; }))
                return true;
            return answer->Available;
        }
        catch (const std::exception& error)
        {
            // Reached for instance when the system cannot start another thread.
            Engine::Log::Warning("The network check failed: " + std::string(error.what()));
            return true;
        }
    }

    // Failures are written to the log and not passed on, so callers are not told whether the
    // browser opened.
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
