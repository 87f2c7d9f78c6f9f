/*
 * Builds test documents whose content depends only on an index or a count, so two ways of writing
 * or reading can be compared on equal data. mixedObject fills a list by calling mixedValue for 0
 * up to count - 1 and adds keys that are awkward as XML names. The values lean towards hard cases:
 * markup characters, blanks, nested containers and nil.
 */
#pragma once
// A data object holding a list of values of every kind the codec writes,
// for comparing the ways of writing and reading whole documents.
#include "model/base64stringobj.h"
#include "model/dictionaryclass.h"
#include "model/pointdbl.h"
#include "model/variantlistclass.h"

#include "platform/dictionary.h"
#include "platform/folderitem.h"
#include "platform/styledtext.h"

namespace xmltest {

inline StyledTextPtr twoRuns(int i)
{
    auto text = StyledText::create();
    // The angle brackets must be escaped in XML, and the second run carries a line end inside its
    // text.
    StyleRun bold(QStringLiteral("run <%1> ").arg(i));
    bold.SetBold(true);
    bold.SetFont(QStringLiteral("Times_New"));
    text->AppendStyleRun(bold);
    text->AppendStyleRun(StyleRun(QStringLiteral("line\r\nend")));
    return text;
}

// One value of every kind the codec writes, picked by i.
inline Variant mixedValue(int i)
{
    // The kinds repeat after 16 indexes, so a count of at least 16 covers them; remainder 15 gives
    // nil.
    switch (i % 16) {
    case 0: return Variant(qint32(i * 7919));
    case 1: return Variant(i / 7.0);
    case 2: return Variant(QStringLiteral("item %1 & <more> \"quoted\" ]]> \r\n\t").arg(i));
    case 3: return Variant(i % 2 == 0);
    case 4: return Variant(Color(i % 256, 10, 200));
    case 5: return Variant(qint64(i) * 1000000007LL);
    // The cast comes before the multiplication because i = 5 already gives 5000000035, more than
    // 32 bits hold.
    case 6: return Variant(Date(3786825600.0 + i));
    case 7: return Variant(QStringLiteral("  "));
    case 8: return Variant(twoRuns(i));
    case 9: {
        auto d = std::make_shared<Dictionary>();
        d->setValue(QStringLiteral("Name"), QStringLiteral("n%1").arg(i));
        // An XML name cannot start with a digit or contain a space, so this key cannot serve as an
        // element name unchanged.
        d->setValue(QStringLiteral("1st key"), qint32(i % 17));
        d->setValue(QStringLiteral("Empty"), Variant(std::make_shared<Dictionary>()));
        return Variant(d);
    }
    case 10: return Variant(std::make_shared<PointDbl>(i, -0.5, Variant()));
    case 11: return Variant(std::make_shared<Base64StringObj>(QByteArray::number(i)));
    case 12: {
        auto inner = std::make_shared<DictionaryClass>(Variant());
        inner->SetValue(QStringLiteral("Nested"), Variant(std::make_shared<VariantListClass>(
                                                      QList<Variant>{Variant(qint32(i)), Variant(), Variant("x")})));
        return Variant(inner);
    }
    // XML 1.0 does not allow U+0001, U+FFFF or a lone surrogate such as U+D800, even escaped.
    case 13: return Variant(QString(QChar(0x1)) + QStringLiteral("bell\x7f") + QChar(0xFFFF) + QChar(0xD800));
    case 14: return Variant(FolderItem::fromPath(QStringLiteral("/data/Tables/Loot %1.xml").arg(i)));
    default: return Variant();
    }
}

inline std::shared_ptr<DictionaryClass> mixedObject(int count)
{
    auto list = std::make_shared<VariantListClass>();
    for (int i = 0; i < count; ++i)
        list->Append(mixedValue(i));
    auto object = std::make_shared<DictionaryClass>(Variant());
    object->SetValue(QStringLiteral("Items"), Variant(list));
    object->SetValue(QStringLiteral("Key with spaces"), QStringLiteral("kept"));
    object->SetValue(QStringLiteral("_-escaped looking"), qint32(3));
    object->SetValue(QStringLiteral("Nothing"), Variant());
    return object;
}

} // namespace xmltest
