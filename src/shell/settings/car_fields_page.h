#pragma once
// Base of the settings pages that edit the current car's row of one table
// (the profile and the purchase page). It follows the current car, disables
// the page while there is none, keeps the line edits by the column they edit
// and stores them on OK or Apply; the page adds its other controls and says
// how its record is loaded and stored.

#include "database/car_records.h"
#include "kit/property_page.h"

#include <QHash>
#include <utility>
#include <vector>

class QLineEdit;

class CCarFieldsPage : public CPropertyPage {
    Q_OBJECT
public:
    CCarFieldsPage(IMainFrame& frame, const QString& title, QWidget* parent = nullptr);

    void OnInitPage() override;
    void OnSetActive() override;
    bool OnApply() override;

    // The edit of a column ("Manufacture", "CarPrice", ...).
    QLineEdit* Edit(const QString& column) const;
    // All controls of the page, disabled while no car is current.
    QWidget* Body() const { return m_body; }

protected:
    // Shows the row of CarId(), calling ShowTexts with the record's texts.
    virtual void LoadPage() = 0;
    // Stores fields, which hold the edits' texts for CarId(); false when the
    // store failed (it has reported why).
    virtual bool StoreFields(PAGEFIELDS& fields) = 0;

    // A line edit for column, marking the page modified when typed in;
    // label: the field's name as the page shows it; width: characters of
    // the column, 0 for a number.
    QLineEdit* AddEdit(const QString& column, const QString& label, int width, QWidget* parent);
    // The loaded record's texts by column: shown in the edits, and what a
    // later store compares with.
    void ShowTexts(const QHash<QString, QString>& texts);
    const QString& CarId() const { return m_carId; }
    // True while LoadPage fills the controls, whose change signals then mean
    // no edit.
    bool IsLoading() const { return m_loading; }

private:
    void Load();
    void SetDisabled(bool disabled);
    bool IsNumberEdit(const QLineEdit* edit) const;

    QString m_carId;
    PAGEFIELDS m_fields;
    bool m_disabled = false;
    bool m_loading = false;
    QWidget* m_body;
    std::vector<std::pair<QString, QLineEdit*>> m_edits;
    std::vector<QLineEdit*> m_numberEdits;
};
