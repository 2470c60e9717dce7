#pragma once
// The About box: the program's picture, its version and the buttons "License", "Support"
// (help topics) and "Exit". Created once at start-up and shown modally.

#include <QDialog>

class QLabel;
class QPushButton;

class TDlgAbout : public QDialog {
    Q_OBJECT
public:
    explicit TDlgAbout(QWidget* parent = nullptr);
    ~TDlgAbout() override;

    /** Runs the box modally; answers its result (Exit: OK). */
    int Execute();

    QLabel* VersionLabel;
    QPushButton* LicenseButton;
    QPushButton* SupportButton;
    QPushButton* ExitButton;
};

/** The one About box; null before it is created and after it is freed. */
TDlgAbout* DlgAbout();
