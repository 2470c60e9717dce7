#pragma once
// The class references of the time-event classes: each class's reference is made once, with
// its factory and its own published properties.

#include "platform/core/ClassTaggedList.h"

#include <memory>
#include <vector>

namespace TimeEventClassRefs {

template <typename T>
TClassRef::Factory FactoryOf()
{
    return [] { return std::make_unique<T>(); };
}

/** The reference of class T (one per T), a descendant of parent. */
template <typename T>
const TItemClassRef& Of(const QString& name, const TItemClassRef& parent, std::vector<TPropInfo> published = {},
                        TItemClassRef::TClassAnswers answers = {})
{
    static TItemClassRef ref(name, &parent, FactoryOf<T>(), std::move(answers));
    static const bool added = [&] {
        for (TPropInfo& info : published)
            ref.AddProperty(std::move(info));
        return true;
    }();
    (void)added;
    return ref;
}

} // namespace TimeEventClassRefs
