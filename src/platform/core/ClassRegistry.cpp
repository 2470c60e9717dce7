/*
 * Keeps a process-wide list of class references for lookup by name. Each address is held once, and
 * GetClass searches the list in order without regard to case.
 */
#include "platform/core/ClassRegistry.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<const TClassRef*>& Registered()
{
    // A function-local static is built on first use, so registration from other static
    // initializers still finds it ready.
    static std::vector<const TClassRef*> classes;
    return classes;
}
}

void RegisterClass(const TClassRef& cls)
{
    auto& list = Registered();
    if (std::find(list.begin(), list.end(), &cls) == list.end())
        list.push_back(&cls);
}

void UnRegisterClass(const TClassRef& cls)
{
    auto& list = Registered();
    list.erase(std::remove(list.begin(), list.end(), &cls), list.end());
}

const TClassRef* GetClass(const QString& className)
{
    for (const TClassRef* cls : Registered())
        if (cls->ClassName().compare(className, Qt::CaseInsensitive) == 0)
            return cls;
    return nullptr;
}
