#pragma once
// A group box whose title carries a user's text (a car name): shown as
// typed, cut with an ellipsis to the box's width, whole in the tooltip. A
// long name never widens the box and so never the window around it.

#include <QGroupBox>

class CElidedGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit CElidedGroupBox(const QString& title, QWidget* parent = nullptr);

    void SetFullTitle(const QString& title);
    const QString& FullTitle() const { return m_fullTitle; }
    // The title as drawn: elided, without shortcut marks.
    QString ShownTitle() const;

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UpdateShownTitle();

    QString m_fullTitle;
    QString m_shownTitle;
};
