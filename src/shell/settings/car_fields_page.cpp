/*
 * Keeps the current car's id and loads its row through the derived page's LoadPage, with m_loading
 * set. Each line edit is registered by its column. On apply, the number edits are checked with
 * ParseTypedNumber and every edit's text goes to StoreFields. The modified mark is cleared only
 * once the store succeeds or there is nothing to store.
 */
#include "car_fields_page.h"

#include "car_exists.h"
#include "kit/main_frame_interface.h"
#include "text/text_helpers.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

CCarFieldsPage::CCarFieldsPage(IMainFrame& frame, const QString& title, QWidget* parent)
    : CPropertyPage(frame, title, parent), m_body(new QWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_body);
}

QLineEdit* CCarFieldsPage::AddEdit(const QString& column, const QString& label, int width,
                                   QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    // Names the field to screen readers and in the messages about it.
    edit->setAccessibleName(label.trimmed());
    // A positive width caps the length. Width 0 marks a number edit, which has no cap and is
    // checked on apply.
    if (width > 0)
        edit->setMaxLength(width);
    else
        m_numberEdits.push_back(edit);
    m_edits.emplace_back(column, edit);
    // textEdited fires only for typing, not for setText, so ShowTexts leaves the page unmodified.
    connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
    return edit;
}

// Returns the first edit registered for the column, or null when none was.
QLineEdit* CCarFieldsPage::Edit(const QString& column) const {
    for (const auto& [name, edit] : m_edits) {
        if (name == column)
            return edit;
    }
    return nullptr;
}

bool CCarFieldsPage::IsNumberEdit(const QLineEdit* edit) const {
    return std::find(m_numberEdits.begin(), m_numberEdits.end(), edit) != m_numberEdits.end();
}

// Without a current car the page shows an error and disables its body instead of loading.
void CCarFieldsPage::OnInitPage() {
    m_carId = m_frame.Database().GetCurrentCarID().value_or(QString());
    if (!m_carId.isEmpty()) {
        Load();
        return;
    }
    m_frame.Prompt(
        {QStringLiteral("没有被选择的车辆！"), kAppCaption, PromptIcon::Error, PromptButtons::Ok});
    SetDisabled(true);
}

// Reloads only when the current car differs from the one loaded. It enables a page that was
// disabled for lack of a car. With no car, the page is left as it is.
void CCarFieldsPage::OnSetActive() {
    const QString carId = m_frame.Database().GetCurrentCarID().value_or(QString());
    if (carId.isEmpty())
        return;
    if (carId != m_carId) {
        m_carId = carId;
        Load();
    }
    if (m_disabled)
        SetDisabled(false);
}

void CCarFieldsPage::SetDisabled(bool disabled) {
    m_disabled = disabled;
    m_body->setEnabled(!disabled);
}

void CCarFieldsPage::Load() {
    m_loading = true;
    LoadPage();
    m_loading = false;
}

// A column missing from texts shows as an empty edit.
void CCarFieldsPage::ShowTexts(const QHash<QString, QString>& texts) {
    m_fields = PAGEFIELDS{m_carId, {}, texts};
    for (const auto& [column, edit] : m_edits)
        edit->setText(texts.value(column));
}

// Returns true on both early paths, so OK or Apply goes on while there is no car or the car is
// gone.
bool CCarFieldsPage::OnApply() {
    // Nothing to store without a car, or for a car deleted meanwhile.
    if (m_disabled || !CarExists(m_frame.Database(), m_carId)) {
        SetModified(false);
        return true;
    }
    m_fields.CarID = m_carId;
    // Checks run in the order the edits were added and stop at the first refused one.
    for (const auto& [column, edit] : m_edits) {
        // Text that is no number, or a number too large to show, is refused;
        // nothing is stored and the page keeps its edits.
        const TypedNumber typed = ParseTypedNumber(edit->text());
        // An empty number edit passes this check.
        if (IsNumberEdit(edit) && !edit->text().trimmed().isEmpty() &&
            typed.state == TypedNumberState::NoNumber) {
            m_frame.Prompt({QStringLiteral("“%1”应当是一个数值，“%2”不是数值，没有保存！")
                                .arg(edit->accessibleName(), edit->text()),
                            kAppCaption, PromptIcon::Error, PromptButtons::Ok});
            edit->setFocus();
            edit->selectAll();
            return false;
        }
        if (IsNumberEdit(edit) && typed.Refused()) {
            m_frame.Prompt({QStringLiteral("数值太大，请输入绝对值小于 %1 的数值！")
                                .arg(FormatNumber(kTypedNumberLimit, 0)),
                            kAppCaption, PromptIcon::Error, PromptButtons::Ok});
            edit->setFocus();
            edit->selectAll();
            return false;
        }
        m_fields.Values[column] = edit->text();
    }
    if (!StoreFields(m_fields))
        return false; // the page keeps its edits
    // Clearing the mark only here keeps it set after a refused or failed store.
    SetModified(false);
    return true;
}
