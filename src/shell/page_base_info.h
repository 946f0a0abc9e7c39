#pragma once
// The car profile page of the settings sheet: the current car's
// identification and fuel data and its picture. The fields are stored on OK
// or Apply; a picture is stored as soon as it is chosen.

#include "database/car_records.h"
#include "property_page.h"

#include <utility>
#include <vector>

class CCarPictureFrame;
class QComboBox;
class QLineEdit;
class QPushButton;

class CPageBaseInfo : public CPropertyPage {
    Q_OBJECT
public:
    explicit CPageBaseInfo(IMainFrame& frame, QWidget* parent = nullptr);

    void OnInitPage() override;
    void OnSetActive() override;
    bool OnApply() override;

    // The edit of a profile column ("Manufacture", "FuelVolume", ...).
    QLineEdit* Edit(const QString& column) const;
    QComboBox* FuelTypeBox() const { return m_fuelType; }
    QPushButton* PictureButton() const { return m_pictureButton; }
    CCarPictureFrame* PictureFrame() const { return m_picture; }
    // All controls of the page, disabled while no car is current.
    QWidget* Body() const { return m_body; }

private:
    void LoadPage();
    void OnUploadPicture();
    void ShowPicture();
    void SetDisabled(bool disabled);

    QString m_carId;
    CARPROPERTY m_property;
    PAGEFIELDS m_fields;
    // A picture shown but not yet stored, because the car had no profile row.
    QString m_unsavedPicture;
    bool m_disabled = false;
    bool m_loading = false;
    QWidget* m_body;
    std::vector<std::pair<QString, QLineEdit*>> m_edits;
    QComboBox* m_fuelType;
    QPushButton* m_pictureButton;
    CCarPictureFrame* m_picture;
};
