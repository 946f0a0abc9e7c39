#pragma once
// A modal property sheet that lists its pages as a tree on the left, shows the
// page's caption above it and has OK, Cancel and Apply. Apply is enabled
// while a page is marked modified. Each page is initialised the first time it
// is shown; OK and Apply reach every page shown so far.

#include <QDialog>
#include <QIcon>
#include <vector>

class CPropertyPage;
class QLabel;
class QPushButton;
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

    std::vector<Entry> m_pages;
    int m_active = -1;
    QTreeWidget* m_tree;
    QLabel* m_caption;
    QStackedWidget* m_stack;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_apply;
};
