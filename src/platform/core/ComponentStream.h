#pragma once
// The component stream (the toolkit's "TPF0" form): a root object written as its class name,
// its name and its published properties by name, each followed by one value of the value
// stream, then two zero bytes (the end of the properties and the empty list of children).
// Collections travel as tag 14 with one property list per item; a class may add binary
// properties of its own (tag 10) after its published ones.

#include "platform/core/ClassRef.h"
#include "platform/core/ValueStream.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

/** How objects of a class stream their items as a collection (tag 14). */
struct TStreamCollection {
    std::function<int(const TPersistent&)> Count;
    std::function<const TPersistent&(const TPersistent&, int)> Item;
    std::function<void(TPersistent&)> Clear;
    /** Appends a new item and answers it. */
    std::function<TPersistent&(TPersistent&)> Add;
    /** The fewest bytes an item takes in the stream (MinCollectionItemBytes); a reader takes a
     *  shorter item for damage ("Stream read error"). 0: no check. */
    int64_t MinItemBytes = 0;
};

/** The bytes an item of the class takes at least as WriteComponentStream writes it: tag 1,
 *  each integer property that is always written (no stored test, no default) as its name and
 *  a value of two bytes at least, tag 0. */
int64_t MinCollectionItemBytes(const TClassRef& itemClass);

/** A property a class streams itself as a binary block (the toolkit's defined binary
 *  property), written after the published properties when HasData answers True. */
struct TBinaryProperty {
    QString Name;
    std::function<bool(const TPersistent&)> HasData;
    /** Writes the block at the stream's position (the end of the stream being written). */
    std::function<void(const TPersistent&, TMemoryStream&)> WriteData;
    /** Gets the block's bytes in a stream of their own, positioned at 0. */
    std::function<void(TPersistent&, TMemoryStream&)> ReadData;
};

/** What the published properties do not say about the classes of one stream: which classes
 *  are collections and which binary properties a class defines. Looked up through the
 *  parents, so a registration holds for derived classes too. */
class TStreamClasses {
public:
    void RegisterCollection(const TClassRef& cls, TStreamCollection access);
    void RegisterBinaryProperty(const TClassRef& cls, TBinaryProperty property);

    const TStreamCollection* FindCollection(const TClassRef& cls) const;
    /** The binary properties of the class and its parents, the parents' first. */
    std::vector<const TBinaryProperty*> BinaryProperties(const TClassRef& cls) const;
    /** Found by name without regard to case; null when none. */
    const TBinaryProperty* FindBinaryProperty(const TClassRef& cls, const QString& name) const;

private:
    std::vector<std::pair<const TClassRef*, TStreamCollection>> FCollections;
    std::vector<std::pair<const TClassRef*, TBinaryProperty>> FBinaryProperties;
};

/** The class name and the component name at the head of a component stream. */
struct TComponentHeader {
    QString ClassName;
    QString Name;
};

namespace ComponentStreamTexts {
inline const QString Signature = QStringLiteral("TPF0");
inline const QString InvalidStreamFormat = QStringLiteral("Invalid stream format");
/** "Property %s does not exist" */
QString PropertyDoesNotExist(const QString& name);
inline const QString PropertyIsReadOnly = QStringLiteral("Property is read-only");
/** "Class %s not found" */
QString ClassNotFound(const QString& name);
}

/** Writes root as a component stream at the writer's position. A property is written when
 *  it is stored (its Stored test, and for ordinals a value other than its Default) and
 *  writable (class properties need no setter): integers in their smallest form, or as an
 *  identifier where the type has one for the value (TColor: clNone, clRed ...); texts by the
 *  text rule; Booleans as tags 8 and 9; enumerations as identifiers; a collection as tag 14;
 *  any other object as its own properties under "Property.Name". Set properties are not
 *  streamed. */
void WriteComponentStream(TWriter& writer, const TPersistent& root, const QString& name,
                          const TStreamClasses& classes);

/** Reads a component stream into root and answers its header. The signature must be "TPF0"
 *  ("Invalid stream format"); the class name is not compared. Properties are found without
 *  regard to case ("Property %s does not exist"), set through their setters; integers may
 *  come as identifiers of their type, enumerations as identifiers (or their ordinal), texts in
 *  any text tag; a value of the wrong kind raises "Invalid property value". A collection that
 *  holds items in the stream replaces the current items; an empty one leaves them; an integer
 *  before an item is skipped. Each item is charged to the load's budget (LoadBudget.h) before
 *  it is made and checked against its collection's MinItemBytes. Every length is checked
 *  against what remains ("Stream read error"). A child component raises "Class %s not found". Properties read before an error
 *  stay set: read into a fresh object where a half-read one must not be seen. */
TComponentHeader ReadComponentStream(TReader& reader, TPersistent& root, const TStreamClasses& classes);

/** The identifier of an integer value of the given type ("TColor"); empty when it has none. */
QString IntegerToIdent(const QString& typeName, int value);
/** The value of an identifier of the given type, without regard to case; false when unknown. */
bool IdentToInteger(const QString& typeName, const QString& ident, int& value);
