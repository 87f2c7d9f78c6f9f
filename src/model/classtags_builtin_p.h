#pragma once
// The class tags of this library, added to the registry on its first use.
#include "model/classtags.h"

namespace XMLmodule::detail {

// Adds a row without touching the registry's first-use set-up.
void AddClassTagRow(const QString &tag, int order, ClassTagTest test, ClassTagFactory make);

template<class T>
void AddClassTagRow(const QString &tag, int order, ClassTagFactory make)
{
    AddClassTagRow(tag, order, [](const Object &o) { return dynamic_cast<const T *>(&o) != nullptr; },
                   std::move(make));
}

// Defined beside the classes it registers.
void RegisterModelClassTags();

} // namespace XMLmodule::detail
