#pragma once
// Small inspected classes for the property inspector's tests: a widget with one property of
// every kind (a read-only one, a nested font object, a setter that refuses negative values) and
// two button classes below it, plus an unrelated class.

#include "platform/core/ClassRef.h"
#include "platform/core/Colors.h"
#include "platform/core/Exceptions.h"

#include <memory>

enum class TSampleAlign { saLeft, saRight, saCenter };

class TSampleFont : public TPersistent {
    DECLARE_CLASSREF()
public:
    QString Name = QStringLiteral("Arial");
    int Size = 8;
};

class TSampleWidget : public TPersistent {
    DECLARE_CLASSREF()
public:
    TSampleWidget();
    QString Caption = QStringLiteral("Hello");
    int Width = 10;
    bool Visible = true;
    TSampleAlign Align = TSampleAlign::saLeft;
    TColor Color = clWhite;
    /** Published with the default 0. */
    int Tag = 0;
    /** Published read-only as "Id". */
    QString Id = QStringLiteral("W1");
    /** Published as "Strict": the setter raises "Strict must not be negative" for a negative
     *  value and keeps the old one. */
    int Strict = 1;
    std::unique_ptr<TSampleFont> Font;
    /** How often a setter ran. */
    int Sets = 0;
};

class TSampleButton : public TSampleWidget {
    DECLARE_CLASSREF()
public:
    int Command = 0;
};

class TSampleUserButton : public TSampleButton {
    DECLARE_CLASSREF()
};

class TSampleOther : public TPersistent {
    DECLARE_CLASSREF()
public:
    int Width = 3;
};
