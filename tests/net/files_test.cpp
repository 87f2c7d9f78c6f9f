// Files in a session: offer, accept, request, the file on the file port
// through the host, and what a copy refuses to serve or to store.
#include "netfixture.h"

#include "core/prompts.h"
#include "net/chatsockets.h"
#include "net/filesockets.h"
#include "platform/folderitem.h"
#include "storage/datafolders.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <map>

using namespace NetMessageTypes;

namespace {

// The seed fixes the bytes, so a failing run can be repeated with the same content.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

} // namespace

class FilesTest : public NetTest
{
protected:
    // The base fixture is set up first. A failed assertion here keeps the test body from running,
    // and fresh data folders keep files of an earlier test from changing the names under which new
    // ones are stored.
    void SetUp() override
    {
        NetTest::SetUp();
        ASSERT_TRUE(source.isValid());
        FreshDataFolders();
    }

    // The QFile closes as it goes out of scope, so the bytes are flushed to disk before the caller
    // can offer the path.
    FolderItemPtr WriteSource(const QString &name, const QByteArray &bytes)
    {
        const QString path = source.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return FolderItem::fromPath(path);
    }

    // This sends the file's description and not its content, which follows once the other side has
    // accepted. The copies of a test live in one process, so the call is made within the sender's
    // own session scope.
    void Offer(Copy &from, const FolderItemPtr &file, const QStringList &recipients)
    {
        Communications::SessionScope scope(from.session.get());
        from.session->SendFileInfoMessage(file, NameList(recipients), QStringLiteral("PlainFile"));
    }

    // The fixture owns the directory, so the source files outlast the whole exchange, including
    // requests that come long after the offer.
    QTemporaryDir source;
};

TEST_F(FilesTest, AnAcceptedOfferArrivesByteForByteAndASecondCopyTakesANewName)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    Copy &ann = Joiner(QStringLiteral("Ann"));
    Copy &bob = Joiner(QStringLiteral("Bob"));
    const QByteArray bytes = randomBytes(300 * 1024, 7);
    const FolderItemPtr file = WriteSource(QStringLiteral("map.bin"), bytes);
    // Each offer brings up a prompt and uses one answer. The answers have to be queued before the
    // offers, as the prompts appear while WaitFor is running.
    prompts->alertAnswers = {PromptBackend::Button::Action, PromptBackend::Button::Action};
    Offer(ann, file, {QStringLiteral("Bob")});
    // Waiting for the first file before offering it again settles the order in receivedFiles, so
    // that index 0 is the plain name and index 1 the renamed copy.
    ASSERT_TRUE(WaitFor([&] { return bob.session->receivedFiles.size() == 1; }));
    Offer(ann, file, {QStringLiteral("Bob")});
    ASSERT_TRUE(WaitFor([&] { return bob.session->receivedFiles.size() == 2; }));
    ASSERT_EQ(prompts->alerts.size(), 2u);
    EXPECT_EQ(prompts->alerts[0].message,
              QStringLiteral("Ann has requested to send you a file entitled 'map.bin'. Do you wish to accept this file?"));
    const QString folder = FileNames_PathsModule::GetFileFolder()->AbsolutePath();
    // The first copy keeps its name; the second finds map.bin taken and becomes "map 2.bin"
    // instead of overwriting it.
    EXPECT_EQ(bob.session->receivedFiles[0], folder + QStringLiteral("/map.bin"));
    EXPECT_EQ(bob.session->receivedFiles[1], folder + QStringLiteral("/map 2.bin"));
    for (const QString &path : bob.session->receivedFiles) {
        QFile stored(path);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_EQ(stored.readAll(), bytes);
    }
    // The host passes the file on but is not among its recipients, so it must not store it.
    EXPECT_TRUE(gm.session->receivedFiles.isEmpty());
}

TEST_F(FilesTest, FilesSentInSeveralPiecesArriveWholeWhenTwoAreQueuedAtOnce)
{
    Host(QStringLiteral("Gm"));
    Copy &ann = Joiner(QStringLiteral("Ann"));
    Copy &bob = Joiner(QStringLiteral("Bob"));
    // Several of the sender's encoding pieces each, and a length that is no
    // multiple of three, so the last piece carries the padding.
    const QByteArray first = randomBytes(2 * 1024 * 1024 + 1, 11);
    const QByteArray second = randomBytes(1024 * 1024 + 2, 12);
    const FolderItemPtr firstFile = WriteSource(QStringLiteral("first.bin"), first);
    const FolderItemPtr secondFile = WriteSource(QStringLiteral("second.bin"), second);
    prompts->alertAnswers = {PromptBackend::Button::Action, PromptBackend::Button::Action};
    Offer(ann, firstFile, {QStringLiteral("Bob")});
    // The second offer goes out without waiting for the first file, so both transfers can be
    // pending together.
    Offer(ann, secondFile, {QStringLiteral("Bob")});
    ASSERT_TRUE(WaitFor([&] { return bob.session->receivedFiles.size() == 2; }));
    // Keying the contents by file name leaves open which of the two files arrives first.
    std::map<QString, QByteArray> stored;
    for (const QString &path : bob.session->receivedFiles) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        stored[QFileInfo(path).fileName()] = file.readAll();
    }
    EXPECT_EQ(stored[QStringLiteral("first.bin")], first);
    EXPECT_EQ(stored[QStringLiteral("second.bin")], second);
}

TEST_F(FilesTest, OnlyOfferedFilesAreServedAndOnlyToTheirRecipients)
{
    Host(QStringLiteral("Gm"));
    Copy &ann = Joiner(QStringLiteral("Ann"));
    Copy &bob = Joiner(QStringLiteral("Bob"));
    Copy &cy = Joiner(QStringLiteral("Cy"));
    const FolderItemPtr secret = WriteSource(QStringLiteral("secret.txt"), "keys");
    const FolderItemPtr shared = WriteSource(QStringLiteral("shared.txt"), "hello");
    prompts->alertAnswers = {PromptBackend::Button::Cancel}; // Bob declines
    Offer(ann, shared, {QStringLiteral("Bob")});
    // Once Bob has been prompted, the offer of shared.txt has gone round, so the requests below
    // are judged with a real offer in place. As he declines it, a file that turned up later could
    // come from those requests alone.
    ASSERT_TRUE(WaitFor([&] { return prompts->alerts.size() == 1; }));
    // This builds the request by hand instead of accepting an offer, so a copy can ask Ann for a
    // path and a type that it was not offered.
    auto request = [](Copy &from, const QString &path, const QString &type) {
        Communications::SessionScope scope(from.session.get());
        auto message = std::make_shared<MessageClass>();
        message->CreateAs_RequestFile(QStringLiteral("Ann"), path, type, nullptr);
        from.session->SendMessage(message, false, nullptr, true);
    };
    request(bob, secret->AbsolutePath(), QStringLiteral("PlainFile")); // never offered
    request(cy, shared->AbsolutePath(), QStringLiteral("PlainFile"));  // offered to Bob only
    // A sound is asked for by its name in the sounds folder, so this one tries to climb out of
    // that folder with "..".
    request(bob, QStringLiteral("../secret.txt"), QStringLiteral("SoundFile"));
    // The path is that of the first request under another type, so changing the type must not open
    // it either.
    request(bob, secret->AbsolutePath(), QStringLiteral("ImageFile"));
    // Each asker is answered; Ann's user, who offered none of them, is not
    // shown an error to click for each.
    ASSERT_TRUE(WaitFor([&] {
        // Four lines are due, one for each request: three for Bob and one for Cy.
        return Prompts::ConsoleMessages().filter(QStringLiteral("Ann no longer has ")).size() == 4;
    })) << Prompts::ConsoleMessages().join(u'\n').toStdString();
    // A condition that stays false makes WaitFor run for its full time, which gives a late error
    // or file the chance to show up before the checks that there is none.
    WaitFor([] { return false; }, 200);
    EXPECT_FALSE(ConsoleHas(QStringLiteral("Requested file can not be found.")));
    EXPECT_TRUE(bob.session->receivedFiles.isEmpty());
    EXPECT_TRUE(cy.session->receivedFiles.isEmpty());
}

TEST_F(FilesTest, AFileThatWasNotAskedForIsNotStored)
{
    Host(QStringLiteral("Gm"));
    Copy &ann = Joiner(QStringLiteral("Ann"));
    Copy &bob = Joiner(QStringLiteral("Bob"));
    const FolderItemPtr file = WriteSource(QStringLiteral("gift.txt"), "surprise");
    {
        Communications::SessionScope scope(ann.session.get());
        // SendFileMessage sends the content straight away, with no offer before it and so no
        // acceptance by Bob.
        ann.session->SendFileMessage(file, NameList({QStringLiteral("Bob")}), QStringLiteral("PlainFile"), nullptr);
    }
    // The marker shows that chat from Ann still reaches Bob through the host. Chat and files
    // travel on separate connections, so its arrival says nothing about the file, and the extra
    // wait below gives the file time too.
    Say(ann, QStringLiteral("marker"));
    ASSERT_TRUE(WaitFor([&] { return Saw(bob, QStringLiteral("0:Ann:marker")); }));
    WaitFor([] { return false; }, 300);
    EXPECT_TRUE(bob.session->receivedFiles.isEmpty());
    // The folder is checked as well as the session's list, so a file that was written but not
    // recorded would be noticed.
    EXPECT_FALSE(QFile::exists(FileNames_PathsModule::GetFileFolder()->AbsolutePath() + QStringLiteral("/gift.txt")));
}

TEST_F(FilesTest, ADedicatedHostStoresOffersWithoutAsking)
{
    // The second argument makes this a dedicated host, which has no user to answer a prompt.
    Copy &gm = Host(QStringLiteral("Gm"), true);
    Copy &ann = Joiner(QStringLiteral("Ann"));
    const FolderItemPtr file = WriteSource(QStringLiteral("rules.txt"), "house rules");
    // The offer names no recipients, and the host stores it all the same. No answer has been
    // queued, and the empty alert list confirms that no prompt was shown.
    Offer(ann, file, {});
    ASSERT_TRUE(WaitFor([&] { return gm.session->receivedFiles.size() == 1; }));
    EXPECT_TRUE(prompts->alerts.empty());
}

TEST_F(FilesTest, AMissingSoundIsFetchedFromTheSoundsFolderAndPlayed)
{
    Host(QStringLiteral("Gm"));
    Copy &ann = Joiner(QStringLiteral("Ann"));
    Copy &bob = Joiner(QStringLiteral("Bob"));
    const FolderItemPtr sounds = FileNames_PathsModule::SoundsFolder(QStringLiteral("Main_Data"));
    ASSERT_TRUE(sounds);
    const QByteArray bytes = randomBytes(4096, 3);
    // Ann is asked for the sound by its bare name, so the file has to be in the sounds folder
    // before the request goes out.
    QFile sound(sounds->AbsolutePath() + QStringLiteral("/roar.wav"));
    ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
    sound.write(bytes);
    sound.close();
    QStringList played;
    // The hook records the name in place of playing the sound, and has to be set before the
    // request that leads to it.
    bob.session->ui.playSound = [&](const QString &name) { played << name; };
    Q_UNUSED(ann);
    {
        Communications::SessionScope scope(bob.session.get());
        bob.session->RequestSound(QStringLiteral("Ann"), QStringLiteral("roar.wav"));
    }
    // The wait is for the play call and not for the file. The lines below read
    // receivedFiles.front(), so the file must have been stored and listed by the time it is
    // played.
    ASSERT_TRUE(WaitFor([&] { return played.size() == 1; }));
    EXPECT_EQ(played.front(), QStringLiteral("roar.wav"));
    QFile stored(bob.session->receivedFiles.front());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), bytes);
}

TEST_F(FilesTest, AStraySocketOnTheFilePortGetsNothingAndTheJoinerGetsItsFile)
{
    // A socket from the joiner's own address, opened before the joiner: one
    // that says nothing, and one that names the joiner before it comes.
    const QByteArray bytes = randomBytes(64 * 1024, 5);
    const FolderItemPtr file = WriteSource(QStringLiteral("handout.bin"), bytes);
    // The empty name gives the silent socket, and "Bob" the one that names the joiner.
    for (const QString &names : {QString(), QStringLiteral("Bob")}) {
        SCOPED_TRACE(names.isEmpty() ? "silent" : "naming the joiner");
        Copy &gm = Host(QStringLiteral("Gm"));
        // The file port is one above the chat port. The stray has to connect before Bob joins, or
        // it would not be the older of the two sockets.
        const std::unique_ptr<RawPeer> stray = RawPeer::Stray(port + 1, names);
        Copy &bob = Joiner(QStringLiteral("Bob"));
        prompts->alertAnswers = {PromptBackend::Button::Action};
        Offer(gm, file, {QStringLiteral("Bob")});
        ASSERT_TRUE(WaitFor([&] { return bob.session->receivedFiles.size() == 1; }));
        // The path comes from the session and is not spelled out, because the second round finds
        // handout.bin already in the folder and stores its copy under a new name.
        QFile stored(bob.session->receivedFiles.first());
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_EQ(stored.readAll(), bytes);
        // The file is complete by now; the pause lets bytes wrongly sent to the stray arrive
        // before they are counted.
        WaitFor([] { return false; }, 100);
        EXPECT_EQ(stray->BytesReceived(), 0);
        if (!names.isEmpty())
            EXPECT_TRUE(WaitFor([&] { return !stray->Connected(); })); // an older namer is not the joiner
        // Ending the sessions lets the next round host Gm and join Bob anew, with receivedFiles
        // starting out empty.
        EndSessions();
    }
}

TEST_F(FilesTest, FilesPassBothWaysForEveryNameTheHostAccepts)
{
    // A colon or stars would break a ping on the file port if sent as they are.
    for (const QString &name :
         {QStringLiteral("Dr: Who"), QStringLiteral("Zoë Ω"), QStringLiteral("*V*e*l**l*o*m*a*r**E*n*d**T*a*g*")}) {
        // The names test different things: a colon, which also ends the length of a file message,
        // a letter outside Latin-1 (the omega), and a run of stars.
        SCOPED_TRACE(name.toStdString());
        Copy &gm = Host(QStringLiteral("Gm"));
        Copy &who = Joiner(name);
        const QByteArray out = randomBytes(20 * 1024, 3);
        prompts->alertAnswers.push_back(PromptBackend::Button::Action);
        Offer(gm, WriteSource(QStringLiteral("out.bin"), out), {name});
        ASSERT_TRUE(WaitFor([&] { return who.session->receivedFiles.size() == 1; }));
        QFile received(who.session->receivedFiles.first());
        ASSERT_TRUE(received.open(QIODevice::ReadOnly));
        EXPECT_EQ(received.readAll(), out);
        // The way back uses another size and seed, so a file delivered to the wrong side would not
        // compare equal.
        const QByteArray in = randomBytes(9 * 1024, 4);
        prompts->alertAnswers.push_back(PromptBackend::Button::Action);
        Offer(who, WriteSource(QStringLiteral("in.bin"), in), {QStringLiteral("Gm")});
        ASSERT_TRUE(WaitFor([&] { return gm.session->receivedFiles.size() == 1; }));
        QFile stored(gm.session->receivedFiles.first());
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_EQ(stored.readAll(), in);
        // The text has to match the program's message letter for letter, spelling included. If the
        // two drifted apart, this check would pass without testing anything.
        EXPECT_FALSE(ConsoleHas(QStringLiteral("File ping message has a size seperator")));
        EndSessions();
    }
}
