/*
 * Presents the settings dialog's tab widget to the property inspector as three read-only published
 * classes. Each StaticClass builds its TClassRef once, listing properties backed by getters.
 * ActivePage and Font are object properties that resolve to member objects holding a reference to
 * the owner's QPointer, so all three read the same widget and all see null once it is destroyed.
 * Every getter queries the widget on each call and falls back to 0, -1, an empty string, false or
 * a default font when it is gone.
 */
#include "designer/app/InspectedPageControl.h"

#include "platform/core/PublishedProperties.h"
#include "platform/widgets/PropertyEditorRegistry.h"

#include <QTabWidget>

namespace PP = PublishedProperties;
using namespace Qt::StringLiterals;

namespace {

// Builds a tkClass property whose GetObject casts the owner to TOwner and returns the address of
// the member object that Get yields. Since Get is a template argument, the lambda captures
// nothing. The owner passed in is assumed to really be a TOwner.
template <class TOwner, class TObject, TObject& (TOwner::*Get)()>
TPropInfo ObjectProperty(const QString& name, const QString& typeName)
{
    TPropInfo info;
    info.Name = name;
    info.TypeName = typeName;
    info.Kind = TTypeKind::tkClass;
    info.GetObject = [](TPersistent& owner) -> TPersistent* { return &(static_cast<TOwner&>(owner).*Get)(); };
    return info;
}

// A destroyed widget reads as a default-constructed QFont, that is, the application's default
// font.
QFont FontOf(const QPointer<QTabWidget>& pages)
{
    return pages ? pages->font() : QFont();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TPageControlFontInfo

const TClassRef& TPageControlFontInfo::StaticClass()
{
    using T = TPageControlFontInfo;
    // A function-local static, so the class description is built on the first call and shared
    // afterwards. The properties are listed in alphabetical order.
    static TClassRef ref(u"TFont"_s, &TPersistent::StaticClass(), {},
        {PP::Boolean<T>(u"Bold"_s, &T::Bold), PP::Boolean<T>(u"Italic"_s, &T::Italic),
         PP::String<T>(u"Name"_s, &T::Name), PP::Integer<T>(u"Size"_s, &T::Size)});
    return ref;
}

QString TPageControlFontInfo::Name() const { return FontOf(FPages).family(); }
int TPageControlFontInfo::Size() const { return FontOf(FPages).pointSize(); }
bool TPageControlFontInfo::Bold() const { return FontOf(FPages).bold(); }
bool TPageControlFontInfo::Italic() const { return FontOf(FPages).italic(); }

// ---------------------------------------------------------------------------------------------
// TTabSheetInfo

const TClassRef& TTabSheetInfo::StaticClass()
{
    using T = TTabSheetInfo;
    static TClassRef ref(u"TTabSheet"_s, &TPersistent::StaticClass(), {},
        {PP::String<T>(u"Caption"_s, &T::Caption), PP::Integer<T>(u"PageIndex"_s, &T::PageIndex),
         PP::Boolean<T>(u"TabVisible"_s, &T::TabVisible)});
    return ref;
}

// With no tabs, currentIndex is -1; tabText then gives an empty string and isTabVisible gives
// false.
QString TTabSheetInfo::Caption() const { return FPages ? FPages->tabText(FPages->currentIndex()) : QString(); }
int TTabSheetInfo::PageIndex() const { return FPages ? FPages->currentIndex() : -1; }
bool TTabSheetInfo::TabVisible() const { return FPages && FPages->isTabVisible(FPages->currentIndex()); }

// ---------------------------------------------------------------------------------------------
// TPageControlInfo

const TClassRef& TPageControlInfo::StaticClass()
{
    using T = TPageControlInfo;
    static TClassRef ref(u"TPageControl"_s, &TPersistent::StaticClass(), {},
        {ObjectProperty<T, TTabSheetInfo, &T::ActivePage>(u"ActivePage"_s, u"TTabSheet"_s),
         PP::Boolean<T>(u"Enabled"_s, &T::Enabled),
         ObjectProperty<T, TPageControlFontInfo, &T::Font>(u"Font"_s, u"TFont"_s),
         PP::Integer<T>(u"Height"_s, &T::Height), PP::String<T>(u"Hint"_s, &T::Hint),
         PP::Integer<T>(u"Left"_s, &T::Left), PP::String<T>(u"Name"_s, &T::Name),
         PP::Integer<T>(u"PageCount"_s, &T::PageCount), PP::Integer<T>(u"TabIndex"_s, &T::TabIndex),
         PP::Integer<T>(u"Top"_s, &T::Top), PP::Boolean<T>(u"Visible"_s, &T::Visible),
         PP::Integer<T>(u"Width"_s, &T::Width)});
    // The toolkit's categories, so that the arrangement by category has groups to show.
    static const bool filed = [] {
        // The static bool's initializer runs once, on the first StaticClass call, after ref
        // exists, so each property is filed in its category only once.
        for (const char* name : {"Height", "Left", "Top", "Width"})
            RegisterPropertyInCategory(u"Layout"_s, ref, QLatin1String(name));
        for (const char* name : {"ActivePage", "Font", "TabIndex", "Visible"})
            RegisterPropertyInCategory(u"Visual"_s, ref, QLatin1String(name));
        RegisterPropertyInCategory(u"Input"_s, ref, u"Enabled"_s);
        RegisterPropertyInCategory(u"Help and Hints"_s, ref, u"Hint"_s);
        return true;
    }();
    (void)filed;
    return ref;
}

// FActivePage and FFont are declared after FPages, so the references they take bind to an already
// constructed member; reordering the fields would break that.
TPageControlInfo::TPageControlInfo(QTabWidget* pages) : FPages(pages) {}

bool TPageControlInfo::Enabled() const { return FPages && FPages->isEnabled(); }
int TPageControlInfo::Height() const { return FPages ? FPages->height() : 0; }
QString TPageControlInfo::Hint() const { return FPages ? FPages->toolTip() : QString(); }
// Left and Top are the widget's position inside its parent, not on the screen.
int TPageControlInfo::Left() const { return FPages ? FPages->x() : 0; }
QString TPageControlInfo::Name() const { return FPages ? FPages->objectName() : QString(); }
int TPageControlInfo::PageCount() const { return FPages ? FPages->count() : 0; }
int TPageControlInfo::TabIndex() const { return FPages ? FPages->currentIndex() : -1; }
int TPageControlInfo::Top() const { return FPages ? FPages->y() : 0; }
bool TPageControlInfo::Visible() const { return FPages && FPages->isVisible(); }
int TPageControlInfo::Width() const { return FPages ? FPages->width() : 0; }
