/*
 * Shows and edits the current car's input history in a grid. OnInitPage sets up the columns and
 * remembers the car; OnSetActive reloads only when the current car changed. Reload puts headers in
 * row 0 and one entry in each row below. A content edit is written back by record id once it ends,
 * if the text differs from what it held at BeginEdit. The context menu reloads the grid or deletes
 * the selected row and renumbers the rows after it.
 */
#include "page_word.h"

#include "kit/grid_ctrl.h"
#include "kit/main_frame_interface.h"

#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {

const QString kInputHistory = QStringLiteral("InputHistory");
// Width of InputHistory.Content.
constexpr int kContentWidth = 128;

} // namespace

CPageWord::CPageWord(IMainFrame& frame, QWidget* parent)
    : CPropertyPage(frame, QStringLiteral("输入记录"), parent), m_grid(new CGridCtrl(this)),
      m_menu(new QMenu(this)) {
    auto* layout = new QVBoxLayout(this);
    // These two 4-pixel side margins are the 8 that SetColumnWidths subtracts.
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_grid, 1);
    layout->addWidget(
        new QLabel(QStringLiteral("提示：双击单元格可以进行编辑，点右键可以删除选中的项。"), this));

    m_menu->addAction(QStringLiteral("刷新"), this, [this] { Reload(); });
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("删除记录"), this, [this] { OnDeleteRecord(); });

    connect(m_grid, &CGridCtrl::BeginEdit, this,
            [this](int row, int column) { OnBeginEdit(row, column); });
    connect(m_grid, &CGridCtrl::EndEdit, this,
            [this](int row, int column) { OnEndEdit(row, column); });
    connect(m_grid, &CGridCtrl::ContextMenuAsked, this,
            [this](const QPoint& gridPoint, const QPoint& globalPoint) {
                OnContextMenu(gridPoint, globalPoint);
            });
}

void CPageWord::OnInitPage() {
    m_grid->StandardSetup();
    m_grid->SetColumnCount(kColumnCount);
    m_grid->SetColumnMaxLength(kContent, kContentWidth);
    SetColumnWidths();
    // An absent car id becomes an empty string, which Reload then asks the database about.
    m_carId = m_frame.Database().GetCurrentCarID().value_or(QString());
    Reload();
}

void CPageWord::OnSetActive() {
    // Follow the current car, which the car page may have changed meanwhile.
    const QString carId = m_frame.Database().GetCurrentCarID().value_or(QString());
    if (carId == m_carId)
        return;
    m_carId = carId;
    Reload();
}

void CPageWord::resizeEvent(QResizeEvent* event) {
    CPropertyPage::resizeEvent(event);
    // The content column takes all space left over, so widths are set again on every resize.
    SetColumnWidths();
}

void CPageWord::SetColumnWidths() {
    // For a 608-pixel page, 600 remain and content gets 400, next to 40 for the number and 120 for
    // the class.
    const int width = this->width() - 8;
    // At 200 or less the content column would get no width, so the earlier widths stay.
    if (width <= 200)
        return;
    m_grid->SetColumnWidth(kRowNumber, 40);
    m_grid->SetColumnWidth(kContent, width - 200);
    m_grid->SetColumnWidth(kClassName, 120);
    // Width 0 hides the id columns; OnEndEdit and OnDeleteRecord still read the record id from its
    // cell.
    m_grid->SetColumnWidth(kClassId, 0);
    m_grid->SetColumnWidth(kRecId, 0);
}

void CPageWord::Reload() {
    const std::vector<INPUTHISTORYREC> entries = m_frame.Database().ListInputHistory(m_carId);
    // Redraw is off while every cell is set, so the grid repaints once at the end.
    m_grid->SetRedraw(false);
    // Row 0 holds the headers, so entry i goes to row i + 1.
    m_grid->SetRowCount(int(entries.size()) + 1);
    const QStringList headers{QString(), QStringLiteral("内容"), QStringLiteral("类别"),
                              QStringLiteral("ClassID-hiden"), QStringLiteral("RecID-hiden")};
    for (int column = 0; column < kColumnCount; ++column)
        m_grid->SetItemText(0, column, headers[column]);
    for (int i = 0; i < int(entries.size()); ++i) {
        const int row = i + 1;
        const INPUTHISTORYREC& entry = entries[i];
        m_grid->SetItemText(row, kRowNumber, QString::number(row));
        m_grid->SetItemText(row, kContent, entry.Content);
        m_grid->SetItemText(row, kClassName, entry.ClassName);
        m_grid->SetItemText(row, kClassId, QString::number(entry.ClassID));
        m_grid->SetItemText(row, kRecId, entry.RecID);
        // Class and id cells are read-only, leaving the number and content cells editable; the
        // class name is greyed.
        for (int column : {kClassName, kClassId, kRecId})
            m_grid->SetItemState(row, column, GVIS_READONLY);
        m_grid->SetItemFgColour(row, kClassName, QColor(128, 128, 128));
    }
    m_grid->SetRedraw(true);
}

void CPageWord::OnBeginEdit(int row, int column) {
    // Kept so OnEndEdit can tell a real change from an edit that left the text as it was.
    m_textBeforeEdit = m_grid->GetItemText(row, column);
}

void CPageWord::OnEndEdit(int row, int column) {
    const QString text = m_grid->GetItemText(row, column);
    // Only content changes reach the database; the record is found through the hidden record id
    // cell of that row.
    if (column != kContent || text == m_textBeforeEdit)
        return;
    m_frame.Database().UpdateInputHistoryContent(m_carId, m_grid->GetItemText(row, kRecId), text);
}

void CPageWord::OnContextMenu(const QPoint& gridPoint, const QPoint& globalPoint) {
    // The menu opens only over a cell, not over empty grid space.
    if (m_grid->HitTest(gridPoint).IsValid())
        m_menu->popup(globalPoint);
}

void CPageWord::OnDeleteRecord() {
    const CCellRange range = m_grid->GetSelectedCellRange();
    // Deletion needs exactly one row selected, and never row 0, the header row.
    if (!range.IsValid() || range.minRow != range.maxRow || range.minRow < 1)
        return;
    const int row = range.minRow;
    const PromptAnswer answer =
        m_frame.Prompt({QStringLiteral("记录【%1-%2】将会被删除且不可恢复，确认要删除吗？")
                            .arg(row)
                            .arg(m_grid->GetItemText(row, kContent)),
                        kAppCaption, PromptIcon::Question, PromptButtons::OkCancel});
    if (answer != PromptAnswer::Ok)
        return;
    // The row leaves the grid only after the database delete succeeded, so a failure leaves both
    // as they were.
    if (!m_frame.Database().DeleteRecord(kInputHistory, m_carId, m_grid->GetItemText(row, kRecId)))
        return;
    // Deleting row 3 of rows 1 to 5 moves the old rows 4 and 5 up to 3 and 4, which the loop below
    // renumbers.
    m_grid->DeleteRow(row);
    // Keep the row numbers gapless, so the next question names the row shown.
    for (int r = row; r < m_grid->GetRowCount(); ++r)
        m_grid->SetItemText(r, kRowNumber, QString::number(r));
}
