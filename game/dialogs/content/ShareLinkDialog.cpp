/*
 * Fills a message dialog with fixed English texts around the link and keeps the link.
 */
#include "game/dialogs/content/ShareLinkDialog.h"

namespace Game
{
    ShareLinkDialog::ShareLinkDialog(const std::string& link)
        : MessageDialog("Shared", "Anyone with this link can download it:\n" + link, "OK", "", nullptr), link(link)
    {
    }
} // namespace Game
