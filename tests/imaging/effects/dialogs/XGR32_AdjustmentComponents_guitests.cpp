// The adjustment dialog components: no bitmap makes no dialog; each opens its own dialog (its
// caption, the entry asked for, above the window it is placed on) and answers OK; the dialog is
// made once and keeps its values; two components make two dialogs; a dialog goes with its owner.
#include "imaging/effects/dialogs/XGR32_AdjustmentComponents.h"

#include "common/ModalSteps.h"
#include "imaging/effects/XGR32_ColorShifts.h"
#include "imaging/effects/dialogs/XGR32_DlgColorAdj.h"
#include "imaging/effects/dialogs/XGR32_DlgContrastAdj.h"
#include "imaging/effects/dialogs/XGR32_DlgCurvesAdj.h"
#include "imaging/effects/dialogs/XGR32_DlgEffectsAdj.h"
#include "imaging/effects/dialogs/XGR32_DlgGradient.h"
#include "imaging/effects/dialogs/XGR32_DlgMakeShadow.h"
#include "imaging/effects/dialogs/XGR32_DlgMatrixEffectsAdj.h"
#include "imaging/support/AdjustmentDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <string>
#include <utility>

namespace {

using VelmoranTests::OnModal;

// One execute of one component, and the dialog it made (none yet: nullptr).
struct TComponentCase {
    // The text the dialog's window title must start with.
    const char* Caption;
    // Runs the component on a bitmap; true only when its dialog closes with OK.
    std::function<bool(TBitmap32*)> Execute;
    // The dialog the component holds now, cast to QDialog so every case compares alike.
    std::function<QDialog*()> Form;
};

// The seven components and the three executes of the colour one, on their own instances.
struct TAllComponents {
    // Every component gets the same owner, so each dialog it makes should be parented to that
    // widget.
    explicit TAllComponents(QWidget* owner = nullptr)
        : Matrix(owner), Effects(owner), Color(owner), Contrast(owner), Curves(owner), Shadow(owner), Gradient(owner)
    {
    }
    // The matrix and standard effects components take index as the entry to open on; the seven
    // other cases ignore it.
    std::vector<TComponentCase> Cases(int index)
    {
        return {
            {"Custom Matrix Effects", [this, index](TBitmap32* b) { return Matrix.Execute(b, index); },
             [this] { return static_cast<QDialog*>(Matrix.Form()); }},
            {"Standard Effects", [this, index](TBitmap32* b) { return Effects.Execute(b, index); },
             [this] { return static_cast<QDialog*>(Effects.Form()); }},
            {"Adjust RGB Color", [this](TBitmap32* b) { return Color.ExecuteRGB(b); },
             [this] { return static_cast<QDialog*>(Color.FormRGB()); }},
            {"Adjust HSL Color", [this](TBitmap32* b) { return Color.ExecuteHSL(b); },
             [this] { return static_cast<QDialog*>(Color.FormHSL()); }},
            {"Adjust CMYK Color", [this](TBitmap32* b) { return Color.ExecuteCMYK(b); },
             [this] { return static_cast<QDialog*>(Color.FormCMYK()); }},
            {"Adjust Contrast", [this](TBitmap32* b) { return Contrast.Execute(b); },
             [this] { return static_cast<QDialog*>(Contrast.Form()); }},
            {"Adjust Curves", [this](TBitmap32* b) { return Curves.Execute(b); },
             [this] { return static_cast<QDialog*>(Curves.Form()); }},
            {"Make Shadow", [this](TBitmap32* b) { return Shadow.Execute(b); },
             [this] { return static_cast<QDialog*>(Shadow.Form()); }},
            {"Gradient", [this](TBitmap32* b) { return Gradient.Execute(b); },
             [this] { return static_cast<QDialog*>(Gradient.Form()); }},
        };
    }

    // The lambdas from Cases capture this, so the cases must not outlive the TAllComponents they
    // came from.
    TCompMatrixEffectsAdj Matrix;
    TCompEffectsAdj Effects;
    TCompColorAdj Color;
    TCompContrastAdj Contrast;
    TCompCurvesAdj Curves;
    TCompMakeShadow Shadow;
    TCompGradient Gradient;
};

TEST(AdjustmentComponents, NoBitmapAnswersFalseAndMakesNoDialog)
{
    TDialogPositionScope scope;
    bool shown = false;
    // Any dialog shown would set the flag and be cancelled at once, instead of waiting for input.
    SetModalHook([&](QDialog& d) {
        shown = true;
        d.done(mrCancel);
    });
    TAllComponents components;
    for (const TComponentCase& c : components.Cases(3)) {
        EXPECT_FALSE(c.Execute(nullptr)) << c.Caption;
        EXPECT_EQ(c.Form(), nullptr) << c.Caption;
    }
    EXPECT_FALSE(shown);
    // Clears the hook so it is not left in place for later tests.
    SetModalHook({});
}

TEST(AdjustmentComponents, EachOpensItsOwnDialogAboveItsOwnerAndAnswersOK)
{
    TDialogPositionScope scope;
    QWidget owner;
    TAllComponents components(&owner);
    // Both passes use the same components. The Cancel pass makes each dialog and the OK pass
    // reopens it, and Form must name the opened dialog both times.
    for (int closeWith : {mrCancel, mrOk}) {
        for (const TComponentCase& c : components.Cases(5)) {
            SCOPED_TRACE(c.Caption);
            TBitmap32 bitmap;
            FillTestPicture(bitmap, 24, 16, 7);
            QDialog* opened = nullptr;
            OnModal<QDialog>([&](QDialog& dialog) {
                opened = &dialog;
                EXPECT_EQ(dialog.parentWidget(), &owner);
                EXPECT_TRUE(dialog.isWindow());
                // Only the start of the title is compared, so text may follow the caption.
                EXPECT_EQ(dialog.windowTitle().left(int(strlen(c.Caption))), QString::fromLatin1(c.Caption));
                dialog.done(closeWith);
            });
            EXPECT_EQ(c.Execute(&bitmap), closeWith == mrOk);
            EXPECT_NE(opened, nullptr);
            EXPECT_EQ(c.Form(), opened);
        }
    }
}

TEST(AdjustmentComponents, TheEffectDialogsOpenOnTheEntryAskedFor)
{
    TDialogPositionScope scope;
    TCompMatrixEffectsAdj matrix;
    TCompEffectsAdj effects;
    // Outside 0..27 the dialogs open on "No Filtering".
    for (const auto& [asked, shown] : {std::pair{5, 5}, std::pair{27, 27}, std::pair{28, 0}, std::pair{-1, 0}}) {
        TBitmap32 bitmap;
        FillTestPicture(bitmap, 24, 16, 3);
        // -2 is no entry, so a dialog that never opened fails the check.
        int matrixEntry = -2;
        int effectEntry = -2;
        OnModal<TMatrixEffectsCTRLForm>([&](TMatrixEffectsCTRLForm& f) {
            matrixEntry = f.ItemIndex();
            f.CancelButton->click();
        });
        // The dialog is cancelled, so Execute answers false.
        EXPECT_FALSE(matrix.Execute(&bitmap, asked));
        OnModal<TEffectsCTRLForm>([&](TEffectsCTRLForm& f) {
            effectEntry = f.ItemIndex();
            f.CancelButton->click();
        });
        EXPECT_FALSE(effects.Execute(&bitmap, asked));
        EXPECT_EQ(matrixEntry, shown) << asked;
        EXPECT_EQ(effectEntry, shown) << asked;
    }
}

TEST(AdjustmentComponents, TheSecondExecuteReusesTheDialogWithItsValuesPreviewedAtOnce)
{
    TDialogPositionScope scope;
    TCompColorAdj color;
    TBitmap32 bitmap;
    FillTestPicture(bitmap, 32, 20, 11);
    TBitmap32 expected;
    expected.Assign(bitmap);
    // The same values applied by AdjustRGBChannels to a copy give the pixels the dialog must
    // produce.
    AdjustRGBChannels(expected, 40, 0, -25);

    OnModal<TColorCtrlFormRGB>([](TColorCtrlFormRGB& f) {
        f.Row(1).SetValue(40);
        f.Row(3).SetValue(-25);
        f.OKButton->click();
    });
    ASSERT_TRUE(color.ExecuteRGB(&bitmap));
    EXPECT_TRUE(SamePixels(bitmap, expected));
    TColorCtrlFormRGB* first = color.FormRGB();
    ASSERT_NE(first, nullptr);

    TBitmap32 before;
    before.Assign(bitmap);
    // Applied a second time: the reopened dialog previews the kept 40 and -25 on the bitmap that
    // was already adjusted once.
    AdjustRGBChannels(expected, 40, 0, -25);
    OnModal<TColorCtrlFormRGB>([&](TColorCtrlFormRGB& f) {
        EXPECT_EQ(&f, first);
        EXPECT_EQ(f.Row(1).IntValue(), 40);
        EXPECT_EQ(f.Row(3).IntValue(), -25);
        // Checked before any control moves, so the preview must come from the opening alone.
        EXPECT_TRUE(SamePixels(bitmap, expected)) << "the kept values previewed as the dialog opens";
        f.CancelButton->click();
    });
    EXPECT_FALSE(color.ExecuteRGB(&bitmap));
    EXPECT_EQ(color.FormRGB(), first);
    // Cancel puts back the bitmap as it was before this execute, not the original picture.
    EXPECT_TRUE(SameBitmap(bitmap, before));
}

namespace {

// A window shown and made active, as the user would leave it.
void ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    // Waits until the window system reports the window active, and fails the test otherwise.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The ways a dialog is closed: its buttons, the close box and Escape.
const std::pair<const char*, std::function<void(QDialog&)>> CloseWays[] = {
    {"OK", [](QDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton); }},
    {"Cancel", [](QDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("CancelButton")), Qt::LeftButton); }},
    {"close box", [](QDialog& d) { d.close(); }},
    {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
};

} // namespace

// After a Cancel the next opening had the focus on Cancel, so that Enter cancelled: every
// opening of every dialog has OK as its default button.
TEST(AdjustmentComponents, EnterPressesOKAtEveryOpeningAlsoAfterACancel)
{
    TDialogPositionScope scope;
    QWidget owner;
    owner.resize(300, 200);
    // The owner is shown and active, as a real editing window would be, so focus inside the dialog
    // behaves as it does for a user.
    ShowActive(owner);
    TAllComponents components(&owner);
    for (const TComponentCase& c : components.Cases(5)) {
        SCOPED_TRACE(c.Caption);
        TBitmap32 bitmap;
        FillTestPicture(bitmap, 24, 16, 5);
        // Three openings of the same dialog: the first cancels and the next two must accept with
        // Enter.
        for (int opening = 0; opening < 3; ++opening) {
            bool defaultOK = false;
            OnModal<QDialog>([&](QDialog& dialog) {
                auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("OKButton"));
                auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("CancelButton"));
                defaultOK = ok->isDefault();
                if (opening == 0) {
                    // The user clicks Cancel, which takes the focus as it is pressed.
                    cancel->setFocus(Qt::MouseFocusReason);
                    cancel->click();
                    return;
                }
                // Enter goes to the control that has the dialog's focus.
                QWidget* focused = dialog.focusWidget();
                EXPECT_NE(focused, cancel);
                // A focused push button in a dialog takes Enter for itself, so the focus must not
                // rest on any button.
                EXPECT_FALSE(qobject_cast<QAbstractButton*>(focused)) << "a button would take Enter: " << (focused ? focused->objectName().toStdString() : "");
                QTest::keyClick(focused ? focused : &dialog, Qt::Key_Return);
            });
            // Only opening 0 cancels; openings 1 and 2 must return true through Enter alone.
            EXPECT_EQ(c.Execute(&bitmap), opening > 0) << "opening " << opening;
            EXPECT_TRUE(defaultOK) << "opening " << opening;
        }
    }
}

// When a dialog closes, the window it works for is active again, however it was closed, even
// where the window system hands the focus to another window (the main window behind a tool
// window) as the dialog goes: Alt+F4 then began to close the whole program.
TEST(AdjustmentComponents, TheWindowTheDialogWorksForIsActiveAgainAfterItCloses)
{
    TDialogPositionScope scope;
    QWidget main;
    main.resize(400, 300);
    ShowActive(main);
    // A tool window kept on top, the kind of owner that the focus can leave for the main window.
    QWidget owner(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    owner.resize(300, 200);
    ShowActive(owner);
    TAllComponents components(&owner);
    for (const TComponentCase& c : components.Cases(3))
        for (const auto& [way, close] : CloseWays) {
            SCOPED_TRACE(std::string(c.Caption) + ", " + way);
            TBitmap32 bitmap;
            FillTestPicture(bitmap, 24, 16, 9);
            // Inside the hook, the finished handler activates main as the dialog closes, standing
            // in for the window system's choice.
            OnModal<QDialog>([&, close = close](QDialog& dialog) {
                // The window system's choice once the dialog is gone: the main window.
                QObject::connect(&dialog, &QDialog::finished, &main, [&main] { main.activateWindow(); });
                close(dialog);
            });
            c.Execute(&bitmap);
            // Whatever way the dialog was closed, the owner must end up active, not main.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&owner));
            EXPECT_EQ(QApplication::activeWindow(), &owner);
        }
}

TEST(AdjustmentComponents, TwoComponentsMakeTwoDialogs)
{
    TDialogPositionScope scope;
    TCompColorAdj one;
    TCompColorAdj two;
    TCompContrastAdj contrastOne;
    TCompContrastAdj contrastTwo;
    TBitmap32 bitmap;
    FillTestPicture(bitmap, 8, 8, 1);
    // Every dialog is cancelled at once; the test checks only which forms exist afterwards.
    const auto cancel = [](QDialog& d) { d.done(mrCancel); };
    for (const auto& execute : std::initializer_list<std::function<bool()>>{
             [&] { return one.ExecuteRGB(&bitmap); }, [&] { return two.ExecuteRGB(&bitmap); },
             [&] { return one.ExecuteHSL(&bitmap); }, [&] { return one.ExecuteCMYK(&bitmap); },
             [&] { return contrastOne.Execute(&bitmap); }, [&] { return contrastTwo.Execute(&bitmap); }}) {
        OnModal<QDialog>(cancel);
        execute();
    }
    EXPECT_NE(one.FormRGB(), nullptr);
    EXPECT_NE(two.FormRGB(), nullptr);
    EXPECT_NE(static_cast<QDialog*>(one.FormRGB()), static_cast<QDialog*>(two.FormRGB()));
    // two never ran ExecuteHSL, so its HSL form is still null: each execute kind makes its own
    // form, only when run.
    EXPECT_EQ(two.FormHSL(), nullptr);
    EXPECT_NE(one.FormHSL(), nullptr);
    EXPECT_NE(one.FormCMYK(), nullptr);
    // Each contrast component made its own dialog, so their forms differ.
    EXPECT_NE(contrastOne.Form(), contrastTwo.Form());
}

TEST(AdjustmentComponents, ADialogGoesWithItsOwnerAndTheNextExecuteMakesAnother)
{
    TDialogPositionScope scope;
    // Held by unique_ptr so the owner can be destroyed partway through the test.
    auto owner = std::make_unique<QWidget>();
    TCompContrastAdj contrast(owner.get());
    TBitmap32 bitmap;
    FillTestPicture(bitmap, 8, 8, 2);
    OnModal<TContrastCTRLForm>([](TContrastCTRLForm& f) { f.CancelButton->click(); });
    contrast.Execute(&bitmap);
    ASSERT_NE(contrast.Form(), nullptr);
    EXPECT_EQ(contrast.Form()->parentWidget(), owner.get());
    // Destroying the owner destroys the dialog parented to it, and the component then reports
    // neither.
    owner.reset();
    EXPECT_EQ(contrast.Form(), nullptr);
    EXPECT_EQ(contrast.Owner(), nullptr);
    OnModal<TContrastCTRLForm>([](TContrastCTRLForm& f) {
        // With no owner left, the newly made dialog has no parent.
        EXPECT_EQ(f.parentWidget(), nullptr);
        f.OKButton->click();
    });
    EXPECT_TRUE(contrast.Execute(&bitmap));
    EXPECT_NE(contrast.Form(), nullptr);
}

} // namespace
