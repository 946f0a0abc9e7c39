/*
 * Paints and edits the cells of a CGridCellModel. createEditor asks the beforeEdit hook, builds a
 * date edit, an editable combo or a line edit from the cell's KindRole, then passes the editor to
 * the editorOpened hook. setEditorData fills the editor from EditRole, TimeRole and OptionsRole.
 * setModelData writes back through EditRole, or through TimeRole for a date in the cells' form.
 * Length limits are keyed by grid column, fixed columns included.
 */
#include "grid_cell_delegate.h"

#include "date_cell_edit.h"
#include "grid_cell_model.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>

namespace {
GridCellKind KindOf(const QModelIndex& index) {
    return static_cast<GridCellKind>(index.data(CGridCellModel::KindRole).toInt());
}
} // namespace

CGridCellDelegate::CGridCellDelegate(const CGridCellModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

void CGridCellDelegate::SetColumnMaxLength(int column, int length) {
    // A zero or negative length removes the limit, so ColumnMaxLength then returns 0.
    if (length > 0)
        m_maxLength.insert(column, length);
    else
        m_maxLength.remove(column);
}

void CGridCellDelegate::SetEditHooks(
    std::function<bool(const QModelIndex&)> beforeEdit,
    std::function<void(QWidget*, const QModelIndex&)> editorOpened) {
    m_beforeEdit = std::move(beforeEdit);
    m_editorOpened = std::move(editorOpened);
}

void CGridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // The style draws the background, selection and focus with the text cleared; the text is then
    // drawn below with narrower margins.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    // The column widths are sized for texts such as "12000 KM" with a grid's
    // narrow cell margins; the style's wider item margins would cut them.
    constexpr int kTextMargin = 1;
    const QRect textRect = opt.rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
    // Follows the usual choice of colour group: disabled first, then active or inactive window.
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    const QPalette::ColorRole role =
        (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, role));
    painter->drawText(textRect, static_cast<int>(opt.displayAlignment),
                      opt.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}

QWidget* CGridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
    // The view takes a missing editor as an edit that did not begin.
    if (m_beforeEdit && !m_beforeEdit(index))
        return nullptr;
    QWidget* editor = MakeEditor(parent, index);
    // The hook sees the new editor before the view calls setEditorData to fill it.
    if (m_editorOpened)
        m_editorOpened(editor, index);
    return editor;
}

QWidget* CGridCellDelegate::MakeEditor(QWidget* parent, const QModelIndex& index) const {
    // Limits are stored by grid column, so the view column is first translated by the model.
    const int maxLength = ColumnMaxLength(m_model.GridColumn(index));
    switch (KindOf(index)) {
    case GridCellKind::DateTime:
        return new CDateCellEdit(parent);
    case GridCellKind::Combo: {
        auto* editor = new QComboBox(parent);
        editor->setEditable(true);
        editor->setInsertPolicy(QComboBox::NoInsert);
        // The limit applies to the combo's line edit, which exists because of setEditable(true)
        // above.
        if (maxLength > 0)
            editor->lineEdit()->setMaxLength(maxLength);
        return editor;
    }
    case GridCellKind::Text:
        break;
    }
    // Text cells, and any kind the switch does not handle, get a frameless line edit.
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    if (maxLength > 0)
        editor->setMaxLength(maxLength);
    return editor;
}

void CGridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* dateEdit = qobject_cast<CDateCellEdit*>(editor)) {
        const QDateTime time = index.data(CGridCellModel::TimeRole).toDateTime();
        // A cell without a valid time opens on today's date rather than on empty text.
        dateEdit->setDate(time.isValid() ? time.date() : QDate::currentDate());
        dateEdit->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->clear();
        combo->addItems(index.data(CGridCellModel::OptionsRole).toStringList());
        // Items are reloaded on each open because the options can differ from cell to cell.
        combo->setEditText(text);
        // Like the line editor: a key that opened the editor replaces the text.
        combo->lineEdit()->selectAll();
    } else if (auto* lineEdit = qobject_cast<QLineEdit*>(editor)) {
        lineEdit->setText(text);
        lineEdit->selectAll();
    }
}

void CGridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    if (auto* dateEdit = qobject_cast<CDateCellEdit*>(editor)) {
        // A date in the cells' form keeps the time of day the cell held; any
        // other text is left as typed for the cell's owner to read or refuse.
        const QDateTime old = index.data(CGridCellModel::TimeRole).toDateTime();
        // A picked day keeps the cell's old time of day, for example 08:30; with no valid old time
        // it gets midnight.
        if (const QDate date = dateEdit->date(); date.isValid())
            model->setData(index, QDateTime(date, old.isValid() ? old.time() : QTime(0, 0)),
                           CGridCellModel::TimeRole);
        else
            model->setData(index, dateEdit->text(), Qt::EditRole);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
    } else if (auto* lineEdit = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, lineEdit->text(), Qt::EditRole);
    }
}

void CGridCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex&) const {
    QRect area = option.rect;
    // A date picker needs room for the whole date and its drop-down button.
    if (qobject_cast<CDateCellEdit*>(editor))
        area.setWidth(std::max(area.width(), editor->sizeHint().width()));
    editor->setGeometry(area);
}
