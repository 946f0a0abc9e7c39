#pragma once
// The in-place editors of CGridCtrl, one per cell kind: a line edit limited
// to its column's declared width, a date editor with a calendar, an
// editable combo.

#include <QHash>
#include <QStyledItemDelegate>
#include <functional>

class CGridCellModel;

class CGridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CGridCellDelegate(const CGridCellModel& model, QObject* parent = nullptr);

    // At most length characters may be typed into the column's editors;
    // 0 means no limit.
    void SetColumnMaxLength(int column, int length);
    int ColumnMaxLength(int column) const { return m_maxLength.value(column, 0); }
    // Called before an editor is made for a cell (the cell may still change
    // its text or kind; false: no editor is made) and once the editor exists.
    void SetEditHooks(std::function<bool(const QModelIndex&)> beforeEdit,
                      std::function<void(QWidget*, const QModelIndex&)> editorOpened);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    QWidget* MakeEditor(QWidget* parent, const QModelIndex& index) const;

    const CGridCellModel& m_model;
    QHash<int, int> m_maxLength; // by grid column
    std::function<bool(const QModelIndex&)> m_beforeEdit;
    std::function<void(QWidget*, const QModelIndex&)> m_editorOpened;
};
