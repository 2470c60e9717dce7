#pragma once
// The designer's own clipboard (not the system's): at most one page object, one page and one
// popup, each held as a full copy, images included.

#include "document/XSkin.h"

/** Where a pasted object goes: a page or a popup. */
enum TPasteTarget : int { ptPage = 0, ptPopUp = 1 };

class TVelmoranClipboard : public TPersistent {
    DECLARE_CLASSREF()
public:
    TVelmoranClipboard();
    TVelmoranClipboard(const TVelmoranClipboard&) = delete;
    TVelmoranClipboard& operator=(const TVelmoranClipboard&) = delete;

    TPageObjectsList& Objects() { return FObjects; }
    TSkinPagesList& Pages() { return FPages; }
    TSkinPopUpsList& PopUps() { return FPopUps; }

    /** Holds a copy of the object (of its registered kind) in place of the last one. */
    void CopyObject(const TPageObject* object);
    bool HasObject() const { return FObjects.Count() > 0; }
    /** Appends a copy of the held object to target when its kind may be added there (single
     *  instance, pages, popups); a background goes to position 0. A refusal is told in a
     *  message box and answers False; kind is ptPage or ptPopUp. */
    bool PasteObject(TWCollection* target, int kind);

    void CopyPage(const TSkinPage* page);
    bool HasPage() const { return FPages.Count() > 0; }
    /** A copy at the end of list, named "Page" and "File_Page" with the new page count. */
    bool PasteNewPage(TSkinPagesList* list);
    /** Replaces the page's objects, NAME, FILENAME and SCREENTYPE with the held page's. */
    bool PasteIntoPage(TSkinPage* page);

    void CopyPopUp(const TSkinPopUp* popup);
    bool HasPopUp() const { return FPopUps.Count() > 0; }
    /** A copy at the end of list, its FILENAME "Popup_" with the new popup count. */
    bool PasteNewPopUp(TSkinPopUpsList* list);
    bool PasteIntoPopUp(TSkinPopUp* popup);

    /** "Only One of Clipboard item "<D>" per page can exists." CR "This Page/PopUp all ready has "<D>"" */
    static QString SingleInstanceMessage(const QString& displayName);
    /** "Sorry.. but, Clipboard item "<D>"" CR "can NOT added to a Page." / "... PopUp." */
    static QString NotAllowedMessage(const QString& displayName, int kind);

private:
    TPageObjectsList FObjects;
    TSkinPagesList FPages;
    TSkinPopUpsList FPopUps;
};
