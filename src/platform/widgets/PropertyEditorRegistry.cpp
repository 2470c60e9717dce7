/*
 * Keeps two process-wide lists, editor registrations and category filings, which grow in call
 * order and are searched linearly on each lookup. Both lookups rank entries by how many parent
 * steps separate the inspected class from the entry's class, skip entries whose class is not in
 * that chain, and let the later entry win a tie through a <= comparison. CreatePropEditor asks
 * FindInspectorEditor first, then falls back to the TColor editor and then to a standard editor
 * chosen by the property's kind.
 */
#include "platform/widgets/PropertyEditorRegistry.h"

#include <climits>
#include <vector>

namespace {

// A function-local static is built on first use, so registrations made during static
// initialisation elsewhere still find a constructed list.
std::vector<TELEditorRegistration>& Registrations()
{
    static std::vector<TELEditorRegistration> list;
    return list;
}

struct TCategoryEntry {
    QString Category;
    const TClassRef* OwnerClass;
    QString PropName;
};

std::vector<TCategoryEntry>& Categories()
{
    static std::vector<TCategoryEntry> list;
    return list;
}

/** Steps from objectClass up to ancestor; -1 when ancestor is not in the chain. */
int ClassDistance(const TClassRef& objectClass, const TClassRef& ancestor)
{
    int steps = 0;
    // Counts one step per parent walked. For example, a class whose parent's parent is ancestor
    // yields 2, and the walk ends with -1 at a null parent.
    for (const TClassRef* c = &objectClass; c; c = c->ClassParent(), ++steps)
        if (c == &ancestor)
            return steps;
    return -1;
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

void AddInspectorEditor(TELEditorRegistration registration) { Registrations().push_back(std::move(registration)); }

const TELEditorRegistration* FindInspectorEditor(const QString& propTypeName, const TClassRef& objectClass,
                                                 const QString& propName)
{
    // Rank: a named registration first, then the nearer class; a registration without a
    // class counts as the farthest of all.
    const TELEditorRegistration* best = nullptr;
    bool bestNamed = false;
    int bestDistance = 0;
    for (const TELEditorRegistration& r : Registrations()) {
        if (!SameName(r.PropTypeName, propTypeName))
            continue;
        const bool named = !r.PropName.isEmpty();
        if (named && !SameName(r.PropName, propName))
            continue;
        // A registration without a class gets INT_MAX, so a class-bound match at any real distance
        // beats it when both are named or both unnamed.
        const int distance = r.OwnerClass ? ClassDistance(objectClass, *r.OwnerClass) : INT_MAX;
        if (distance < 0)
            continue;
        // A named match beats an unnamed one outright, and an unnamed one never replaces a named
        // best; between equals, <= lets the later registration win.
        const bool better = !best || (named && !bestNamed) || (named == bestNamed && distance <= bestDistance);
        if (better) {
            best = &r;
            bestNamed = named;
            bestDistance = distance;
        }
    }
    return best;
}

std::unique_ptr<TELPropEditor> CreatePropEditor(const TPropInfo& prop, const TClassRef& objectClass)
{
    if (const TELEditorRegistration* r = FindInspectorEditor(prop.TypeName, objectClass, prop.Name))
        return r->Create();
    // Checked before the kind switch, so a TColor property gets the colour editor whatever its
    // kind, unless a registration serves it.
    if (prop.TypeName == QLatin1String("TColor"))
        return std::make_unique<TELColorPropEditor>();
    switch (prop.Kind) {
    case TTypeKind::tkInteger: return std::make_unique<TELIntegerPropEditor>();
    case TTypeKind::tkString: return std::make_unique<TELStringPropEditor>();
    case TTypeKind::tkBoolean: return std::make_unique<TELBoolPropEditor>();
    case TTypeKind::tkEnumeration: return std::make_unique<TELEnumPropEditor>();
    case TTypeKind::tkClass: return std::make_unique<TELClassPropEditor>();
    case TTypeKind::tkInt64:
    case TTypeKind::tkFloat:
    case TTypeKind::tkSet: break;
    }
    return std::make_unique<TELReadOnlyPropEditor>();
}

void RegisterPropertyInCategory(const QString& category, const TClassRef& ownerClass, const QString& propName)
{
    Categories().push_back({category, &ownerClass, propName});
}

QString PropertyCategory(const TClassRef& objectClass, const QString& propName)
{
    // The nearest class's filing wins; of filings on one class, the later.
    const TCategoryEntry* best = nullptr;
    int bestDistance = INT_MAX;
    for (const TCategoryEntry& e : Categories()) {
        if (!SameName(e.PropName, propName))
            continue;
        const int distance = ClassDistance(objectClass, *e.OwnerClass);
        if (distance >= 0 && distance <= bestDistance) {
            best = &e;
            bestDistance = distance;
        }
    }
    // A property filed under no class in objectClass's chain falls back to the fixed category
    // name.
    return best ? best->Category : QStringLiteral("Miscellaneous");
}
