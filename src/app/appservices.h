#pragma once
// What the application shell asks of the subsystems that build on everything
// below it: the updater, the network session, the script runtime and the
// windows (dice roller, notes, chat, preferences, loot). Each is installed
// here when its library lands; until then it is empty, and the command that
// needs it does the neutral thing: start-up skips the step, menu enabling
// disables the command.
#include "platform/folderitem.h"

#include <QString>
#include <functional>

namespace AppServices {

struct Updater {
    std::function<void()> DoUpdates;                      // the one-time data-folder migration
    std::function<void()> Version_Do_Installation;        // installs an update (installer mode)
    std::function<void(int caller)> Version_CheckAppVersion_Get;
    std::function<void()> SetCheckForBeta;                // Updates.myCheckForBeta = True
};

struct Network {
    std::function<void()> Initialize;
    std::function<bool()> HasConnection;
    std::function<bool()> IsServer;
    std::function<bool()> ServerIsDedicated;
    std::function<QString()> Sender;
    std::function<void()> SetupConnection;                // the connection dialog
    std::function<void()> Disconnect;
    std::function<void()> DisconnectAtQuit;               // the session ends with the program
    std::function<void()> SetupConnection_Cloud;          // the cloud connect dialog
    std::function<void(const QString &sender, const QString &soundName)> RequestSound;
    // Asks, in its turn among the questions others cause, whether to fetch a sound.
    std::function<void(const QString &sender, const QString &soundName, const std::function<void()> &ask)>
        AskAboutSound;
    // Announces a file to everyone, or with selectedOnly to the participants
    // selected in the chat window (when it is open).
    std::function<void(const FolderItemPtr &file, bool selectedOnly)> SendFile;
};

struct Scripts {
    std::function<void()> Initialize;
};

struct Windows {
    std::function<void()> ShowDiceRoller;
    std::function<void()> NewNote;
    std::function<void()> ShowPreferences;
    std::function<void()> ShowChat;
    std::function<void()> ShowChatConsole;
    std::function<void()> AddLoot;                        // the Add Loot prompt
};

struct Services {
    Updater updater;
    Network network;
    Scripts scripts;
    Windows windows;
};

Services &Get();
// Empties every hook (tests).
void Reset();

} // namespace AppServices
