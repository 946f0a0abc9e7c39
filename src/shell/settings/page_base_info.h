#pragma once
// The car profile page of the settings sheet: the current car's
// identification, fuel data, energy type and battery, and its picture. The fields are stored on OK
// or Apply; a picture is stored as soon as it is chosen.

#include "car_fields_page.h"
#include "database/car_records.h"

class CCarPictureFrame;
class QComboBox;
class QPushButton;

class CPageBaseInfo : public CCarFieldsPage {
    Q_OBJECT
public:
    explicit CPageBaseInfo(IMainFrame& frame, QWidget* parent = nullptr);

    QComboBox* FuelTypeBox() const { return m_fuelType; }
    QComboBox* EnergyTypeBox() const { return m_energyType; }
    QPushButton* PictureButton() const { return m_pictureButton; }
    CCarPictureFrame* PictureFrame() const { return m_picture; }

protected:
    void LoadPage() override;
    bool StoreFields(PAGEFIELDS& fields) override;

private:
    void OnUploadPicture();
    void ShowPicture();

    CARPROPERTY m_property;
    // A picture shown but not yet stored, because the car had no profile row.
    QString m_unsavedPicture;
    QComboBox* m_fuelType;
    QComboBox* m_energyType;
    QPushButton* m_pictureButton;
    CCarPictureFrame* m_picture;
};
