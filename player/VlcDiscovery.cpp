/*
 * Reads the library's folder from the settings, tries to load and bind the library there, and on
 * failure tells the user why before writing the "units" folder into the settings through
 * VLCinstSteps. A missing-functions message lists each unresolved name on its own line ahead of
 * the notice that the libraries will now be installed.
 */
#include "player/VlcDiscovery.h"

#include "common/Dialogs.h"
#include "player/vlc.h"

QString GetVLCLibPath()
{
    const VlcLibraryLocation location = readVlcLibraryLocation();
    if (location.unreadable)
        dialogs::ShowMessage(QStringLiteral("Error on reading registry"));
    return location.folder;
}

bool PlayerInitSteps(QWidget* owner)
{
    constexpr unsigned flags = dialogs::MB_OK | dialogs::MB_ICONINFORMATION;
    const QString installing = QStringLiteral("Сейчас будут установлены необоходимые библиотеки");

    const VlcBindResult bound = bindVlcLibrary(GetVLCLibPath());
    switch (bound.outcome) {
    case VlcBindResult::Outcome::Bound:
        return true;
    case VlcBindResult::Outcome::NotLoaded:
        dialogs::MessageBox(owner, installing, QStringLiteral("Load vlc library failed"), flags);
        break;
    case VlcBindResult::Outcome::FunctionsMissing: {
        QString text;
        for (const QString& name : bound.missing)
            text += name + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n") + installing;
        dialogs::MessageBox(owner, text, QStringLiteral("Some functions failed to load"), flags);
        break;
    }
    }
    // Reached only after a failed bind; it can throw VlcSettingsError, which then leaves this
    // function instead of the false below.
    VLCinstSteps();
    return false;
}
