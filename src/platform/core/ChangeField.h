#pragma once
// The setter rule of the toolkit's properties: a value equal to the stored one changes
// nothing and notifies nobody.

/** Stores value into field when they differ; answers whether it did. */
template <class T> bool ChangeField(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
