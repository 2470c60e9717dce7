#pragma once
// What the settings dialog's sample inspector shows: the dialog's own page control as an
// object with published, read-only properties (its place and size, its font, the active
// page and its caption ...), so that the sample has real rows of every kind - plain values,
// object references with their own rows, categories - in the colours being chosen.
//
// The classes are named as the toolkit's classes they describe ("TPageControl", "TTabSheet",
// "TFont"), since those are the names the inspector writes for object values. Each reads the
// widget whenever the inspector asks; a widget that is gone reads as empty.

#include "platform/core/ClassRef.h"

#include <QPointer>
#include <QString>

class QTabWidget;

/** The font of the page control. */
class TPageControlFontInfo : public TPersistent {
    DECLARE_CLASSREF()
public:
    explicit TPageControlFontInfo(const QPointer<QTabWidget>& pages) : FPages(pages) {}
    QString Name() const;
    int Size() const;
    bool Bold() const;
    bool Italic() const;

private:
    const QPointer<QTabWidget>& FPages;
};

/** The page the page control shows. */
class TTabSheetInfo : public TPersistent {
    DECLARE_CLASSREF()
public:
    explicit TTabSheetInfo(const QPointer<QTabWidget>& pages) : FPages(pages) {}
    QString Caption() const;
    int PageIndex() const;
    bool TabVisible() const;

private:
    const QPointer<QTabWidget>& FPages;
};

class TPageControlInfo : public TPersistent {
    DECLARE_CLASSREF()
public:
    explicit TPageControlInfo(QTabWidget* pages = nullptr);
    TPageControlInfo(const TPageControlInfo&) = delete;
    TPageControlInfo& operator=(const TPageControlInfo&) = delete;

    TTabSheetInfo& ActivePage() { return FActivePage; }
    bool Enabled() const;
    TPageControlFontInfo& Font() { return FFont; }
    int Height() const;
    QString Hint() const;
    int Left() const;
    QString Name() const;
    int PageCount() const;
    int TabIndex() const;
    int Top() const;
    bool Visible() const;
    int Width() const;

private:
    QPointer<QTabWidget> FPages;
    TTabSheetInfo FActivePage{FPages};
    TPageControlFontInfo FFont{FPages};
};
