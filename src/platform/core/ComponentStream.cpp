#include "platform/core/ComponentStream.h"

#include "platform/core/Colors.h"
#include "platform/core/Exceptions.h"
#include "platform/core/InputText.h"
#include "platform/core/LoadBudget.h"
#include "platform/core/Win1252.h"

namespace {
// The filer flags of an inherited, positioned or inline child: a byte $F0..$FF before the
// class name, followed by the child's position when bit 1 is set.
constexpr uint8_t kFilerFlagsMask = 0xF0;
constexpr uint8_t kChildPosFlag = 0x02;

[[noreturn]] void RaiseRead(const QString& message) { throw EReadError(message); }

// Property names, class names and component names: a 1-byte length and the ANSI bytes.
void WriteShortName(TMemoryStream& stream, const QString& text)
{
    const QByteArray bytes = ToAnsi(text).left(255);
    stream.WriteU8(uint8_t(bytes.size()));
    stream.WriteBytes(bytes);
}

QString ReadShortName(TMemoryStream& stream)
{
    const uint8_t length = stream.ReadU8();
    return FromAnsi(stream.ReadBytes(length));
}

bool IsIntegerTag(TValueType tag)
{
    return tag == TValueType::vaInt8 || tag == TValueType::vaInt16 || tag == TValueType::vaInt32;
}

bool IsOrdinal(TTypeKind kind)
{
    return kind == TTypeKind::tkInteger || kind == TTypeKind::tkInt64 || kind == TTypeKind::tkBoolean
        || kind == TTypeKind::tkEnumeration;
}

class ComponentWriter {
public:
    ComponentWriter(TWriter& writer, const TStreamClasses& classes) : FWriter(writer), FClasses(classes) {}

    void WriteProperties(const TPersistent& instance, const QString& prefix)
    {
        for (const TPropInfo* prop : instance.ClassType().Properties())
            if (prop->IsStored(instance))
                WriteProperty(instance, *prop, prefix);
        for (const TBinaryProperty* prop : FClasses.BinaryProperties(instance.ClassType())) {
            if (!prop->HasData || !prop->HasData(instance))
                continue;
            // The block (a page's pictures: the bulk of a stream) is written into place, its
            // count filled in after it.
            TMemoryStream& stream = FWriter.Stream();
            WriteShortName(stream, prefix + prop->Name);
            FWriter.WriteValue(TValueType::vaBinary);
            if (stream.HasSink()) {
                // A stream that goes to its sink as it is written cannot go back for the count:
                // the block is made first (in memory kept from block to block), then written.
                FBlock.SetSize(0);
                prop->WriteData(instance, FBlock);
                if (FBlock.Size() > int64_t(UINT32_MAX))
                    throw EStreamError(SysTexts::StreamWrite);
                stream.WriteU32(uint32_t(FBlock.Size()));
                stream.Write(FBlock.Data().constData(), FBlock.Size());
                continue;
            }
            const int64_t countAt = stream.Position();
            stream.WriteU32(0);
            prop->WriteData(instance, stream);
            const int64_t end = stream.Position();
            if (end - countAt - 4 > int64_t(UINT32_MAX))
                throw EStreamError(SysTexts::StreamWrite);
            stream.SetPosition(countAt);
            stream.WriteU32(uint32_t(end - countAt - 4));
            stream.SetPosition(end);
        }
    }

private:
    void WriteProperty(const TPersistent& instance, const TPropInfo& prop, const QString& prefix)
    {
        if (prop.Kind == TTypeKind::tkClass) {
            WriteObjectProperty(instance, prop, prefix);
            return;
        }
        // The toolkit streams only what it could read back: no setter, no value.
        if (prop.ReadOnly() || !prop.Get || prop.Kind == TTypeKind::tkSet)
            return;
        const QVariant value = prop.Get(instance);
        if (IsOrdinal(prop.Kind) && prop.Default.isValid() && value.toLongLong() == prop.Default.toLongLong())
            return;
        WriteShortName(FWriter.Stream(), prefix + prop.Name);
        switch (prop.Kind) {
        case TTypeKind::tkInteger: {
            const QString ident = IntegerToIdent(prop.TypeName, value.toInt());
            if (ident.isEmpty())
                FWriter.WriteInteger(value.toInt());
            else
                FWriter.WriteIdent(ident);
            break;
        }
        case TTypeKind::tkInt64: FWriter.WriteInt64(value.toLongLong()); break;
        case TTypeKind::tkFloat: FWriter.WriteFloat(value.toDouble()); break;
        case TTypeKind::tkString: FWriter.WriteString(value.toString()); break;
        case TTypeKind::tkBoolean: FWriter.WriteBoolean(value.toBool()); break;
        case TTypeKind::tkEnumeration: {
            const int ordinal = value.toInt();
            if (ordinal >= 0 && ordinal < prop.EnumNames.size())
                FWriter.WriteIdent(prop.EnumNames.at(ordinal));
            else
                FWriter.WriteInteger(ordinal);
            break;
        }
        case TTypeKind::tkSet:
        case TTypeKind::tkClass: break;
        }
    }

    void WriteObjectProperty(const TPersistent& instance, const TPropInfo& prop, const QString& prefix)
    {
        if (!prop.GetObject)
            return;
        // GetObject hands out the owned object for editing; writing only reads it.
        const TPersistent* object = prop.GetObject(const_cast<TPersistent&>(instance));
        if (!object)
            return;
        const TStreamCollection* collection = FClasses.FindCollection(object->ClassType());
        if (!collection) {
            WriteProperties(*object, prefix + prop.Name + QLatin1Char('.'));
            return;
        }
        WriteShortName(FWriter.Stream(), prefix + prop.Name);
        FWriter.WriteCollectionBegin();
        const int count = collection->Count(*object);
        for (int i = 0; i < count; ++i) {
            FWriter.WriteListBegin();
            WriteProperties(collection->Item(*object, i), QString());
            FWriter.WriteListEnd();
        }
        FWriter.WriteListEnd();
    }

    TWriter& FWriter;
    const TStreamClasses& FClasses;
    TMemoryStream FBlock;
};

class ComponentReader {
public:
    ComponentReader(TReader& reader, const TStreamClasses& classes) : FReader(reader), FClasses(classes) {}

    void ReadProperties(TPersistent& instance)
    {
        while (!FReader.EndOfList())
            ReadProperty(instance);
        FReader.ReadListEnd();
    }

private:
    void ReadProperty(TPersistent& root)
    {
        const QString path = ReadShortName(FReader.Stream());
        // "Font.Name": the leading parts name object properties, the last the property itself.
        const QStringList parts = path.split(QLatin1Char('.'));
        TPersistent* instance = &root;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            const TPropInfo* prop = instance->ClassType().FindProperty(parts.at(i));
            TPersistent* next = prop && prop->Kind == TTypeKind::tkClass && prop->GetObject ? prop->GetObject(*instance)
                                                                                            : nullptr;
            if (!next)
                RaiseRead(ComponentStreamTexts::PropertyDoesNotExist(path));
            instance = next;
        }
        const QString& name = parts.last();
        if (const TPropInfo* prop = instance->ClassType().FindProperty(name)) {
            ReadPropertyValue(*instance, *prop);
            return;
        }
        if (const TBinaryProperty* prop = FClasses.FindBinaryProperty(instance->ClassType(), name)) {
            if (FReader.Stream().HasSource()) {
                ReadBinaryAsPulled(*instance, *prop);
                return;
            }
            // Binary blocks are the bulk of a stream (a page's pictures): read in place, and
            // given back once read when the stream asks for it.
            TMemoryStream data(FReader.ReadBinaryView());
            prop->ReadData(*instance, data);
            FReader.Stream().ReleaseReadBytes();
            return;
        }
        RaiseRead(ComponentStreamTexts::PropertyDoesNotExist(path));
    }

    /** A binary block of a stream read as it is pulled (an inflating project): read in place out
     *  of the stream, bounded to the block's length, so its pictures go straight to their
     *  bitmaps. Read from memory, the block's length is checked before any of it is read; here a
     *  block that the stream does not hold whole is found once an error stops its reading (or at
     *  its end), and that error is the one raised, as from memory. */
    void ReadBinaryAsPulled(TPersistent& instance, const TBinaryProperty& prop)
    {
        TMemoryStream& stream = FReader.Stream();
        if (FReader.ReadValue() != TValueType::vaBinary)
            RaiseInvalidPropertyValue();
        const uint32_t count = stream.ReadU32();
        const int64_t end = stream.Position() + count;
        const int64_t outer = stream.BoundTo(end);
        try {
            prop.ReadData(instance, stream);
            stream.Skip(end - stream.Position()); // what the block's reader left
        } catch (...) {
            stream.RestoreBound(outer);
            if (stream.Position() <= end && stream.Gather(end - stream.Position()) < end - stream.Position())
                RaiseStreamReadError();
            throw;
        }
        stream.RestoreBound(outer);
    }

    void ReadPropertyValue(TPersistent& instance, const TPropInfo& prop)
    {
        if (prop.Kind == TTypeKind::tkClass) {
            ReadObjectValue(instance, prop);
            return;
        }
        if (prop.ReadOnly())
            RaiseRead(ComponentStreamTexts::PropertyIsReadOnly);
        switch (prop.Kind) {
        case TTypeKind::tkInteger: prop.Set(instance, ReadIntegerValue(prop.TypeName)); break;
        case TTypeKind::tkInt64: prop.Set(instance, QVariant(qlonglong(FReader.ReadInt64()))); break;
        case TTypeKind::tkFloat: prop.Set(instance, QVariant(double(FReader.ReadFloat()))); break;
        case TTypeKind::tkString: prop.Set(instance, FReader.ReadString()); break;
        case TTypeKind::tkBoolean: prop.Set(instance, QVariant(ReadEnumValue(prop) != 0)); break;
        case TTypeKind::tkEnumeration: prop.Set(instance, QVariant(ReadEnumValue(prop))); break;
        case TTypeKind::tkSet:
        case TTypeKind::tkClass: RaiseInvalidPropertyValue();
        }
    }

    QVariant ReadIntegerValue(const QString& typeName)
    {
        if (FReader.NextValue() != TValueType::vaIdent)
            return FReader.ReadInteger();
        int value = 0;
        if (!IdentToInteger(typeName, FReader.ReadIdent(), value))
            RaiseInvalidPropertyValue();
        return value;
    }

    int ReadEnumValue(const TPropInfo& prop)
    {
        // Tolerated beside the identifier: the ordinal, as a writer without names gives it.
        if (IsIntegerTag(FReader.NextValue())) {
            const int ordinal = FReader.ReadInteger();
            if (ordinal < 0 || ordinal >= prop.EnumNames.size())
                RaiseInvalidPropertyValue();
            return ordinal;
        }
        const QString ident = FReader.ReadIdent();
        for (qsizetype i = 0; i < prop.EnumNames.size(); ++i)
            if (prop.EnumNames.at(i).compare(ident, Qt::CaseInsensitive) == 0)
                return int(i);
        RaiseInvalidPropertyValue();
    }

    void ReadObjectValue(TPersistent& instance, const TPropInfo& prop)
    {
        TPersistent* object = prop.GetObject ? prop.GetObject(instance) : nullptr;
        const TStreamCollection* collection = object ? FClasses.FindCollection(object->ClassType()) : nullptr;
        if (!collection || FReader.ReadValue() != TValueType::vaCollection)
            RaiseInvalidPropertyValue();
        if (!FReader.EndOfList())
            collection->Clear(*object);
        TMemoryStream& stream = FReader.Stream();
        while (!FReader.EndOfList()) {
            if (IsIntegerTag(FReader.NextValue()))
                FReader.ReadInteger(); // the item's order: not used
            // Two bytes can make an item: one shorter than what its class always writes is no
            // item any writer made, and is refused before the next one is made.
            const int64_t start = stream.Position();
            FReader.ReadListBegin();
            ChargeLoadObjects(1);
            ReadProperties(collection->Add(*object));
            if (stream.Position() - start < collection->MinItemBytes)
                RaiseStreamReadError();
        }
        FReader.ReadListEnd();
    }

    TReader& FReader;
    const TStreamClasses& FClasses;
};

// The types whose integers have identifiers of their own.
struct IdentMapping {
    const char* TypeName;
    QString (*ToIdent)(int);
    bool (*FromIdent)(const QString&, int&);
};

QString ColorIdent(int value) { return ColorToIdent(value).value_or(QString()); }
bool ColorFromIdent(const QString& ident, int& value)
{
    const std::optional<TColor> color = IdentToColor(ident);
    if (color)
        value = *color;
    return color.has_value();
}

constexpr IdentMapping kIdentMappings[] = {
    {"TColor", &ColorIdent, &ColorFromIdent},
};

const IdentMapping* FindIdentMapping(const QString& typeName)
{
    for (const IdentMapping& mapping : kIdentMappings)
        if (typeName.compare(QLatin1String(mapping.TypeName), Qt::CaseInsensitive) == 0)
            return &mapping;
    return nullptr;
}
}

// ---------------------------------------------------------------------------------------------

QString ComponentStreamTexts::PropertyDoesNotExist(const QString& name)
{
    return QStringLiteral("Property %1 does not exist").arg(InputExcerpt(name));
}

QString ComponentStreamTexts::ClassNotFound(const QString& name) { return QStringLiteral("Class %1 not found").arg(InputExcerpt(name)); }

int64_t MinCollectionItemBytes(const TClassRef& itemClass)
{
    int64_t bytes = 2; // the item's list begins and ends
    for (const TPropInfo* prop : itemClass.Properties())
        if (prop->Kind == TTypeKind::tkInteger && !prop->Stored && !prop->Default.isValid() && prop->Get && !prop->ReadOnly())
            bytes += 1 + ToAnsi(prop->Name).left(255).size() + 2;
    return bytes;
}

QString IntegerToIdent(const QString& typeName, int value)
{
    const IdentMapping* mapping = FindIdentMapping(typeName);
    return mapping ? mapping->ToIdent(value) : QString();
}

bool IdentToInteger(const QString& typeName, const QString& ident, int& value)
{
    const IdentMapping* mapping = FindIdentMapping(typeName);
    return mapping && mapping->FromIdent(ident, value);
}

void TStreamClasses::RegisterCollection(const TClassRef& cls, TStreamCollection access)
{
    FCollections.emplace_back(&cls, std::move(access));
}

void TStreamClasses::RegisterBinaryProperty(const TClassRef& cls, TBinaryProperty property)
{
    FBinaryProperties.emplace_back(&cls, std::move(property));
}

const TStreamCollection* TStreamClasses::FindCollection(const TClassRef& cls) const
{
    for (const TClassRef* c = &cls; c; c = c->ClassParent())
        for (const auto& [owner, access] : FCollections)
            if (owner == c)
                return &access;
    return nullptr;
}

std::vector<const TBinaryProperty*> TStreamClasses::BinaryProperties(const TClassRef& cls) const
{
    std::vector<const TBinaryProperty*> result;
    if (cls.ClassParent())
        result = BinaryProperties(*cls.ClassParent());
    for (const auto& [owner, property] : FBinaryProperties)
        if (owner == &cls)
            result.push_back(&property);
    return result;
}

const TBinaryProperty* TStreamClasses::FindBinaryProperty(const TClassRef& cls, const QString& name) const
{
    for (const TBinaryProperty* property : BinaryProperties(cls))
        if (property->Name.compare(name, Qt::CaseInsensitive) == 0)
            return property;
    return nullptr;
}

void WriteComponentStream(TWriter& writer, const TPersistent& root, const QString& name,
                          const TStreamClasses& classes)
{
    TMemoryStream& stream = writer.Stream();
    stream.WriteBytes(ComponentStreamTexts::Signature.toLatin1());
    WriteShortName(stream, root.ClassName());
    WriteShortName(stream, name);
    ComponentWriter(writer, classes).WriteProperties(root, QString());
    writer.WriteListEnd(); // end of the properties
    writer.WriteListEnd(); // end of the (empty) list of children
}

TComponentHeader ReadComponentStream(TReader& reader, TPersistent& root, const TStreamClasses& classes)
{
    TMemoryStream& stream = reader.Stream();
    // Too short for a signature is an early end, as the toolkit's buffered read reports it.
    if (stream.ReadBytes(4) != ComponentStreamTexts::Signature.toLatin1())
        RaiseRead(ComponentStreamTexts::InvalidStreamFormat);
    const auto readPrefix = [&] {
        const uint8_t flags = uint8_t(reader.NextValue());
        if ((flags & kFilerFlagsMask) != kFilerFlagsMask)
            return;
        stream.ReadU8();
        if (flags & kChildPosFlag)
            reader.ReadInteger();
    };
    readPrefix();
    TComponentHeader header;
    header.ClassName = ReadShortName(stream);
    header.Name = ReadShortName(stream);
    ComponentReader(reader, classes).ReadProperties(root);
    // Children would need classes of their own; this stream format holds none.
    if (!reader.EndOfList()) {
        readPrefix();
        RaiseRead(ComponentStreamTexts::ClassNotFound(ReadShortName(stream)));
    }
    reader.ReadListEnd();
    return header;
}
