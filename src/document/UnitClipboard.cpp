/*
 * Keeps the designer's clipboard: one page object, one page and one popup, each copied in by
 * Assign and pasted out by Assign into a new or an existing item. Copying an object needs its
 * class in the item-kind registry. Pasting an object checks, in order, the target's
 * single-instance rule, whether the kind may go on pages or popups, and the list's item class.
 * Only the first two refusals are shown in message boxes. A new page or popup is renamed after the
 * list's count once it is appended.
 */
#include "document/UnitClipboard.h"

#include "document/XSkinPageObjects.h"
#include "platform/core/Dialogs.h"

const TClassRef& TVelmoranClipboard::StaticClass()
{
    static const TClassRef ref(QStringLiteral("TVelmoranClipboard"), &TPersistent::StaticClass(),
                               [] { return std::make_unique<TVelmoranClipboard>(); });
    return ref;
}

TVelmoranClipboard::TVelmoranClipboard()
    : FObjects(this)
    , FPages(this)
    , FPopUps(this)
{
}

void TVelmoranClipboard::CopyObject(const TPageObject* object)
{
    if (!object)
        return;
    const TWItemClassRef* cls = FindWItemClass(object->ClassName());
    if (!cls)
        return; // only registered kinds are placed on pages
    // Copied aside first, so a failed copy keeps the object held before.
    TPageObjectsList copy;
    copy.Add(*cls)->Assign(object);
    // SwapItems moves the fresh copy into FObjects and re-owns its item; the object held before
    // ends in the local list and is freed with it.
    FObjects.SwapItems(copy);
}

QString TVelmoranClipboard::SingleInstanceMessage(const QString& displayName)
{
    return QStringLiteral("Only One of Clipboard item \"%1\" per page can exists.\rThis Page/PopUp all ready has \"%1\"")
        .arg(displayName);
}

QString TVelmoranClipboard::NotAllowedMessage(const QString& displayName, int kind)
{
    const QString ending = kind == ptPage ? QStringLiteral("can NOT added to a Page.") : QStringLiteral("can NOT added to a PopUp.");
    return QStringLiteral("Sorry.. but, Clipboard item \"%1\"\r").arg(displayName) + ending;
}

bool TVelmoranClipboard::PasteObject(TWCollection* target, int kind)
{
    if (!target || !HasObject())
        return false;
    const TPageObject* held = static_cast<const TPageObject*>(FObjects.Items(0));
    TWPageObjectRec rec;
    // GetWItemClassInfo fills rec only for a registered class within the registry's info slots;
    // otherwise rec keeps its own initial values.
    GetWItemClassInfo(held->ClassName(), rec);
    const TWItemClassRef* cls = FindWItemClass(held->ClassName());
    // An unregistered class is refused with the single-instance message too.
    if (!cls || !target->CanAddClass(*cls)) {
        ShowMessage(SingleInstanceMessage(rec.DisplayName));
        return false;
    }
    // An unknown kind is refused without a message, and only after the single-instance check.
    if (kind != ptPage && kind != ptPopUp)
        return false;
    if (!(kind == ptPage ? rec.InPages : rec.InPopups)) {
        ShowMessage(NotAllowedMessage(rec.DisplayName, kind));
        return false;
    }
    // A list of another item class could not hold the kind; refuse before adding anything.
    if (!cls->InheritsFrom(target->ItemClass()))
        return false;
    TWCollectionItem* pasted = target->Add(*cls);
    pasted->Assign(held);
    // The background is drawn first; the former first object takes its place at the end.
    if (pasted->InheritsFrom(TPageBackGround::StaticClass()))
        target->Exchange(0, target->Count() - 1);
    return true;
}

void TVelmoranClipboard::CopyPage(const TSkinPage* page)
{
    if (!page)
        return;
    // The held page is dropped before the new copy is made, so at most one page is held.
    FPages.Clear();
    FPages.Add()->Assign(page);
}

bool TVelmoranClipboard::PasteNewPage(TSkinPagesList* list)
{
    if (!list || !HasPage())
        return false;
    TSkinPage* page = list->Add();
    page->Assign(FPages.Items(0));
    // Example: pasting into a list of four pages appends a fifth, named "Page5" with FILENAME
    // "File_Page5".
    const QString number = QString::number(list->Count());
    page->SetNAME(QStringLiteral("Page") + number);
    page->SetFILENAME(QStringLiteral("File_Page") + number);
    return true;
}

bool TVelmoranClipboard::PasteIntoPage(TSkinPage* page)
{
    if (!page || !HasPage())
        return false;
    page->Assign(FPages.Items(0));
    return true;
}

void TVelmoranClipboard::CopyPopUp(const TSkinPopUp* popup)
{
    if (!popup)
        return;
    FPopUps.Clear();
    FPopUps.Add()->Assign(popup);
}

bool TVelmoranClipboard::PasteNewPopUp(TSkinPopUpsList* list)
{
    if (!list || !HasPopUp())
        return false;
    TSkinPopUp* popup = list->Add();
    popup->Assign(FPopUps.Items(0));
    // Only FILENAME is set; for example, a third popup gets "Popup_3".
    popup->SetFILENAME(QStringLiteral("Popup_") + QString::number(list->Count()));
    return true;
}

bool TVelmoranClipboard::PasteIntoPopUp(TSkinPopUp* popup)
{
    if (!popup || !HasPopUp())
        return false;
    popup->Assign(FPopUps.Items(0));
    return true;
}
