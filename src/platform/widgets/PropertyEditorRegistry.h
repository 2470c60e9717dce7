#pragma once
// The inspector's editor registry: which property editor serves a property, keyed by the
// property's type, the class of the inspected object (a registration on a class serves its
// descendants too) and the property's name (without regard to case). Also the categories that
// the by-category arrangement groups properties under.

#include "platform/widgets/PropertyEditors.h"

#include <functional>
#include <memory>
#include <typeinfo>

using TELPropEditorFactory = std::function<std::unique_ptr<TELPropEditor>()>;

/** One registration. A null OwnerClass serves every class, an empty PropName every name. */
struct TELEditorRegistration {
    QString PropTypeName;
    const TClassRef* OwnerClass = nullptr;
    QString PropName;
    const std::type_info* EditorType = nullptr;
    TELPropEditorFactory Create;
};

/** Registers an editor; later registrations win ties. */
void AddInspectorEditor(TELEditorRegistration registration);

template <class TEditor>
void AddInspectorEditor(const QString& propTypeName, const TClassRef* ownerClass, const QString& propName)
{
    AddInspectorEditor(TELEditorRegistration{propTypeName, ownerClass, propName, &typeid(TEditor),
                                             [] { return std::make_unique<TEditor>(); }});
}

/** The registration that serves the property of an object of objectClass: of those whose type
 *  equals the property's type (without regard to case), whose class is objectClass or one of
 *  its bases and whose name is empty or the property's, the one with a name before one
 *  without, then the one on the nearest class before one on a farther class or on none; of
 *  equals the later. Null when none serves. */
const TELEditorRegistration* FindInspectorEditor(const QString& propTypeName, const TClassRef& objectClass,
                                                 const QString& propName);

/** The editor for a property of an object of objectClass: the registered one, else the
 *  standard editor of the property's kind (and of TColor). */
std::unique_ptr<TELPropEditor> CreatePropEditor(const TPropInfo& prop, const TClassRef& objectClass);

/** Files a property of objects of ownerClass (and descendants) under category. */
void RegisterPropertyInCategory(const QString& category, const TClassRef& ownerClass, const QString& propName);
/** The category of the property; "Miscellaneous" for one that is filed nowhere. */
QString PropertyCategory(const TClassRef& objectClass, const QString& propName);
