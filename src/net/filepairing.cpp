// Pairing on the host: which file connection is a joined copy's. The host
// asks the copy, on its chat connection alone, for a ping answer; the
// question's sender is a fresh token, and the copy writes its answer,
// addressed to that token, on its chat connection and on its file
// connection. The connection from the copy's address that brings the answer
// is the copy's. A ping that answers no question of the host's proves
// nothing, whatever it names.
#include "net/communications.h"

#include "core/globalmodule.h"
#include "net/chatsockets.h"
#include "net/filesockets.h"
#include "platform/clock.h"
#include "platform/text.h"

#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>

namespace Communications {

namespace {

// Questions kept per chat connection; a copy answers the newest.
constexpr qsizetype kOpenQuestions = 4;
// A copy's unanswered question this recent is not asked again at once.
constexpr int kQuestionPauseMs = 200;

QString freshToken()
{
    // Unguessable by whoever shares the copy's address, and letters and
    // digits only: a file ping may hold neither ":" nor the end tag.
    QRandomGenerator *random = QRandomGenerator::system();
    return QStringLiteral("FileProof") + QString::number(random->generate64(), 16)
           + QString::number(random->generate64(), 16);
}

QString soleRecipient(const MessageClass &message)
{
    const VariantListPtr recipients = message.Recipients();
    return recipients->Count() == 1 ? ParticipantClass::EntryName(recipients->ListData.first()) : QString();
}

} // namespace

void Session::SetMatchingFileSocketParticipant(EasyClientSocketClass *chatSocket, const ParticipantPtr &participant)
{
    if (!participant)
        return;
    if (connectionType != 1) {
        fileClient->participant = participant->Copy();
        return;
    }
    if (!chatSocket || !chatSocket->verified)
        return; // a joiner's files wait for the host's verdict
    // The paired connection takes the changed record. Without one, the copy
    // is asked for its proof when a connection from its address waits: the
    // copy tells of its new file connection so, in case the question asked
    // when the host took it came before the connection was ready there.
    if (FileClientSocketClass *file = pairedFileConnection(chatSocket)) {
        file->participant = participant->Copy();
        return;
    }
    const QString address = chatSocket->RemoteAddress();
    for (FileClientSocketClass *file : fileServer->ActiveConnections())
        if (!file->participant && Text::Equals(file->RemoteAddress(), address)) {
            askForFileProof(chatSocket);
            return;
        }
}

void Session::askForFileProof(EasyClientSocketClass *chatSocket)
{
    if (connectionType != 1 || !chatSocket->verified || !chatSocket->participant)
        return;
    std::erase_if(mFileProofQuestions, [](const FileProofQuestion &question) { return !question.chat; });
    const auto own = [chatSocket](const FileProofQuestion &question) { return question.chat == chatSocket; };
    if (std::count_if(mFileProofQuestions.begin(), mFileProofQuestions.end(), own) >= kOpenQuestions)
        mFileProofQuestions.erase(std::find_if(mFileProofQuestions.begin(), mFileProofQuestions.end(), own));
    FileProofQuestion question;
    question.chat = chatSocket;
    question.token = freshToken();
    question.askedAt = Clock::microseconds();
    mFileProofQuestions.push_back(question);
    auto ping = std::make_shared<MessageClass>();
    ping->CreateAs_Ping(chatSocket->participant->GetName(false), true);
    ping->SetValue(QStringLiteral("Sender"), Variant(question.token));
    server->SendTo({chatSocket}, *ping);
}

bool Session::answersFileProof(const MessageClass &ping, EasyClientSocketClass *chatSocket) const
{
    const QString token = soleRecipient(ping);
    return std::any_of(mFileProofQuestions.begin(), mFileProofQuestions.end(), [&](const FileProofQuestion &question) {
        return question.chat == chatSocket && !token.isEmpty() && question.token == token;
    });
}

void Session::FileProofAnswered(FileClientSocketClass *file, const MessageClass &ping)
{
    if (connectionType != 1 || file->participant)
        return;
    const QString token = soleRecipient(ping);
    const auto question = std::find_if(mFileProofQuestions.begin(), mFileProofQuestions.end(),
                                       [&](const FileProofQuestion &q) { return q.chat && q.token == token; });
    if (token.isEmpty() || question == mFileProofQuestions.end())
        return; // it answers nothing the host asked
    EasyClientSocketClass *chat = nullptr;
    for (EasyClientSocketClass *connection : server->ActiveConnections())
        if (question->chat == connection)
            chat = connection;
    if (!chat || !chat->verified || !chat->participant || !chat->participant->MatchesName(ping.Sender())
        || !Text::Equals(chat->RemoteAddress(), file->RemoteAddress()))
        return;
    if (!question->answered) {
        question->answered = true;
        question->answeredBy = file;
        pairFileConnection(file, chat);
        return;
    }
    if (question->answeredBy == file)
        return; // once per question
    // Two connections answered one question: neither is taken for the
    // copy's, and the copy is asked again.
    const QString name = chat->participant->GetName(false);
    GlobalModule::xERROR_LogOnly(QStringLiteral("Two file connections answered for ") + name
                                 + QStringLiteral("; it is asked again."));
    for (FileClientSocketClass *other : fileServer->ActiveConnections())
        if (question->answeredBy == other)
            other->participant = nullptr;
    std::erase_if(mFileProofQuestions, [chat](const FileProofQuestion &q) { return q.chat == chat; });
    askForFileProof(chat);
}

void Session::pairFileConnection(FileClientSocketClass *file, EasyClientSocketClass *chatSocket)
{
    const QString name = chatSocket->participant->GetName(false);
    file->participant = chatSocket->participant->Copy();
    // An earlier connection of the copy that the host still holds is not
    // its file connection any more, nor is one that only claimed the name.
    const QString address = file->RemoteAddress();
    for (FileClientSocketClass *other : fileServer->ActiveConnections()) {
        if (other == file)
            continue;
        if (other->participant && other->participant->MatchesName(name))
            other->TimeOut(QStringLiteral("a newer file connection answered for ") + name);
        else if (!other->participant && Text::Equals(other->RemoteAddress(), address)
                 && chatSocket->participant->MatchesName(other->announcedName))
            other->TimeOut(QStringLiteral("another file connection answered for ") + name);
    }
}

void Session::AskForMissingFileProofs(bool paused)
{
    if (connectionType != 1)
        return;
    const double now = Clock::microseconds();
    const auto askedJustNow = [&](const EasyClientSocketClass *chat) {
        for (auto it = mFileProofQuestions.rbegin(); it != mFileProofQuestions.rend(); ++it)
            if (it->chat == chat)
                return !it->answered && now - it->askedAt >= 0 && now - it->askedAt < kQuestionPauseMs * 1e3;
        return false;
    };
    // Paired or not: the copy's new connection may come before the host
    // noticed that its old one is gone.
    const std::vector<FileClientSocketClass *> files = fileServer->ActiveConnections();
    for (EasyClientSocketClass *chat : server->ActiveConnections()) {
        if (!chat->verified || !chat->participant)
            continue;
        const QString address = chat->RemoteAddress();
        if (std::any_of(files.begin(), files.end(), [&](const FileClientSocketClass *file) {
                return !file->participant && Text::Equals(file->RemoteAddress(), address);
            })) {
            if (!paused || !askedJustNow(chat))
                askForFileProof(chat);
            else if (!std::exchange(mFileProofsDeferred, true))
                QTimer::singleShot(kQuestionPauseMs, fileServer.get(), [this] {
                    mFileProofsDeferred = false;
                    SessionScope scope(this);
                    AskForMissingFileProofs(false);
                });
        }
    }
}

FileClientSocketClass *Session::pairedFileConnection(EasyClientSocketClass *chatSocket) const
{
    if (!chatSocket->participant)
        return nullptr;
    const QString name = chatSocket->participant->GetName(false);
    const QString address = chatSocket->RemoteAddress();
    for (FileClientSocketClass *file : fileServer->ActiveConnections())
        if (file->participant && file->participant->MatchesName(name) && Text::Equals(file->RemoteAddress(), address))
            return file;
    return nullptr;
}

void Session::dropFileConnectionsOf(const QString &name)
{
    for (FileClientSocketClass *file : fileServer->ActiveConnections())
        if (file->participant && file->participant->MatchesName(name))
            fileServer->Forget(file);
}

} // namespace Communications
