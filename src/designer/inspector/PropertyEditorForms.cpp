/*
 * Provides the helpers and the window frame that the property editor windows build on.
 * ComponentQualifiedText prefixes a component's Name, read through its published property.
 * AddToolAction makes one tool bar action whose handler runs under RunGuarded. TPictureToolWindow
 * assembles the editor window, its zero-margin column and a tool bar of eight actions whose
 * handlers call the window's virtual methods. A subclass therefore supplies only the apply, file,
 * clipboard and clear steps and adds its widgets to Column() below the bar.
 */
#include "designer/inspector/PropertyEditorForms.h"

#include "designer/app/ProgramModule.h"
#include "platform/core/ClassRef.h"
#include "platform/widgets/UiBoundary.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

QString ComponentQualifiedText(const TPersistent* object, const QString& text)
{
    if (!IsComponentObject(object))
        return text;
    const TPropInfo* name = object->ClassType().FindProperty(QStringLiteral("Name"));
    // A class without a Name property, or one whose property has no getter, gives an empty name,
    // so the result then starts with the dot: ".Picture" for the text "Picture".
    const QString componentName = name && name->Get ? name->Get(*object).toString() : QString();
    return componentName + u'.' + text;
}

QAction* AddToolAction(QToolBar& bar, const QString& objectName, const QString& caption, int image,
                       std::function<void()> handler)
{
    auto* action = bar.addAction(caption);
    action->setObjectName(objectName);
    action->setToolTip(caption);
    // The icon is set only when the skin module exists and image is not negative. The three
    // closing and apply buttons pass -1 and stay text only.
    if (const TSkinModule* module = SkinModule(); module && image >= 0)
        action->setIcon(module->ImageList1.Icon(image));
    // The handler is moved into the lambda, so the connection owns its copy. The bar is the
    // connection's context object, so the connection ends when the bar is destroyed.
    QObject::connect(action, &QAction::triggered, &bar, [handler = std::move(handler)] { RunGuarded(handler); });
    return action;
}

TPictureToolWindow::TPictureToolWindow(const QString& objectName, const QString& caption,
                                       const QString& applyName, QWidget* parent)
    : TCommonIDEForm(parent)
{
    SetIDEFormType(TCommonIDEFormType::CFTEditor);
    // With this attribute, the close() in ToolOkClick and ToolCancelClick also frees the window
    // once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(objectName);
    setWindowTitle(caption);
    SetBorderStyle(TFormBorderStyle::bsSizeToolWin);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    SetPosition(TPosition::poScreenCenter);

    FColumn = new QVBoxLayout(this);
    FColumn->setContentsMargins(0, 0, 0, 0);
    FColumn->setSpacing(0);

    using namespace ImageList1Index;
    // The bar is the first widget of the column, so anything a subclass adds through Column() lies
    // below it.
    QToolBar& bar = *(ToolBar1 = new QToolBar(this));
    bar.setObjectName(QStringLiteral("ToolBar1"));
    bar.setIconSize(QSize(16, 16));
    // The handlers are virtual: each runs the window's own when the button is pressed.
    ToolOk = AddToolAction(bar, QStringLiteral("ToolOk"), QStringLiteral("Apply and Close"), -1,
                           [this] { ToolOkClick(); });
    ToolCancel = AddToolAction(bar, QStringLiteral("ToolCancel"), QStringLiteral("Close"), -1,
                               [this] { ToolCancelClick(); });
    FApplyAction = AddToolAction(bar, applyName, QStringLiteral("Apply"), -1, [this] { ApplyToProperty(); });
    bar.addSeparator();
    ToolOpen = AddToolAction(bar, QStringLiteral("ToolOpen"), QStringLiteral("Open from file"), Open,
                             [this] { ToolOpenClick(); });
    ToolSave = AddToolAction(bar, QStringLiteral("ToolSave"), QStringLiteral("Save to file"), Save,
                             [this] { ToolSaveClick(); });
    bar.addSeparator();
    ToolCopy = AddToolAction(bar, QStringLiteral("ToolCopy"), QStringLiteral("Copy"), Copy,
                             [this] { ToolCopyClick(); });
    ToolPaste = AddToolAction(bar, QStringLiteral("ToolPaste"), QStringLiteral("Paste"), Paste,
                              [this] { ToolPasteClick(); });
    ToolClear = AddToolAction(bar, QStringLiteral("ToolClear"), QStringLiteral("Clear"), Clear,
                              [this] { ToolClearClick(); });
    FColumn->addWidget(ToolBar1);
}

void TPictureToolWindow::ResizeShowingToolBar(int width, int height)
{
    // A requested width of 300 with a tool bar hint of 420 gives a 420-pixel-wide window, and the
    // height is used as passed.
    resize(std::max(width, ToolBar1->sizeHint().width()), height);
}

void TPictureToolWindow::ToolOkClick()
{
    // The property is applied first because close() also frees the window.
    ApplyToProperty();
    close();
}

void TPictureToolWindow::ToolCancelClick() { close(); }
