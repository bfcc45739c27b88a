/*
 * Binds the calling thread and the network answer to a scope, then lets a test wait for an
 * asynchronous request and read what came of it. A test creates an OnlineScope first, hands an
 * Outcome's callbacks to a request, and calls PumpUntil, which runs the queued callbacks on the
 * test's own thread. The callbacks fill the Outcome under its mutex, and the test reads it through
 * methods that take the same mutex. The Outcome has to outlive the request, because its callbacks
 * hold a plain pointer to it.
 */
#pragma once

// The main thread, the network answer and the outcome of a request, for the online services' tests.

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Dispatcher.h"
#include "game/online/WebRequests.h"

namespace OnlineTests
{
    // Makes the test's thread the main thread and answers the network question while it lives.
    class OnlineScope
    {
    public:
        explicit OnlineScope(bool networkUp = true)
        {
            Engine::Dispatcher::Initialize();
            Game::WebRequests::NetworkProbe = [networkUp] { return networkUp; };
        }
        ~OnlineScope()
        {
            // Work still queued gets a last run while the probe is set.
            Engine::Dispatcher::BeforeFrame();
            Game::WebRequests::NetworkProbe = nullptr;
        }
        // A copy's destructor would clear the global probe while the first scope still lives.
        OnlineScope(const OnlineScope&) = delete;
        OnlineScope& operator=(const OnlineScope&) = delete;
    };

    // Runs the main thread's queued work until the condition holds or the time is up.
    template <typename Condition>
    bool PumpUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (true)
        {
            // Pumping comes before the check, so a callback queued during the last sleep already
            // counts in this round. Even a limit of zero pumps and checks once.
            Engine::Dispatcher::BeforeFrame();
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // What one request's callbacks received, and on which thread; safe to fill from any thread.
    struct Outcome
    {
        bool Succeeded() const
        {
            std::lock_guard lock(Mutex);
            return succeeded;
        }
        bool Failed() const
        {
            std::lock_guard lock(Mutex);
            // A failure is known only by its exception, so a null pointer passed to the failure
            // callback would not count.
            return error != nullptr;
        }
        // The lock is taken twice in turn, never nested, as std::mutex can't be locked again by
        // its holder. Neither flag is ever reset, so a true answer stays true.
        bool Done() const { return Succeeded() || Failed(); }
        std::vector<std::uint8_t> Reply() const
        {
            std::lock_guard lock(Mutex);
            return reply;
        }
        std::string ReplyText() const
        {
            auto bytes = Reply();
            return std::string(bytes.begin(), bytes.end());
        }
        std::exception_ptr Error() const
        {
            std::lock_guard lock(Mutex);
            return error;
        }
        // The error's message, or empty.
        std::string Message() const
        {
            try
            {
                // The local pointer keeps the exception alive while it is thrown again, the only
                // way to reach its text.
                if (auto e = Error())
                    std::rethrow_exception(e);
            }
            catch (const std::exception& e)
            {
                return e.what();
            }
            return {};
        }
        template <typename T>
        bool FailedWith() const
        {
            try
            {
                if (auto e = Error())
                    std::rethrow_exception(e);
            }
            catch (const T&)
            {
                // Catching by reference also accepts types derived from T; any other error ends in
                // the handler below and gives false.
                return true;
            }
            catch (...)
            {
            }
            return false;
        }
        bool CalledOnMainThread() const
        {
            std::lock_guard lock(Mutex);
            // Before any callback the stored id is the default one, which matches no running
            // thread.
            return thread == Engine::Dispatcher::MainThreadId();
        }
        int Calls() const
        {
            std::lock_guard lock(Mutex);
            // Successes and failures share this count, so 1 means that a single callback came in
            // total.
            return calls;
        }

        Game::WebRequests::Success OnSuccess()
        {
            return [this](std::vector<std::uint8_t> bytes)
            {
                // Everything is set under one lock, so whoever sees the success also sees its
                // bytes, thread and count.
                std::lock_guard lock(Mutex);
                succeeded = true;
                reply = std::move(bytes);
                thread = std::this_thread::get_id();
                ++calls;
            };
        }
        std::function<void()> OnDone()
        {
            return [this]
            {
                std::lock_guard lock(Mutex);
                succeeded = true;
                thread = std::this_thread::get_id();
                ++calls;
            };
        }
        // A success that names what it installed (kept as the reply's text).
        std::function<void(const std::string&)> OnInstalled()
        {
            return [this](const std::string& name)
            {
                std::lock_guard lock(Mutex);
                succeeded = true;
                reply.assign(name.begin(), name.end());
                thread = std::this_thread::get_id();
                ++calls;
            };
        }
        Game::WebRequests::Failure OnFailure()
        {
            return [this](const std::exception_ptr& e)
            {
                std::lock_guard lock(Mutex);
                error = e;
                thread = std::this_thread::get_id();
                ++calls;
            };
        }

    private:
        mutable std::mutex Mutex;
        bool succeeded = false;
        std::vector<std::uint8_t> reply;
        std::exception_ptr error;
        std::thread::id thread;
        int calls = 0;
    };
} // namespace OnlineTests
