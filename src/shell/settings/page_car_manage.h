#pragma once
// The car management page of the settings sheet: lists the cars, adds,
// renames and deletes them and makes one the current car. Its changes reach
// the database at once; OK and Cancel of the sheet do not undo them.

#include "database/car_records.h"
#include "kit/property_page.h"

#include <vector>

class CCarPictureFrame;
class CElidedGroupBox;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CPageCarManage : public CPropertyPage {
    Q_OBJECT
public:
    explicit CPageCarManage(IMainFrame& frame, QWidget* parent = nullptr);

    void OnInitPage() override;
    void OnSetActive() override;

    // Controls, named after their role, for the sheet's tests and screenshots.
    CElidedGroupBox* CurrentCarBox() const { return m_currentBox; }
    QListWidget* CarListBox() const { return m_list; }
    QPushButton* SetCurrentButton() const { return m_setCurrent; }
    QPushButton* DeleteButton() const { return m_delete; }
    QCheckBox* RenameCheck() const { return m_renameCheck; }
    QLineEdit* NewNameEdit() const { return m_newName; }
    QPushButton* RenameButton() const { return m_rename; }
    QCheckBox* AddCheck() const { return m_addCheck; }
    QLineEdit* AddNameEdit() const { return m_addName; }
    QPushButton* AddButton() const { return m_add; }
    CCarPictureFrame* PictureFrame() const { return m_picture; }

private:
    void ReloadList();
    void SetAddControls(bool on);
    void SetRenameControls(bool on);
    void OnAdd();
    void OnRename();
    void OnSetCurrent();
    void OnDelete();
    void OnSelectionChanged();
    void DrawCurrentPicture();
    // The car under the list's selection, or null.
    const CARLIST* SelectedCar() const;
    void ShowCurrentName(const QString& name);

    std::vector<CARLIST> m_cars;
    bool m_reloading = false;
    CElidedGroupBox* m_currentBox;
    CCarPictureFrame* m_picture;
    QListWidget* m_list;
    QPushButton* m_setCurrent;
    QPushButton* m_delete;
    QCheckBox* m_renameCheck;
    QLineEdit* m_newName;
    QPushButton* m_rename;
    QCheckBox* m_addCheck;
    QLineEdit* m_addName;
    QPushButton* m_add;
};
