#pragma once
// A modal property sheet that lists its pages as a tree on the left, shows the
// page's caption above it and has OK, Cancel and Apply. Apply is enabled
// while a page is marked modified. Each page is initialised the first time it
// is shown; OK and Apply reach every page shown so far.

#include <QDialog>
#include <QIcon>
#include <vector>

class CPropertyPage;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTreeWidget;

class CTreePropSheet : public QDialog {
    Q_OBJECT
public:
    explicit CTreePropSheet(const QString& title, QWidget* parent = nullptr);

    // Adds a page at the end of the tree; the sheet takes it over.
    void AddPage(CPropertyPage* page, const QIcon& icon);
    int PageCount() const { return int(m_pages.size()); }
    CPropertyPage* Page(int index) const { return m_pages.at(index).Page; }

    // Shows the page, initialising it the first time.
    void SetActivePage(int index);
    int ActiveIndex() const { return m_active; }
    CPropertyPage* ActivePage() const;

    QTreeWidget* Tree() const { return m_tree; }
    QLabel* Caption() const { return m_caption; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QPushButton* ApplyButton() const { return m_apply; }

    void reject() override;

    // The sheet's size in room on the screen: as wanted where it fits, never
    // larger than the room, never smaller than its minimum unless the room is.
    static QSize FitSize(const QSize& wanted, const QSize& minimum, const QSize& room);
    // Sizes the sheet to the screen's work area and places it inside it.
    void FitToScreen();

protected:
    void showEvent(QShowEvent* event) override;
    // Tab runs tree, the page's controls in reading order, the buttons as
    // laid out (确定, 取消, 应用) and round; Shift+Tab back. Qt's own chain
    // follows the order the widgets were made in: every page after the buttons.
    bool focusNextPrevChild(bool next) override;
    // A desktop scheme switched while the sheet is open recolours the caption.
    void changeEvent(QEvent* event) override;

private:
    struct Entry {
        CPropertyPage* Page = nullptr;
        bool Initialised = false;
    };

    void OnTreeSelection();
    void OnOk();
    void OnApplyNow();
    // Applies every initialised page; false when one refused (it is then shown).
    bool ApplyPages();
    void UpdateApplyButton();
    // Where Tab stops, in order: the tree, the page's controls, the buttons.
    QList<QWidget*> TabStops() const;
    void ColourCaption();

    static constexpr int kAssumedFrameWidth = 8;
    static constexpr int kAssumedFrameHeight = 32;

    std::vector<Entry> m_pages;
    bool m_placed = false;
    int m_active = -1;
    QTreeWidget* m_tree;
    QLabel* m_caption;
    QScrollArea* m_scroll;
    QStackedWidget* m_stack;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_apply;
    QDialogButtonBox* m_buttons;
};
