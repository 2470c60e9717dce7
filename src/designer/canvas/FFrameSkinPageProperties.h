#pragma once
// The explorer's property frame of a page: its NAME and FILENAME on the "Properties" tab and
// the page editor on the "Editor" tab.
//
// For the skin explorer:
// - ShowPage (page) when a page is selected: the edits show it and the page editor edits it;
// - PageEditor->ShowPage (nullptr) before the page shown, or its content, is freed or
//   overwritten (see PageEditorController.h);
// - OnNameChanged: told after the user changed NAME or FILENAME, to rewrite the tree's text;
// - LoadLayout / StoreLayout: the page editor's splitter positions from / to the settings.

#include <QFrame>
#include <functional>

class QLineEdit;
class QTabWidget;
class TFrameSkinPageEditor;
class TSkinPage;

class TFrameSkinPageProperties : public QFrame {
public:
    explicit TFrameSkinPageProperties(QWidget* parent = nullptr);
    ~TFrameSkinPageProperties() override;

    /** The edits show page (null: nothing); the page editor stores its layers and shows it. */
    void ShowPage(TSkinPage* page);
    TSkinPage* Page() const { return FPage; }
    void LoadLayout();
    void StoreLayout();
    /** The size at which the "Editor" tab shows the whole page editor (WholeSize). */
    QSize EditorTabSize() const;

    std::function<void()> OnNameChanged;
    /** While set, the edits are being filled and their changes are ignored. */
    bool Updating = false;

    QTabWidget* PageControl1;
    QLineEdit* EditName;
    QLineEdit* EditFileName;
    TFrameSkinPageEditor* PageEditor;

    static constexpr int PropertiesTab = 0;
    static constexpr int EditorTab = 1;

private:
    void FillEdits();
    void NameEdited(const QString& text);
    void FileNameEdited(const QString& text);
    /** OnNameChanged, the page changed, both edits filled again (FILENAME as normalised). */
    void NameChanged();

    TSkinPage* FPage = nullptr;
};
