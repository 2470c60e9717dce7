/*
 * Builds the About box in code: a picture, a version label and License, Support and Exit buttons,
 * with a fixed size. The first instance registers itself in a file-level pointer that DlgAbout
 * returns, and its destructor clears that pointer. License and Support ask the program settings to
 * show a help context. Exit closes the box with mrOk.
 */
#include "designer/app/ProgramAbout.h"

#include "kernel/FCommonProgramVars.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/ModalRunner.h"
#include "platform/widgets/UiBoundary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Holds the first box created; DlgAbout returns it.
TDlgAbout* GAbout = nullptr;

// Help commands of the program settings: the license and the support topics.
constexpr int LicenseHelpCode = -104;
// Handed unchanged to the settings' ShowHelpContext.
constexpr int SupportHelpCode = -105;

// Without a settings object nothing happens; errors from the help call are handled by RunGuarded,
// not by the slot.
void ShowHelpFor(int code)
{
    RunGuarded([code] {
        if (TCommonProgramSettings* settings = ProgramSettings())
            settings->ShowHelpContext(code);
    });
}

} // namespace

TDlgAbout::TDlgAbout(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgAbout"));
    setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap(QStringLiteral(":/velmoran/About.png")));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    VersionLabel = new QLabel(QStringLiteral("Velmoran Version 2.350"), this);
    VersionLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(VersionLabel);
    auto* buttons = new QHBoxLayout;
    LicenseButton = new QPushButton(QStringLiteral("License"), this);
    SupportButton = new QPushButton(QStringLiteral("Support"), this);
    ExitButton = new QPushButton(QStringLiteral("Exit"), this);
    ExitButton->setDefault(true);
    buttons->addWidget(LicenseButton);
    buttons->addWidget(SupportButton);
    buttons->addStretch(1);
    buttons->addWidget(ExitButton);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(LicenseButton, &QPushButton::clicked, this, [] { ShowHelpFor(LicenseHelpCode); });
    connect(SupportButton, &QPushButton::clicked, this, [] { ShowHelpFor(SupportHelpCode); });
    connect(ExitButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    // Only the first instance registers, and a later one's destructor leaves the pointer alone.
    if (!GAbout)
        GAbout = this;
}

TDlgAbout::~TDlgAbout()
{
    if (GAbout == this)
        GAbout = nullptr;
}

int TDlgAbout::Execute()
{
    return RunModal(*this);
}

TDlgAbout* DlgAbout()
{
    return GAbout;
}
