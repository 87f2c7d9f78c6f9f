#include "model/classtags.h"

#include "model/basexmlobj.h"
#include "model/classtags_builtin_p.h"
#include "model/unknownclassobj.h"

#include "core/globalmodule.h"
#include "platform/dictionary.h"
#include "platform/text.h"

#include <QHash>

#include <algorithm>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace XMLmodule {

namespace {

struct ClassTagRow {
    QString tag;
    int order = 0;
    ClassTagTest test;
    ClassTagFactory make;
};

std::vector<ClassTagRow> &rows()
{
    static std::vector<ClassTagRow> table;
    return table;
}

// The tag found for each class met so far. A row's test asks whether an
// object belongs to its class, so the answer holds for every object of that
// class until the rows change; writing a file of many thousand objects then
// costs one walk through the rows per class instead of one per object.
std::unordered_map<std::type_index, QString> &tagsByClass()
{
    static std::unordered_map<std::type_index, QString> tags;
    return tags;
}

// The rows found for tags as files spell them, so that reading many
// thousand objects compares each tag with the rows once.
QHash<QString, const ClassTagRow *> &rowsBySpelling()
{
    static QHash<QString, const ClassTagRow *> found;
    return found;
}

// The last few tags looked up, compared in place: a file names the same
// few classes for thousands of objects, and hashing each tag costs more
// than comparing it with these.
struct RecentTags {
    static constexpr int kCount = 8;
    QString tags[kCount];
    const ClassTagRow *rows[kCount] = {};
    int next = 0;

    // The row found for the tag last time; null when it is not among them.
    const ClassTagRow *find(const QString &tag) const
    {
        for (int i = 0; i < kCount; ++i)
            if (rows[i] && tags[i] == tag)
                return rows[i];
        return nullptr;
    }
    void add(const QString &tag, const ClassTagRow *row)
    {
        tags[next] = tag;
        rows[next] = row;
        next = (next + 1) % kCount;
    }
    void clear() { *this = RecentTags(); }
};

RecentTags &recentTags()
{
    static RecentTags recent;
    return recent;
}

void addRow(ClassTagRow row)
{
    tagsByClass().clear();
    rowsBySpelling().clear();
    recentTags().clear();
    auto &table = rows();
    table.erase(std::remove_if(table.begin(), table.end(),
                               [&row](const ClassTagRow &r) { return Text::Equals(r.tag, row.tag); }),
                table.end());
    const auto place = std::upper_bound(table.begin(), table.end(), row.order,
                                        [](int order, const ClassTagRow &r) { return order < r.order; });
    table.insert(place, std::move(row));
}

// The rows of this library are there from the first use on; later
// libraries add theirs at start-up.
const std::vector<ClassTagRow> &registry()
{
    static const bool builtIn = [] {
        detail::AddClassTagRow<Dictionary>(QStringLiteral("Dictionary"), 1, nullptr);
        detail::RegisterModelClassTags();
        return true;
    }();
    Q_UNUSED(builtIn);
    return rows();
}

const ClassTagRow *rowForTag(const QString &tag)
{
    const std::vector<ClassTagRow> &table = registry();
    RecentTags &recent = recentTags();
    if (const ClassTagRow *row = recent.find(tag))
        return row;
    QHash<QString, const ClassTagRow *> &found = rowsBySpelling();
    if (const auto known = found.constFind(tag); known != found.cend()) {
        recent.add(tag, known.value());
        return known.value();
    }
    for (const ClassTagRow &row : table) {
        if (!Text::Equals(row.tag, tag))
            continue;
        // Untrusted files may spell a tag in any mix of letter cases.
        if (found.size() >= 256)
            found.clear();
        found.insert(tag, &row);
        recent.add(tag, &row);
        return &row;
    }
    return nullptr;
}

std::vector<QStringList> &acceptScopes()
{
    static std::vector<QStringList> scopes;
    return scopes;
}

} // namespace

void RegisterClassTag(const QString &tag, int order, ClassTagTest test, ClassTagFactory make)
{
    registry();
    addRow({tag, order, std::move(test), std::move(make)});
}

bool HasClassTag(const QString &tag)
{
    const ClassTagRow *row = rowForTag(tag);
    return row && row->make;
}

QString ClassName(const Variant &value)
{
    if (value.isNil())
        return QStringLiteral("Object");
    if (value.type() == Variant::TypeColor)
        return QStringLiteral("Color");
    if (const ObjectPtr object = value.toObject()) {
        if (const auto *unknown = dynamic_cast<const UnknownClassObj *>(object.get()))
            return unknown->tag();
        const std::type_index type(typeid(*object));
        const auto known = tagsByClass().find(type);
        if (known != tagsByClass().end())
            return known->second;
        for (const ClassTagRow &row : registry())
            if (row.test && row.test(*object))
                return tagsByClass().emplace(type, row.tag).first->second;
        if (std::dynamic_pointer_cast<BaseXMLObj>(object)) {
            GlobalModule::xERROR(QStringLiteral("XMLmodule.ClassName : BaseXMLObj found in ClassName()"));
            return QString();
        }
    }
    GlobalModule::xERROR(QStringLiteral("XMLmodule.ClassName : Unknown class in ClassName()"));
    return QString();
}

ObjectPtr ClassObj(const QString &tag, const Variant &parent)
{
    if (Text::Equals(tag, QStringLiteral("Object")))
        return nullptr;
    if (Text::Equals(tag, QStringLiteral("Dictionary"))) {
        GlobalModule::xERROR(QStringLiteral(
            "Dictionary tag found in XMLModule::ClassObj().  Dictionary should have been caught in FromXML's "
            "switch statement, and not got to here."));
        return nullptr;
    }
    const ClassTagRow *row = rowForTag(tag);
    if (!row || !row->make) {
        GlobalModule::xERROR(QStringLiteral("XMLmodule.ClassObj: NOT FOUND"));
        return nullptr;
    }
    if (!IsClassTagAccepted(tag)) {
        GlobalModule::xERROR(QStringLiteral("XMLmodule.ClassObj: class tag not accepted here - ") + tag);
        return nullptr;
    }
    return row->make(parent);
}

AcceptedClassTags::AcceptedClassTags(const QStringList &tags) { acceptScopes().push_back(tags); }

AcceptedClassTags::~AcceptedClassTags() { acceptScopes().pop_back(); }

bool IsClassTagAccepted(const QString &tag)
{
    for (const QStringList &scope : acceptScopes())
        if (!Text::ListContains(scope, tag))
            return false;
    return true;
}

namespace detail {

void AddClassTagRow(const QString &tag, int order, ClassTagTest test, ClassTagFactory make)
{
    addRow({tag, order, std::move(test), std::move(make)});
}

} // namespace detail

} // namespace XMLmodule
