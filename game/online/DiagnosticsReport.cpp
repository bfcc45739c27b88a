#include "game/online/DiagnosticsReport.h"

#include <mutex>
#include <optional>

#include "engine/platform/Time.h"
#include "game/shell/ExceptionReporter.h"

namespace Game
{
    namespace
    {
        std::mutex mutex;
        std::optional<double> lastReport;
    } // namespace

    bool DiagnosticsReport::Send(std::string_view message, const std::exception* exception)
    {
        double now = Engine::Time::RealTime();
        {
            std::lock_guard lock(mutex);
            if (lastReport && now - *lastReport < MinimumInterval)
                return false;
            lastReport = now;
        }
        if (auto sender = Sender)
        {
            try
            {
                sender(std::string(message),
                       exception ? ExceptionReporter::MakeFullErrorMessage(*exception) : std::string());
            }
            catch (const std::exception&)
            {
                // A report that cannot be sent is dropped: reporting must never fail its caller.
            }
        }
        return true;
    }

    void DiagnosticsReport::ResetInterval()
    {
        std::lock_guard lock(mutex);
        lastReport.reset();
    }
} // namespace Game
