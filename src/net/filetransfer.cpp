// Files in the session: offering, answering a request, storing what
// arrives, and finding the file connection of a chat connection.
#include "net/communications.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "net/chatsockets.h"
#include "net/endingnotices.h"
#include "net/filesockets.h"
#include "net/requestnotices.h"
#include "platform/folderitem.h"
#include "platform/text.h"
#include "storage/datafolders.h"
#include "storage/plainfilename.h"

#include <QPointer>

namespace Communications {

using namespace NetMessageTypes;

namespace {

// These two words decide how a file is found and where it goes. A plain file is looked up by path
// among the offers this copy made, a sound by plain name in the Sounds folders, and any other type
// is refused on both sides. An offer carries no content: the recipient's Yes sends a request,
// ReturnRequestedFile answers it over the file connection, and ReceiveMessageFile stores the
// result only if a pending request matches its name and sender.
const QString kPlainFile = QStringLiteral("PlainFile");
const QString kSoundFile = QStringLiteral("SoundFile");

// The name comes from another user's request, so the caller cuts it to 200 characters before it is
// shown.
QString notFoundText(const QString &wanted)
{
    return QStringLiteral("Requested file can not be found.  Another user has requested a file from your machine that "
                          "they supposed existed on your machine.  The file name is ")
           + wanted + QStringLiteral(".  The requestee will not be sent this file.");
}

// A child of folder named like name that does not exist yet: "name 2.ext",
// "name 3.ext", ... when name is taken.
FolderItemPtr freeChild(const FolderItemPtr &folder, const QString &name)
{
    // A null child is handed back as it is, so the caller has to check for null before writing.
    FolderItemPtr child = folder->Child(name);
    if (!child || !child->Exists())
        return child;
    // A dot in first place does not begin an extension: ".ini" becomes ".ini 2", while "a.tar.gz"
    // is split at its last dot and becomes "a.tar 2.gz".
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2; n < 10000; ++n) {
        child = folder->Child(stem + QStringLiteral(" ") + QString::number(n) + extension);
        if (child && !child->Exists())
            return child;
    }
    // Names up to number 9999 were taken. ReceiveMessageFile reports this null as a file that
    // could not be written.
    return nullptr;
}

// Whether a file may go to the recipients at all: the user is told when
// there is no connection or the only recipient is the user.
bool mayOfferFile(const Session &session, const FolderItemPtr &file, const VariantListPtr &recipients)
{
    if (!session.HasConnection()) {
        GlobalModule::xERROR(QStringLiteral("Please setup a network connection before sending files"));
        return false;
    }
    // Unlike the other two refusals this one shows the user nothing. It also keeps a null list
    // away from the Count() below.
    if (!file || !file->Exists() || !recipients)
        return false;
    // Only a list of exactly one entry is tested, so an empty list passes; ReturnRequestedFile
    // reads an offer with an empty list as open to anyone.
    if (recipients->Count() == 1 && session.IsMe(ParticipantClass::EntryName(recipients->ListData.first()))) {
        GlobalModule::xERROR(QStringLiteral("Can't send a private message only to yourself.  Please select the recipients."));
        return false;
    }
    return true;
}

} // namespace

// Announces a file without its content and remembers the offer. The content leaves only when a
// recipient asks for it and ReturnRequestedFile finds the offer again.
void Session::SendFileInfoMessage(const FolderItemPtr &file, const VariantListPtr &recipients, const QString &fileType)
{
    if (!mayOfferFile(*this, file, recipients))
        return;
    if (file->Length() > kMaxFileBytes) {
        Prompts::MsgBox_vl(QStringLiteral("The file '") + file->Name()
                           + QStringLiteral("' is larger than 20 MB and can't be sent."));
        return;
    }
    auto offer = std::make_shared<MessageClass>();
    offer->CreateAs_FileInfo(file, recipients, fileType);
    // Recorded before the offer goes out, so that a request always has an entry to match. The
    // recipients are duplicated because this list later decides who may fetch the path, whatever
    // the caller does with its own list.
    mOffers.append({file->AbsolutePath(), recipients->Duplicate()});
    // A new offer of a path lost before is its user's concern again.
    mReportedOffers.remove(file->AbsolutePath());
    if (connectionType == 2)
        sendOnClient(offer);
    else if (connectionType == 1)
        writeToConnections(offer, nullptr);
    else
        GlobalModule::xERROR(QStringLiteral("connection type is invalid in SendFileMessage()"));
}

// Sends the content itself. False means nothing was sent, which ReturnRequestedFile uses to tell
// the asker; true does not mean that the file arrived.
bool Session::SendFileMessage(const FolderItemPtr &file, const VariantListPtr &recipients, const QString &fileType,
                              const VariantListPtr &extraInfo)
{
    if (!mayOfferFile(*this, file, recipients))
        return false;
    // The size is checked before the message is built from the file. A file of exactly
    // kMaxFileBytes still passes.
    if (file->Length() > kMaxFileBytes) {
        GlobalModule::xERROR(QStringLiteral("The file '") + file->Name()
                             + QStringLiteral("' is larger than 20 MB and was not sent."));
        return false;
    }
    auto message = std::make_shared<MessageClass>();
    message->CreateAs_File(file, recipients, fileType, extraInfo);
    // The type shows whether the building succeeded: a message that did not become a file message
    // is not sent.
    if (message->MessageType() != kMessageType_File)
        return false;
    // The content travels on the file connections, a joined copy's own or the host's group of
    // them, and not on the chat connection.
    if (connectionType == 2)
        fileClient->SendMessage(message);
    else if (connectionType == 1)
        fileServer->SendGroupMessage(message);
    else
        GlobalModule::xERROR(QStringLiteral("connection type is invalid in SendFileMessage()"));
    return true;
}

// Answers another copy's request. Once the message type is right, each way out either sends the
// file or tells the requester why none will come, so that the asking copy is not left waiting
// without word.
void Session::ReturnRequestedFile(const MessageClassPtr &message)
{
    if (message->MessageType() != kMessageType_RequestFile) {
        GlobalModule::xERROR(QStringLiteral("Can't return a requested file from a non-kMessageType_RequestFile message "
                                            "in Communications.ReturnRequestedFile()"));
        return;
    }
    const QString wanted = message->RequestFile_FileToGet();
    const QString type = message->RequestFile_FileType();
    const QString requester = message->Sender();
    FolderItemPtr found;
    bool offered = false;
    if (Text::Equals(type, kPlainFile)) {
        // Only a file this copy offered, and only to whom it was offered.
        for (const Offer &offer : mOffers) {
            // The path must be exactly the one offered, letter for letter; offerAccepted sends it
            // back unchanged for this reason.
            if (offer.path != wanted)
                continue;
            // An offer made with an empty recipient list may be fetched by anyone.
            bool allowed = offer.recipients->IsEmpty();
            for (int i = 0; !allowed && i < offer.recipients->Count(); ++i) {
                const QString name = ParticipantClass::EntryName(offer.recipients->ListData.at(i));
                // Prefixes are taken off both names, so an entry matches its participant whether
                // or not either carries one.
                allowed = ParticipantClass::WithoutPrefix(name) == ParticipantClass::WithoutPrefix(requester);
            }
            // When the requester is not on this offer's list the search goes on, because one path
            // may have been offered several times: first to one user, then to another, gives two
            // entries, and the second user matches only the later one.
            if (allowed) {
                // Stays true even if the file has vanished since. That tells a lost offer, which
                // the user should hear of, from a request that is only logged.
                offered = true;
                found = FolderItem::fromPath(wanted);
                break;
            }
        }
    } else if (Text::Equals(type, kSoundFile)) {
        const QString name = FileNames_PathsModule::PlainFileName(wanted);
        // A name that PlainFileName would alter, such as one with folder parts, is refused instead
        // of shortened to something that might exist.
        if (!name.isEmpty() && name == wanted) {
            // Main_Data is searched first, so a sound present in both sets is taken from there.
            for (const QString &set : {QStringLiteral("Main_Data"), QStringLiteral("User_Data")}) {
                const FolderItemPtr folder = FileNames_PathsModule::SoundsFolder(set);
                const FolderItemPtr child = folder ? folder->Child(name) : nullptr;
                if (child && child->Exists() && !child->Directory()) {
                    found = child;
                    break;
                }
            }
        }
    }
    // Also catches an unknown file type and a path never offered, since found is still null then.
    if (!found || !found->Exists() || found->Directory()) {
        // Anyone may ask for any path: only a file this copy offered and
        // lost is its user's concern, and once, however often it is asked for.
        if (!offered)
            GlobalModule::xERROR_LogOnly(QStringLiteral("A request from ") + requester.left(200)
                                         + QStringLiteral(" for a file this copy did not offer was refused: ")
                                         + wanted.left(200));
        else if (firstReportOf(wanted))
            GlobalModule::xERROR(notFoundText(wanted.left(200)));
        // The asker gets the same text whether the file was lost or never offered, so the answer
        // does not reveal which.
        tellAsker(requester, HolderLacksFileText(Sender(), wanted));
        return;
    }
    // An offered file may have grown since, and sounds had no size check yet. Testing here, ahead
    // of the same test in SendFileMessage, gives the asker the proper reason and limits the notice
    // to the user to one per path.
    if (found->Length() > kMaxFileBytes) {
        if (firstReportOf(wanted))
            GlobalModule::xERROR(QStringLiteral("The file '") + found->Name()
                                 + QStringLiteral("' is larger than 20 MB and was not sent."));
        tellAsker(requester, HolderFileTooLargeText(Sender(), wanted));
        return;
    }
    if (!SendFileMessage(found, message->SenderAsArray(), type, message->RequestFile_ExtraInfo()))
        tellAsker(requester, HolderLacksFileText(Sender(), wanted));
}

// Asking marks the path as reported, so call it only when the report will follow at once. Missing
// and oversized files share the set: a path reported for one is not reported again for the other
// until SendFileInfoMessage offers it anew.
bool Session::firstReportOf(const QString &path)
{
    if (mReportedOffers.contains(path))
        return false;
    mReportedOffers.insert(path);
    return true;
}

// First step for an offer that arrives. It queues a question, askAboutOffer puts it to the user
// when its turn comes, and offerAccepted sends the request.
void Session::acceptFileOffer(const MessageClassPtr &message, EasyClientSocketClass *socket)
{
    if (IsMe(message->Sender()))
        return;
    // An offer whose name leaves no plain file name is dropped without a word.
    const QString name = FileNames_PathsModule::PlainFileName(message->FileInfo_Name());
    if (name.isEmpty())
        return;
    // The sender may leave while its user is asked, and its connection end
    // and be deleted.
    const QPointer<EasyClientSocketClass> from(socket);
    // A dedicated server accepts at once, without a prompt.
    if (ServerIsDedicated()) {
        offerAccepted(message, from);
        return;
    }
    // Asked in its turn, from the event loop: the connection that brought it
    // goes on being read meanwhile.
    const QString sender = message->Sender();
    PeerQuestions::Question question;
    question.sender = sender;
    question.kind = QStringLiteral("offers");
    // The guarded pointer is null both when no socket was given and when the socket has since been
    // deleted; via keeps the two apart. The count of ended sessions is copied now, so that a later
    // session is not mistaken for this one.
    question.ask = [this, message, from, via = socket != nullptr, session = sessionsEnded] {
        askAboutOffer(message, from, via, session);
    };
    question.tooMany = TooManyOffersText(sender);
    questions.Ask(std::move(question));
}

// The same conditions are tested before and after the prompt, because the session or the sender
// may go while it stands open. Before it, a failure is silent; after a Yes, the user is told why
// no file will come.
void Session::askAboutOffer(const MessageClassPtr &message, const QPointer<EasyClientSocketClass> &from, bool via,
                            quint64 session)
{
    const QString name = FileNames_PathsModule::PlainFileName(message->FileInfo_Name());
    // Not asked once its session ended or its sender left before its turn:
    // nothing could come of a Yes.
    if (sessionsEnded != session || !HasConnection()
        || (via && (!from || !from->IsConnected() || !GetParticipant(message->Sender()))))
        return;
    if (!Prompts::PromptAcceptFile(name, message->Sender()))
        return;
    // The whole session may have ended meanwhile: the sender did not leave.
    if (sessionsEnded != session) {
        Prompts::MsgBox_vl(EndedBeforeReceivedText(lastEnding, message->Sender(), name));
        return;
    }
    if (via && (!from || !from->IsConnected() || !GetParticipant(message->Sender()))) {
        Prompts::MsgBox_vl(HolderLeftText(message->Sender(), name));
        return;
    }
    offerAccepted(message, from);
}

void Session::offerAccepted(const MessageClassPtr &message, const QPointer<EasyClientSocketClass> &from)
{
    const QString name = FileNames_PathsModule::PlainFileName(message->FileInfo_Name());
    // A null socket, from an offer that came without one, is reported by GetMatchingFileSocket,
    // and no request is sent.
    FileClientSocketClass *fileSocket = GetMatchingFileSocket(from);
    if (!fileSocket)
        return;
    auto request = std::make_shared<MessageClass>();
    request->CreateAs_RequestFile(message->Sender(), message->FileInfo_FullPath(),
                                  message->FileInfo_InternalFileType(), nullptr);
    // A request the host refused (the user was told why) waits for nothing.
    if (!SendMessage(request, false, nullptr, true))
        return;
    // Done only after the request went out, so that a refused one leaves no pending entry. The
    // plain name given to askFor is the one ReceiveMessageFile will compare with the arriving
    // file's.
    fileSocket->SetupReceive(message);
    askFor(message->Sender(), message->FileInfo_FullPath(), name, message, fileSocket);
}

void Session::AskAboutSound(const QString &holder, const QString &soundName, const std::function<void()> &ask)
{
    PeerQuestions::Question question;
    question.sender = holder;
    question.kind = QStringLiteral("sounds");
    question.key = soundName; // a flood of rolls naming one sound asks once
    // The question may wait behind others. If the session it belongs to has ended by its turn, it
    // is dropped without asking.
    const quint64 session = sessionsEnded;
    question.ask = [this, ask, session] {
        if (sessionsEnded == session && HasConnection())
            ask();
    };
    question.tooMany = TooManySoundsText(holder);
    questions.Ask(std::move(question));
}

void Session::RequestSound(const QString &holder, const QString &soundName)
{
    const QString name = FileNames_PathsModule::PlainFileName(soundName);
    // The holder refuses a sound whose name is not plain, so such a request is not sent at all.
    if (name.isEmpty() || name != soundName || IsMe(holder) || !HasConnection())
        return;
    auto request = std::make_shared<MessageClass>();
    request->CreateAs_RequestFile(holder, name, kSoundFile, nullptr);
    // On a joined copy it ends with the file connection that is to carry it.
    if (SendMessage(request, false, nullptr, true))
        askFor(holder, name, name, nullptr, IsServer() ? nullptr : fileClient.get());
}

// Stores a file that passes every test in turn: addressed to this copy, of a known type, asked
// for, not stopped, within the size limit, and with a folder to go to.
void Session::ReceiveMessageFile(const MessageClassPtr &message, FileClientSocketClass *socket)
{
    Q_UNUSED(socket);
    if (message->MessageType() != kMessageType_File) {
        GlobalModule::xERROR(
            QStringLiteral("msg's message type does not equal kMessageType_File in Communications.ReceiveMessageFile()"));
        return;
    }
    if (!IsTargetIn(participantMe, message->Recipients()))
        return;
    const QString type = message->File_InternalType();
    if (!Text::Equals(type, kPlainFile) && !Text::Equals(type, kSoundFile)) {
        GlobalModule::xERROR(QStringLiteral("Unknown file type received in Communications.ReceiveMessageFile()"));
        return;
    }
    // Stored only when this copy asked its sender for it, and only under a
    // plain name.
    const QString name = FileNames_PathsModule::PlainFileName(message->File_Name());
    const QString holder = ParticipantClass::WithoutPrefix(message->Sender());
    qsizetype pending = -1;
    // An empty plain name skips the search and counts as not asked for. Otherwise the first
    // request with the same name and the same holder, prefixes aside, is taken.
    for (qsizetype i = 0; pending < 0 && !name.isEmpty() && i < mPendingRequests.size(); ++i) {
        const PendingRequest &request = mPendingRequests.at(i);
        if (request.name == name && ParticipantClass::WithoutPrefix(request.holder) == holder)
            pending = i;
    }
    if (pending < 0) {
        GlobalModule::xERROR_LogOnly(QStringLiteral("A file that this copy did not ask for was not stored: ")
                                     + message->File_Name().left(200));
        return;
    }
    // Read before the request is dropped, since the index no longer stands for it afterwards.
    const bool stopped = mPendingRequests.at(pending).stopped;
    // The request is used up whatever follows. A second copy of the file finds no match, and after
    // a failure below the file has to be asked for again.
    dropPendingRequest(pending);
    if (stopped)
        return;
    const QByteArray bytes = message->File_FileString();
    // The sender's own limit is not relied on; the bytes that really arrived are measured.
    if (bytes.size() > kMaxFileBytes) {
        Prompts::MsgBox_vl(QStringLiteral("The file '") + name
                           + QStringLiteral("' is larger than 20 MB and was not stored."));
        return;
    }
    const bool sound = Text::Equals(type, kSoundFile);
    const FolderItemPtr folder =
        sound ? FileNames_PathsModule::SoundsFolder(QStringLiteral("User_Data")) : FileNames_PathsModule::GetFileFolder();
    if (!folder || !folder->Exists() || !folder->Directory()) {
        Prompts::MsgBox_vl(sound ? QStringLiteral("a file's information was received, but the Sounds folder could not be "
                                                  "found.  Please setup the a Sounds folder in your VellomarData folder "
                                                  "and have the file resent.")
                                 : QStringLiteral("a file's information was received, but the file download folder could "
                                                  "not be found.  Please setup the file destination folder in the "
                                                  "preferences and have the file resent."));
        return;
    }
    // A file already there is never replaced: if "map.png" exists, the new one is stored as "map
    // 2.png".
    const FolderItemPtr target = freeChild(folder, name);
    if (!target || !target->WriteAllBytes(bytes)) {
        GlobalModule::xERROR(QStringLiteral("The received file '") + name + QStringLiteral("' could not be written."));
        return;
    }
    message->File_ApplyToFile(target);
    receivedFiles.append(target->AbsolutePath());
    // The stored name is played, not the one asked for, because freeChild may have added a number
    // to it.
    if (sound && ui.playSound)
        ui.playSound(target->Name());
}

// Finds the file connection that belongs to a chat connection. Each failure here is reported
// before null is returned, so callers need only stop.
FileClientSocketClass *Session::GetMatchingFileSocket(EasyClientSocketClass *chatSocket)
{
    if (!chatSocket) {
        GlobalModule::xERROR(QStringLiteral("thesocket = nil in GetMatchingFileSocket()"));
        return nullptr;
    }
    if (!HasConnection()) {
        GlobalModule::xERROR(QStringLiteral("No connection, yet trying to get a matching file socket."));
        return nullptr;
    }
    if (connectionType == 2) {
        // A joined copy has a single chat connection and a single file connection, so any other
        // socket cannot be matched.
        if (chatSocket != client.get()) {
            GlobalModule::xERROR(QStringLiteral("Client connection, but trying to match to a socket rather than the "
                                                "client socket in GetMatchingFileSocket()"));
            return nullptr;
        }
        return fileClient.get();
    }
    // Only the connection paired with the chat connection's participant.
    if (FileClientSocketClass *file = pairedFileConnection(chatSocket))
        return file;
    GlobalModule::xERROR(QStringLiteral("Matching filesocket not found."));
    return nullptr;
}

} // namespace Communications
