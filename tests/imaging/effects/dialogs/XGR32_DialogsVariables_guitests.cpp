/*
 * Checks on the real primary screen that a dialog with no stored position is centred.
 * StoreDialogPosition records where a dialog was left. RestoreDialogPosition then puts the next
 * dialog there, whatever its size.
 */
#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <gtest/gtest.h>

TEST(XGR32_DialogsVariables, EveryDialogOpensWhereTheLastOneClosed)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QDialog first;
    first.resize(200, 120);
    RestoreDialogPosition(&first);
    EXPECT_EQ(first.pos(), DialogPosition(screen, QSize(200, 120))) << "the first dialog is centred";
    // Half the screen minus half the 200 x 120 size, each rounded by nearbyint.
    EXPECT_EQ(first.pos(), QPoint(int(std::nearbyint(screen.width() / 2.0 - 100)),
                                  int(std::nearbyint(screen.height() / 2.0 - 60))));

    first.move(123, 77);
    StoreDialogPosition(&first);
    EXPECT_EQ(LastFormsPosX, 123);
    EXPECT_EQ(LastFormsPosY, 77);
    QDialog second;
    second.resize(300, 90);
    RestoreDialogPosition(&second);
    EXPECT_EQ(second.pos(), QPoint(123, 77));
    // Zeroed so later tests again find no stored position.
    LastFormsPosX = 0;
    LastFormsPosY = 0;
}
