#pragma once
// Small skins for the tester's tests: pages and popups of flat-coloured pictures and buttons.

#include "platform/gfx/Color32.h"

#include <QString>
#include <set>

class TPageObject;
class TPagePicture;
class TPageLABEL;
class TSkinCollectionItem;
class TSkinComponent;
class TSkinPage;
class TSkinPopUp;
class TUserButton;
class TUserMaskedButton;

namespace DesignerTest {

TSkinPage* AddPage(TSkinComponent& skin, const QString& name, int screenType = 0);
/** A popup at (left, top) with its three closing rules (CLOSE_INDICATOR 0). */
TSkinPopUp* AddPopUp(TSkinComponent& skin, int left, int top, int closeAnyCommand, int closeFocusLost,
                     int closeOtherPopUps);
/** A picture of w x h pixels of one colour at (x, y). */
TPagePicture* AddPicture(TSkinCollectionItem& item, int x, int y, int w, int h, TColor32 color);
/** A button of w x h pixels of one colour at (x, y), with a command and its UID; with a
 *  pressed colour its pressed image is of that colour, else empty. */
TUserButton* AddButton(TSkinCollectionItem& item, int x, int y, int w, int h, int command, const QString& uid,
                       TColor32 color, TColor32 pressedColor = 0);
/** A masked button as AddButton, with fully opaque masks. */
TUserMaskedButton* AddMaskedButton(TSkinCollectionItem& item, int x, int y, int w, int h, int command,
                                   const QString& uid, TColor32 color, TColor32 pressedColor = 0);
TPageLABEL* AddLabel(TSkinCollectionItem& item, int x, int y, int w, int h, const QString& text);

/** Every page object of the skin, in its pages and popups: a view's object outside it was freed. */
std::set<const TPageObject*> ObjectsOfSkin(const TSkinComponent& skin);

} // namespace DesignerTest
