// The TColor32 editor in the inspector on a test component's colour: by name from the list, by
// typed text and through the colour window, whose Apply reaches the property only while the
// inspector still has the editor the window was opened from.

#include "designer/inspector/ExtraTColor32EditorForm.h"

#include "common/Grabs.h"
#include "common/QtPrinters.h"
#include "designer/inspector/ExtraTColor32PropertyEditor.h"
#include "designer/support/DesignerTestSupport.h"
#include "designer/support/InspectorTestHost.h"
#include "designer/support/PropertyEditorTestObjects.h"
#include "imaging/colour/XGR32_Panel32.h"
#include "imaging/colour/xHSL_RingPickerControls.h"
#include "imaging/colour/xHSL_RingPickerFrame.h"
#include "kernel/IDEFormRegistry.h"
#include "platform/core/Dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

using DesignerTest::TInspectorHost;
using DesignerTest::TSwatchTestObject;

namespace {

class Color32Window : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DesignerTest::RegisterInspectorTables(); }
    void TearDown() override
    {
        if (Color32EditorFormExists())
            Color32EditorForm().close();
    }

    /** The colour window opened from the inspector's Color32 row. */
    TColor32EditorForm& Open(TInspectorHost& host)
    {
        host.OpenDialog(QStringLiteral("Color32"));
        return Color32EditorForm();
    }
    static void TypeAndSet(TColor32EditorForm& form, const QString& text)
    {
        form.edtColorValue->setText(text);
        QTest::mouseClick(form.FlatArrowButton1, Qt::LeftButton);
    }
};

} // namespace

TEST_F(Color32Window, ByNameFromTheListWithItsSwatches)
{
    TSwatchTestObject object;
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    EXPECT_EQ(host.Value(QStringLiteral("Color32")), QStringLiteral("clGray32"));

    TInspectorValueEditor* cell = host.ClickValue(QStringLiteral("Color32"));
    ASSERT_NE(cell, nullptr);
    QComboBox* list = cell->ComboBox();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 22);
    const int trBlue = list->findText(QStringLiteral("clTrBlue32"));
    ASSERT_EQ(trBlue, 21);
    list->setCurrentIndex(trBlue);
    emit list->activated(trBlue);
    EXPECT_EQ(object.Color32(), 0x7F0000FFu);
    EXPECT_EQ(host.Value(QStringLiteral("Color32")), QStringLiteral("clTrBlue32"));
    EXPECT_EQ(host.Changes, QStringList{QStringLiteral("Color32")});

    // The drop-down as the user sees it: a swatch beside every name.
    list->showPopup();
    QApplication::processEvents();
    QWidget* popup = list->view()->window();
    SaveGrab(*popup, QStringLiteral("color32-list.png"));
    list->hidePopup();
}

TEST_F(Color32Window, ByTypedTextAndWhatUnreadableTextGives)
{
    TSwatchTestObject object;
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    const struct {
        const char* Typed;
        TColor32 Stored;
        const char* Shown;
    } cases[] = {
        {"$12345678", 0x12345678u, "$12345678"},
        {"7f0000ff", 0x7F0000FFu, "clTrBlue32"},
        {"  clGray32 ", 0xFF7F7F7Fu, "clGray32"},
        // In the cell, text that names no colour is opaque black, as typed names always were.
        {"clgray32", 0xFF000000u, "clBlack32"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(host.SetText(QStringLiteral("Color32"), QLatin1String(c.Typed))) << c.Typed;
        EXPECT_EQ(object.Color32(), c.Stored) << c.Typed;
        EXPECT_EQ(host.Value(QStringLiteral("Color32")), QLatin1String(c.Shown)) << c.Typed;
    }
    EXPECT_EQ(host.Changes.size(), 4);
}

TEST_F(Color32Window, ThroughTheWindowWithApply)
{
    TScriptedDialogsGuard dialogs;
    TSwatchTestObject object;
    object.SetColor32(0x80FF0000u);
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    TColor32EditorForm& form = Open(host);
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("TColor32 Editor"));
    EXPECT_EQ(form.IDEFormType(), TCommonIDEFormType::CFTEditor);
    EXPECT_EQ(form.EditedObject(), &object);
    EXPECT_EQ(form.StaticText1->text(), QStringLiteral("Swatch1.Color32"));
    EXPECT_EQ(form.StaticText1->toolTip(), QStringLiteral("Edit: Swatch1.Color32"));
    EXPECT_EQ(form.CurrentColor(), 0x80FF0000u);
    EXPECT_EQ(form.edtColorValue->text(), QStringLiteral("$80FF0000"));
    EXPECT_EQ(form.PickerFrame->SelectedColor(), 0x80FF0000u);
    EXPECT_EQ(form.cColorPanel->Panel().FillColor(), 0x80FF0000u);

    // The red slider: its spin edit, the frame, the window's colour, the swatch and the text.
    form.PickerFrame->Slider(0).setValue(128);
    EXPECT_EQ(form.PickerFrame->NumberBox(0).value(), 128);
    EXPECT_EQ(form.PickerFrame->SelectedColor(), 0x80800000u);
    EXPECT_EQ(form.CurrentColor(), 0x80800000u);
    EXPECT_EQ(form.cColorPanel->Panel().FillColor(), 0x80800000u);
    EXPECT_EQ(form.edtColorValue->text(), QStringLiteral("$80800000"));
    EXPECT_EQ(object.Color32(), 0x80FF0000u);
    form.cButtonUpdate->trigger();
    EXPECT_EQ(object.Color32(), 0x80800000u);
    EXPECT_EQ(host.Value(QStringLiteral("Color32")), QStringLiteral("$80800000"));
    EXPECT_EQ(host.Changes, QStringList{QStringLiteral("Color32")});
    EXPECT_TRUE(form.isVisible());

    // Typed hexadecimal text and the arrow button: the ring, the sliders and the spin edits.
    TypeAndSet(form, QStringLiteral("$40FF8000"));
    EXPECT_EQ(form.CurrentColor(), 0x40FF8000u);
    EXPECT_EQ(form.PickerFrame->Picker().Picker().SelectedColor(), 0x40FF8000u);
    EXPECT_EQ(form.PickerFrame->Slider(1).value(), 0x80);
    EXPECT_EQ(form.PickerFrame->NumberBox(3).value(), 0x40);

    // Text that is no integer: the conversion error, and the colour stays.
    TypeAndSet(form, QStringLiteral("$40FF80zz"));
    ASSERT_FALSE(dialogs->Calls().empty());
    EXPECT_EQ(dialogs->Calls().back().Kind, QStringLiteral("MessageDlg"));
    EXPECT_EQ(dialogs->Calls().back().Text, QStringLiteral("'$40FF80zz' is not a valid integer value"));
    EXPECT_EQ(form.CurrentColor(), 0x40FF8000u);
    EXPECT_EQ(form.PickerFrame->SelectedColor(), 0x40FF8000u);

    form.cButtonOk->trigger();
    EXPECT_EQ(object.Color32(), 0x40FF8000u);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(host.Changes.size(), 2);
}

TEST_F(Color32Window, CloseLeavesThePropertyAndApplyWaitsForTheNextOpening)
{
    TSwatchTestObject object;
    object.SetColor32(0xFF00FF00u);
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    TColor32EditorForm& form = Open(host);
    form.PickerFrame->Slider(2).setValue(0x33);
    form.cButtonCancel->trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.PropEditor(), nullptr);
    EXPECT_EQ(object.Color32(), 0xFF00FF00u);
    form.ApplyColor();
    EXPECT_EQ(object.Color32(), 0xFF00FF00u);
    EXPECT_TRUE(host.Changes.isEmpty());

    // Reopened: the window starts from the property again and writes once more.
    Open(host);
    EXPECT_EQ(form.CurrentColor(), 0xFF00FF00u);
    form.PickerFrame->Slider(2).setValue(0x33);
    form.cButtonUpdate->trigger();
    EXPECT_EQ(object.Color32(), 0xFF00FF33u);
}

TEST_F(Color32Window, ApplyAfterTheInspectorDroppedItsEditorDoesNothing)
{
    auto object = std::make_unique<TSwatchTestObject>();
    object->SetColor32(0xFF112233u);
    TInspectorHost host(*object);
    ASSERT_TRUE(host.Exposed);
    TColor32EditorForm& form = Open(host);
    ASSERT_NE(form.PropEditor(), nullptr);
    form.PickerFrame->Slider(0).setValue(0);

    // Another object inspected: the old editor is gone, the old object may go too.
    TSwatchTestObject other;
    host.Frame.InspectObject(&other);
    object.reset();
    EXPECT_EQ(form.PropEditor(), nullptr);
    form.cButtonUpdate->trigger();
    EXPECT_EQ(other.Color32(), 0xFF7F7F7Fu);
    EXPECT_TRUE(host.Changes.isEmpty());
}

TEST_F(Color32Window, TheClosingRoutinesCloseIt)
{
    TSwatchTestObject object;
    TSwatchTestObject another;
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    TColor32EditorForm& form = Open(host);
    // It edits a component: another component's going leaves it open.
    CloseEditorsForObject(&another);
    EXPECT_TRUE(form.isVisible());
    CloseEditorsForObject(&object);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.PropEditor(), nullptr);

    Open(host);
    CloseAllEditorForms();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Color32Window, AnObjectThatIsNoComponentIsNamedByItsPropertyAlone)
{
    DesignerTest::TPlainSwatchObject object;
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    TColor32EditorForm& form = Open(host);
    EXPECT_EQ(form.StaticText1->text(), QStringLiteral("Color32"));
    EXPECT_EQ(form.StaticText1->toolTip(), QStringLiteral("Edit: Color32"));
}

TEST_F(Color32Window, GrabOfTheWindow)
{
    TSwatchTestObject object;
    object.SetColor32(0x80FF8000u);
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    TColor32EditorForm& form = Open(host);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QImage shot = form.grab().toImage();
    SaveGrab(shot, QStringLiteral("color32-window.png"));
    SaveGrab(host.Frame, QStringLiteral("color32-inspector.png"));
    // The swatch shows the translucent colour over its checkerboard: not one flat colour.
    const QImage swatch = form.cColorPanel->grab().toImage();
    const QColor a = swatch.pixelColor(4, 4);
    const QColor b = swatch.pixelColor(12, 4);
    EXPECT_NE(a, b);
}
