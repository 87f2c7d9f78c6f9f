// Who a file message is for, read from its start while its content is on
// its way: known once the recipient list has come whole, never guessed.
#include "net/filehead.h"

#include "netfixture.h"

#include "net/communications.h"
#include "net/filestream.h"
#include "platform/folderitem.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The XML of a file message of this program from Gm to the recipients.
QByteArray headTestXml(const VariantListPtr &recipients, const QByteArray &content)
{
    // The directory is removed on return, so the stream has to be built while dir is still in
    // scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("map.bin"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing flushes the bytes to disk before the message reads the file by its path.
    file.close();
    Communications::Session gm;
    Communications::SessionScope scope(&gm);
    gm.CreateOwnParticipant(QStringLiteral("Gm"), QStringLiteral("Gm"));
    MessageClass message;
    message.CreateAs_File(FolderItem::fromPath(path), recipients, QStringLiteral("PlainFile"), nullptr);
    const QByteArray stream = message.FileMessageStream(FileStream::EndTag());
    // The stream is the length, a colon, the XML and the end tag. The first colon ends the length,
    // and later ones belong to the XML. For "4:<a/>" plus the tag, colon is 1 and the size taken
    // is the 4 bytes of the XML.
    const qsizetype colon = stream.indexOf(':');
    return stream.mid(colon + 1, stream.size() - colon - 1 - FileStream::EndTag().size());
}

} // namespace

TEST(FileHead, TheRecipientsAreKnownFromTheEndOfTheirListOnAndNotBefore)
{
    // A recipient may be a participant record instead of a bare name. The expected result is then
    // the record's name, Quin, and not the address it was built with.
    auto record = std::make_shared<ParticipantClass>(QStringLiteral("127.0.0.1"));
    record->SetName(QStringLiteral("Quin"));
    auto asRecord = std::make_shared<VariantListClass>();
    asRecord->Append(Variant(record));
    // "Pat & Jo" needs its ampersand escaped in XML, so that case also shows that names come back
    // unescaped.
    const struct Case {
        const char *what;
        VariantListPtr recipients;
        QStringList expected;
    } cases[] = {
        {"a name", NameList({QStringLiteral("Quin")}), {QStringLiteral("Quin")}},
        {"two names", NameList({QStringLiteral("Quin"), QStringLiteral("Pat & Jo")}),
         {QStringLiteral("Quin"), QStringLiteral("Pat & Jo")}},
        {"a participant record", asRecord, {QStringLiteral("Quin")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // As this program writes it (the list after the content), and with
        // the list moved before the content, as another copy may write it.
        const QByteArray own = headTestXml(c.recipients, QByteArray(3000, 'x'));
        const qsizetype listStart = own.indexOf("<Recipients");
        // sizeof counts the closing zero of the literal: 14 - 1 = 13 characters, which puts
        // ownListEnd just past the '>' of the end tag.
        const qsizetype ownListEnd = own.indexOf("</Recipients>") + qsizetype(sizeof "</Recipients>") - 1;
        const qsizetype messageStart = own.indexOf("<Message");
        // The list has to lie behind the message, because messageStart is used for the insert
        // after the list has been cut out. Removing something in front of it would have shifted
        // it.
        ASSERT_GT(listStart, messageStart);
        QByteArray listFirst = own;
        listFirst.remove(listStart, ownListEnd - listStart);
        listFirst.insert(messageStart, own.mid(listStart, ownListEnd - listStart));
        for (const QByteArray &xml : {own, listFirst}) {
            const qsizetype listEnd = xml.indexOf("</Recipients>") + qsizetype(sizeof "</Recipients>") - 1;
            // Read whole up to each cut, and a byte at a time.
            FileHead::Scanner scanner;
            // At a given cut, Recipients has been handed the first cut bytes at once and the
            // scanner has had the same bytes one by one, so both must give the same answer. Cut 0
            // is the empty head, for which the scanner has no byte to take.
            for (qsizetype cut = 0; cut <= xml.size(); ++cut) {
                const std::optional<QStringList> read = FileHead::Recipients(QByteArrayView(xml).first(cut));
                if (cut > 0)
                    scanner.Feed(QByteArrayView(xml).sliced(cut - 1, 1));
                // listEnd is the first cut that includes the '>' of "</Recipients>". One byte less
                // must still give no answer, and from there on the answer must stay the same to
                // the end of the XML.
                if (cut < listEnd) {
                    ASSERT_FALSE(read) << cut;
                    ASSERT_FALSE(scanner.Recipients()) << cut;
                } else {
                    ASSERT_EQ(read, std::optional<QStringList>(c.expected)) << cut;
                    ASSERT_EQ(scanner.Recipients(), std::optional<QStringList>(c.expected)) << cut;
                }
            }
        }
    }
}

TEST(FileHead, AListAfterTheContentOrNoMessageAtAllIsNotKnownFromAHead)
{
    // This head breaks off inside the Base64 content, before a recipient list has begun.
    const QByteArray late = "<Root><Object Type=\"Message\"><Type Type=\"Integer\">10</Type>"
                            "<Message Type=\"VariantList\"><ListData Type=\"String\">PlainFile</ListData>"
                            "<ListData Type=\"Base64String\"><Base64String Type=\"Base64String\">AAAA";
    const QByteArray lateWhole = late + "</Base64String></ListData></Message>"
                                        "<Recipients Type=\"VariantList\"><ListData Type=\"String\">Quin</ListData>"
                                        "</Recipients></Object></Root>";
    EXPECT_FALSE(FileHead::Recipients(late));
    EXPECT_EQ(FileHead::Recipients(lateWhole), std::optional<QStringList>(QStringList{QStringLiteral("Quin")}));
    // An empty list element is a known answer: the optional holds a list without names, which is
    // not the same as an optional without a value.
    EXPECT_EQ(FileHead::Recipients("<Root><Object><Recipients Type=\"VariantList\"/>"),
              std::optional<QStringList>(QStringList()));
    // These heads give no answer: nothing, text that is no XML, a tag cut in its name, a list
    // directly under Root instead of inside an Object, and a list cut in the middle of a name.
    for (const QByteArray head : {QByteArray(), QByteArray("not xml at all"), QByteArray("<Root><Object><Recip"),
                                  QByteArray("<Root><Recipients><ListData>Quin</ListData></Recipients>"),
                                  QByteArray("<Root><Object><Recipients><ListData>Qu")})
        EXPECT_FALSE(FileHead::Recipients(head)) << head.toStdString();
}
