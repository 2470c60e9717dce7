#pragma once
// Where a remembered IDE window is put: a pure function of the stored values, the window's
// current size and the screen size, so it can be checked without a display.

/** The window's left, top, width and height. */
struct TFormRect {
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
    friend bool operator==(const TFormRect&, const TFormRect&) = default;
};

/** The toolkit's largest width or height of a window (QWIDGETSIZE_MAX). */
constexpr int MaxWindowSide = (1 << 24) - 1;

/** A stored size as read from the settings file, which is outside data: a width beyond the work
 *  area's, or a height beyond the work area's less the title bar, is cut to it (and never beyond
 *  MaxWindowSide), so that no window is made larger than the screen can show. A width or
 *  height below 1 is left for PlaceIDEForm, which takes the window's current size for it. The
 *  place is kept: PlaceIDEForm centres one that lies off the screen. */
TFormRect CutStoredSize(TFormRect stored, TFormRect workArea, int titleHeight);

/** Corrects a stored place (already defaulted to the window's current values where a key
 *  was missing, and replaced by the shared tool position for shared windows):
 *  - a width or height below 1 takes the current size, centred on the screen;
 *  - X beyond screenWidth - 50 or Y beyond screenHeight - 60 centres that axis with the
 *    stored size;
 *  - a negative X or Y centres that axis with the current size.
 *  Centring rounds to the nearest integer with halves to even (361.5 gives 362). */
TFormRect PlaceIDEForm(TFormRect stored, int currentWidth, int currentHeight, int screenWidth, int screenHeight);

/** Brings a main window's place (its frame: title bar and border included) onto the screen's
 *  work area, keeping its size. A window that fits the work area is moved by the least that
 *  puts it wholly on it. One that does not fit is moved only when its title bar (the top
 *  titleHeight pixels) does not lie on the area from top to bottom or more than a quarter of
 *  it lies off the area, and then by the least that puts it on the area, its top-left corner
 *  on it where it is larger. A place wholly on the area is kept as it is. */
TFormRect KeepOnWorkArea(TFormRect place, TFormRect workArea, int titleHeight);

/** The place that centres a window (its frame) of width x height on the work area, its size
 *  cut down to the area's where it is larger. Centring rounds halves to even. */
TFormRect CentreOnWorkArea(int width, int height, TFormRect workArea);
