#include "designer/FFrameSkinExplorer.h"

#include "designer/ProgramModule.h"
#include "document/XSkin.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QAction* MakeAction(QObject* owner, const char* caption, const char* hint, int imageIndex)
{
    auto* action = new QAction(QLatin1String(caption), owner);
    action->setToolTip(QLatin1String(hint));
    action->setStatusTip(QLatin1String(hint));
    if (const TSkinModule* module = SkinModule())
        action->setIcon(module->ImageList1.Icon(imageIndex));
    // Nothing carries these out until the explorer's tree and editors exist.
    action->setEnabled(false);
    return action;
}

} // namespace

TFrameSkinExplorer::TFrameSkinExplorer(QWidget* parent)
    : QFrame(parent)
{
    using namespace ImageList1Index;
    ActionPageAddFromFile = MakeAction(this, "Add Page(s) to Skin From file(s)", "Add Page(s) to Skin From file(s)", AddPageFromFile);
    ActionPopUpAddFromFile = MakeAction(this, "Add PopUp(s) to Skin From file(s)", "Add PopUp(s) to Skin From file(s)", AddPopUpFromFile);
    ActionPageAdd = MakeAction(this, "Add New Skin Page", "Add New Skin Page", AddPage);
    ActionPopUpAdd = MakeAction(this, "Add New PopUp", "Add New PopUp", AddPopUp);
    ActionDelete = MakeAction(this, "Delete Selected Object", "Delete Selected Object", Delete);
    ActionClear = MakeAction(this, "Clear Selected Object", "Clear Selected Object", Clear);
    ActionCopy = MakeAction(this, "Copy Selected Object Clipboard", "Copy Selected Object Clipboard", Copy);
    ActionPaste = MakeAction(this, "Paste To Selected an Clipboard Object", "Paste To Selected an Clipboard Object", Paste);
    ActionMoveUp = MakeAction(this, "Move Up Selected Object ", "Move Up Selected Object", MoveUp);
    ActionMoveDown = MakeAction(this, "Move Down Selected Object", "Move Down Selected Object", MoveDown);

    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* strip = new QLabel(QStringLiteral("Skin Explorer"), this);
    strip->setObjectName(QStringLiteral("CaptionStrip"));
    strip->setStyleSheet(QStringLiteral("QLabel { background: #1f3f7a; color: white; font-weight: bold; padding: 3px 6px; }"));
    layout->addWidget(strip);
    FSummary = new QLabel(this);
    FSummary->setObjectName(QStringLiteral("Summary"));
    FSummary->setAlignment(Qt::AlignCenter);
    FSummary->setWordWrap(true);
    FSummary->setMargin(12);
    layout->addWidget(FSummary, 1);
    UpdateSummary();
}

TFrameSkinExplorer::~TFrameSkinExplorer() = default;

void TFrameSkinExplorer::SetSkin(TSkinComponent* skin)
{
    FSkin = skin;
    UpdateSummary();
}

void TFrameSkinExplorer::LoadEditorLayout()
{
    // No page or popup editor yet: the splitter positions stay in the settings as they are.
}

void TFrameSkinExplorer::StoreEditorLayout()
{
    // No page or popup editor yet: nothing changed the splitter positions.
}

void TFrameSkinExplorer::EditorsShowNothing()
{
    // No page or popup editor yet: nothing shows, so nothing is held.
}

TSkinPage* TFrameSkinExplorer::SelectedPage() const
{
    return nullptr;
}

void TFrameSkinExplorer::UpdateSummary()
{
    if (!FSkin) {
        FSummary->setText(QString());
        return;
    }
    FSummary->setText(QStringLiteral("<p><b>%1</b></p><p>Pages (%2) &nbsp; PopUps (%3)</p>"
                                     "<p><i>The skin tree, the property frames and the page and popup editors "
                                     "are not built yet.</i></p>")
                          .arg(FSkin->TITLE().toHtmlEscaped())
                          .arg(FSkin->SkinPagesList().Count())
                          .arg(FSkin->SkinPopUpsList().Count()));
}
