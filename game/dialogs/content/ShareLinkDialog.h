#pragma once

#include "game/dialogs/MessageDialog.h"

#include <string>

namespace Game
{
    // Shows the link under which an upload can be shared, with one button that closes it.
    class ShareLinkDialog : public MessageDialog
    {
    public:
        explicit ShareLinkDialog(const std::string& link);

        const std::string& Link() const { return link; }

    private:
        std::string link;
    };
} // namespace Game
