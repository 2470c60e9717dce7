/*
 * Tests the run-time class descriptions built from TClassRef: inherited property lists,
 * case-insensitive lookup, property get and set through accessor lambdas, stored predicates, the
 * inheritance walk, ClassCast, the virtual constructor and Assign's conversion errors. TFoo and
 * TBar form a parent and child with described properties. TBaz is unrelated, and its description
 * has no factory and no properties.
 */
#include "platform/core/ClassRef.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A small pair of classes with published properties, and one unrelated class.
class TFoo : public TPersistent {
    DECLARE_CLASSREF()
public:
    int Width() const { return FWidth; }
    // The setter normalises, and the property description goes through it.
    void SetWidth(int value) { FWidth = value < 0 ? 0 : value; }
    QString Caption;

    void Assign(const TPersistent* source) override
    {
        // ClassCast also accepts a TBar, so a subclass source is copied field by field.
        if (const TFoo* foo = ClassCast<TFoo>(source)) {
            FWidth = foo->FWidth;
            Caption = foo->Caption;
            return;
        }
        // Anything that is not a TFoo falls through to the base class, which throws EConvertError.
        TPersistent::Assign(source);
    }

private:
    int FWidth = 10;
};

class TBar : public TFoo {
    DECLARE_CLASSREF()
public:
    bool Flag = false;
};

class TBaz : public TPersistent {
    DECLARE_CLASSREF()
};

const TClassRef& TFoo::StaticClass()
{
    // Width reads and writes through the accessors, so setting it goes through SetWidth's clamp.
    // Caption has no setter, and its stored predicate answers true only when the text is
    // non-empty.
    static const TClassRef ref(
        QStringLiteral("TFoo"), &TPersistent::StaticClass(), [] { return std::make_unique<TFoo>(); },
        {
            TPropInfo{QStringLiteral("Width"), QStringLiteral("Integer"), TTypeKind::tkInteger,
                      [](const TPersistent& o) { return QVariant(static_cast<const TFoo&>(o).Width()); },
                      [](TPersistent& o, const QVariant& v) { static_cast<TFoo&>(o).SetWidth(v.toInt()); },
                      {}, {}, QVariant(10), {}},
            TPropInfo{QStringLiteral("Caption"), QStringLiteral("string"), TTypeKind::tkString,
                      [](const TPersistent& o) { return QVariant(static_cast<const TFoo&>(o).Caption); },
                      {},
                      {},
                      [](const TPersistent& o) { return !static_cast<const TFoo&>(o).Caption.isEmpty(); },
                      {}, {}},
        });
    return ref;
}

const TClassRef& TBar::StaticClass()
{
    // Lists only Flag; the parent link makes Width and Caption come first in Properties().
    static const TClassRef ref(
        QStringLiteral("TBar"), &TFoo::StaticClass(), [] { return std::make_unique<TBar>(); },
        {TPropInfo{QStringLiteral("Flag"), QStringLiteral("Boolean"), TTypeKind::tkBoolean,
                   [](const TPersistent& o) { return QVariant(static_cast<const TBar&>(o).Flag); },
                   [](TPersistent& o, const QVariant& v) { static_cast<TBar&>(o).Flag = v.toBool(); },
                   {}, {}, {}, {}}});
    return ref;
}

const TClassRef& TBaz::StaticClass()
{
    // Built with a name and parent only, so there is no factory and no property list.
    static const TClassRef ref(QStringLiteral("TBaz"), &TPersistent::StaticClass());
    return ref;
}

QStringList Names(const std::vector<const TPropInfo*>& props)
{
    QStringList names;
    for (const TPropInfo* p : props)
        names.append(p->Name);
    return names;
}

TEST(ClassRef, ParentsPropertiesComeFirst)
{
    EXPECT_EQ(Names(TBar::StaticClass().Properties()),
              (QStringList{QStringLiteral("Width"), QStringLiteral("Caption"), QStringLiteral("Flag")}));
    EXPECT_EQ(Names(TFoo::StaticClass().Properties()), (QStringList{QStringLiteral("Width"), QStringLiteral("Caption")}));
    EXPECT_TRUE(TBaz::StaticClass().Properties().empty());
}

TEST(ClassRef, FindPropertyWithoutRegardToCase)
{
    const TPropInfo* width = TBar::StaticClass().FindProperty(QStringLiteral("wIDTH"));
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->TypeName, QStringLiteral("Integer"));
    EXPECT_EQ(TFoo::StaticClass().FindProperty(QStringLiteral("Flag")), nullptr);

    TBar bar;
    // The value -5 goes through SetWidth and is clamped, so it reads back as 0.
    width->Set(bar, QVariant(-5));
    EXPECT_EQ(width->Get(bar).toInt(), 0);
    EXPECT_FALSE(width->ReadOnly());
    const TPropInfo* caption = bar.ClassType().FindProperty(QStringLiteral("caption"));
    // Caption is read-only because it was described without a setter.
    EXPECT_TRUE(caption->ReadOnly());
    EXPECT_FALSE(caption->IsStored(bar));
    bar.Caption = QStringLiteral("x");
    EXPECT_TRUE(caption->IsStored(bar));
    // Width was given no stored predicate and counts as stored.
    EXPECT_TRUE(width->IsStored(bar));
}

TEST(ClassRef, InheritsFromWalksTheParents)
{
    EXPECT_TRUE(TBar::StaticClass().InheritsFrom(TFoo::StaticClass()));
    EXPECT_TRUE(TBar::StaticClass().InheritsFrom(TPersistent::StaticClass()));
    // A class counts as inheriting from itself.
    EXPECT_TRUE(TFoo::StaticClass().InheritsFrom(TFoo::StaticClass()));
    EXPECT_FALSE(TFoo::StaticClass().InheritsFrom(TBar::StaticClass()));
    EXPECT_FALSE(TBaz::StaticClass().InheritsFrom(TFoo::StaticClass()));
    EXPECT_EQ(TBar::StaticClass().ClassParent(), &TFoo::StaticClass());

    TBar bar;
    TPersistent* asBase = &bar;
    EXPECT_EQ(asBase->ClassName(), QStringLiteral("TBar"));
    EXPECT_NE(ClassCast<TFoo>(asBase), nullptr);
    TBaz baz;
    EXPECT_EQ(ClassCast<TFoo>(static_cast<TPersistent*>(&baz)), nullptr);
}

TEST(ClassRef, VirtualConstructor)
{
    const TClassRef& cls = TBar::StaticClass();
    std::unique_ptr<TPersistent> made = cls.NewInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(&made->ClassType(), &TBar::StaticClass());
    // TBaz was described without a factory, so no instance can be made.
    EXPECT_EQ(TBaz::StaticClass().NewInstance(), nullptr);
}

TEST(ClassRef, AssignCopiesOrFailsWithTheToolkitText)
{
    TBar source;
    source.SetWidth(42);
    source.Caption = QStringLiteral("c");
    TFoo target;
    target.Assign(&source);
    EXPECT_EQ(target.Width(), 42);
    EXPECT_EQ(target.Caption, QStringLiteral("c"));

    // On the heap: GCC follows the inlined cast into a TFoo's field of a stack TBaz and warns of a
    // read the class check never lets happen.
    const auto bazOwner = std::make_unique<TBaz>();
    TBaz& baz = *bazOwner;
    try {
        // TBaz is not a TFoo, so TFoo::Assign hands it to the base class, which throws with both
        // class names.
        target.Assign(&baz);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot assign a TBaz to a TFoo"));
    }
    try {
        // A null source also throws; the message names it "nil".
        baz.Assign(nullptr);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot assign a nil to a TBaz"));
    }
    // The failed Assign left target's earlier values in place.
    EXPECT_EQ(target.Width(), 42);
    EXPECT_EQ(baz.GetNamePath(), QStringLiteral("TBaz"));
}

} // namespace
