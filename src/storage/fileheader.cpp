#include "storage/fileheader.h"

#include "core/prompts.h"
#include "model/classtags.h"
#include "model/generalinfoclass.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"
#include "model/xmlsteppedread.h"
#include "platform/text.h"
#include "storage/steptimer.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace FileTypeModule {

namespace {

const QString kHeaderTag = QStringLiteral("GeneralInfo");

// Whether the file is there to be read, with the warning when it is not.
bool readable(const FolderItemPtr &file)
{
    if (!file) {
        Prompts::NilFileWarning(QString());
        return false;
    }
    if (!file->Exists()) {
        Prompts::FileDoesNotExistWarning(file, QString());
        return false;
    }
    if (!file->IsReadable()) {
        Prompts::FileNotReadableWarning(file, QString());
        return false;
    }
    return true;
}

std::shared_ptr<GeneralinfoClass> headerOf(const std::optional<Variant> &value, const FolderItemPtr &file,
                                           bool warnIfInvalid)
{
    if (!value)
        return nullptr;
    if (XMLmodule::ClassName(*value) == kHeaderTag) {
        if (auto header = value->as<GeneralinfoClass>())
            return header;
    }
    if (warnIfInvalid)
        Prompts::InvalidFileWarning(file);
    return nullptr;
}

// A header read in steps, a step at each turn of the event loop.
struct HeaderRead {
    FolderItemPtr file;
    std::unique_ptr<XMLmodule::SteppedFileRead> read;
    std::function<void(std::shared_ptr<GeneralinfoClass>)> done;
    std::unique_ptr<StepTimer> timer;
};

std::vector<std::unique_ptr<HeaderRead>> &headerReads()
{
    static std::vector<std::unique_ptr<HeaderRead>> reads;
    return reads;
}

void stepHeaderRead(HeaderRead *step)
{
    auto &reads = headerReads();
    const auto at = std::find_if(reads.begin(), reads.end(), [step](const auto &read) { return read.get() == step; });
    if (at == reads.end() || step->read->Step())
        return;
    // Taken out before done is called: it may open the file again.
    const std::unique_ptr<HeaderRead> read = std::move(*at);
    reads.erase(at);
    std::optional<Variant> value;
    if (read->read->Succeeded())
        value = read->read->Elements().empty() ? Variant() : read->read->Elements().front().second;
    read->done(headerOf(value, read->file, false));
}

} // namespace

std::shared_ptr<GeneralinfoClass> GetGeneralInfo(const FolderItemPtr &file, bool warnIfInvalid, const Variant &parent)
{
    if (!readable(file))
        return nullptr;
    // The first element of the header's tag in document order, read while
    // the file is parsed: a large table after it is never held as a tree.
    return headerOf(XMLmodule::ReadFirstValueOfType(file, kHeaderTag, parent), file, warnIfInvalid);
}

void GetGeneralInfoThen(const FolderItemPtr &file, const Variant &parent,
                        std::function<void(std::shared_ptr<GeneralinfoClass>)> done)
{
    if (!XMLmodule::LargeXmlFile(file)) {
        done(GetGeneralInfo(file, false, parent));
        return;
    }
    if (!readable(file)) {
        done(nullptr);
        return;
    }
    if (std::optional<Variant> value = XMLmodule::FirstValueOfTypeAtStart(file, kHeaderTag, parent)) {
        done(headerOf(value, file, false));
        return;
    }
    auto read = std::make_unique<HeaderRead>();
    read->read = XMLmodule::SteppedFileRead::OpenFirstOfType(file, kHeaderTag, parent);
    if (!read->read) {
        done(nullptr); // reported
        return;
    }
    read->file = file;
    read->done = std::move(done);
    read->timer = std::make_unique<StepTimer>([step = read.get()] { stepHeaderRead(step); });
    headerReads().push_back(std::move(read));
}

bool ReadingGeneralInfo(const FolderItemPtr &file)
{
    const auto &reads = headerReads();
    return std::any_of(reads.begin(), reads.end(), [&file](const auto &read) {
        return !file || Text::Equals(read->file->AbsolutePath(), file->AbsolutePath());
    });
}

} // namespace FileTypeModule
