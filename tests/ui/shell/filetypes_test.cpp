/*
 * Checks the table of registered file types and the filter texts that file dialogs get from it.
 * The fixture empties and refills the registry before each test, since it is shared by the whole
 * process. A filter travels as type names joined by semicolons; the later tests turn those names
 * into Qt name filters by way of each type's extensions. The last one sends such a filter through
 * the wrapping backend and reads what reached the inner one.
 */
#include "shelltestsupport.h"

#include "ui/shell/filetypes.h"

#include "../../core/scriptedpromptbackend.h"

namespace {

class FileTypesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset has to come first: filling a registry that is already full adds nothing, as
        // the first test shows with its count staying at 12.
        FileTypes::ResetRegistry();
        FileTypes::InitFileTypes();
    }
};

TEST_F(FileTypesTest, TwelveTypesRegisteredInOrderOnce)
{
    QStringList names;
    for (const FileType &t : FileTypes::Registered())
        names.append(t.Name);
    const QStringList expected = {"Vellomar-XML", "Text-Plain", "special/folder", "XML File", "special/any", "MP3 File",
                                  "WAVE File", "AIFF File", "image/jpeg", "image/png", "image/gif", "image/tif"};
    EXPECT_EQ(names, expected);
    FileTypes::InitFileTypes();
    EXPECT_EQ(FileTypes::Registered().size(), 12);
    EXPECT_EQ(FileTypes::RegisteredNamed(QStringLiteral("image/png"))->MacType, QStringLiteral("PNG"));
    EXPECT_EQ(VL_FileTypes::Vellomar_XML().MacCreator, QStringLiteral("VlLt"));
}

TEST_F(FileTypesTest, FilterTextsNameTheirTypes)
{
    EXPECT_EQ(FileTypes::FilterText(VL_FileTypes::Vellomar_XML(), VL_FileTypes::TextPlain()),
              QStringLiteral("Vellomar-XML;Text-Plain"));
    EXPECT_EQ(Sounds_FileTypes::All(), QStringLiteral("MP3 File;WAVE File;AIFF File;"));
    EXPECT_EQ(Image_FileTypes::All(), QStringLiteral("image/jpeg;image/png;image/gif;image/tif;"));
}

TEST_F(FileTypesTest, ExtensionListsInAllThreeForms)
{
    // Semicolons, a comma with a space, and a leading dot all lead to the same pattern form, so
    // ".xml" gives "*.xml". An empty list gives no pattern at all.
    const struct {
        const char *list;
        QStringList patterns;
    } cases[] = {{"text;txt;xml", {"*.text", "*.txt", "*.xml"}},
                 {"wav, wave", {"*.wav", "*.wave"}},
                 {".xml", {"*.xml"}},
                 {"", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(FileTypes::Patterns(QString::fromLatin1(c.list)), c.patterns);
    }
}

TEST_F(FileTypesTest, DialogsOfferEveryFileTheirTypesDescribe)
{
    // Several known types get a combined entry first, with each extension once: xml comes from
    // Vellomar-XML and is not repeated for Text-Plain. A single type gets no combined entry, and
    // an unknown name is dropped before that is decided.
    const struct {
        QString filter;
        QStringList nameFilters;
    } cases[] = {
        {QStringLiteral("Vellomar-XML;Text-Plain"),
         {"Vellomar-XML, Text-Plain (*.xml *.text *.txt)", "Vellomar-XML (*.xml)", "Text-Plain (*.text *.txt *.xml)"}},
        {Sounds_FileTypes::All(),
         {"MP3 File, WAVE File, AIFF File (*.mp3 *.wav *.wave *.aif *.aiff)", "MP3 File (*.mp3)",
          "WAVE File (*.wav *.wave)", "AIFF File (*.aif *.aiff)"}},
        {QStringLiteral("Text-Plain"), {"Text-Plain (*.text *.txt *.xml)"}},
        {QStringLiteral("No Such Type;image/gif"), {"image/gif (*.gif)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        EXPECT_EQ(FileTypes::DialogNameFilters(c.filter), c.nameFilters);
    }
    const QStringList images = FileTypes::DialogNameFilters(Image_FileTypes::All());
    EXPECT_EQ(images.first(), QStringLiteral("image/jpeg, image/png, image/gif, image/tif (*.jpg *.jpeg *.png *.gif *.tif *.tiff)"));
}

TEST_F(FileTypesTest, FilterBackendHandsQtFormToTheRealBackend)
{
    auto inner = std::make_shared<ScriptedPromptBackend>();
    inner->fileAnswers.push_back(nullptr);
    // The test keeps its own share of the inner backend, so it can read the dialog recorded there
    // after the call.
    FileTypes::DialogFilterBackend backend(inner);
    PromptBackend::FileDialog dialog;
    dialog.filter = QStringLiteral("Text-Plain");
    backend.showFileDialog(dialog);
    ASSERT_EQ(inner->fileDialogs.size(), 1u);
    EXPECT_EQ(inner->fileDialogs[0].filter, QStringLiteral("Text-Plain (*.text *.txt *.xml)"));
}

} // namespace
