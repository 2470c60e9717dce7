#pragma once
// The toolkit's class registry: classes findable by name (RegisterClass, UnRegisterClass, GetClass).

#include "platform/core/ClassRef.h"

/** Registers a class under its name; registering the same class again is harmless. */
void RegisterClass(const TClassRef& cls);
/** Removes the class; a class that is not registered is ignored. */
void UnRegisterClass(const TClassRef& cls);
/** The registered class of that name (without regard to case), or null. */
const TClassRef* GetClass(const QString& className);
