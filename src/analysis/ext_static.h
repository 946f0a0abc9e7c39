#pragma once
// A caption label with its own look: face, height, weight, colours, optional
// icon and embossed or transparent text. The font is rebuilt only when
// ApplyFont is called after the fields changed.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QWidget>

class CExtStatic : public QWidget {
    Q_OBJECT
public:
    explicit CExtStatic(const QString& text, QWidget* parent = nullptr);

    QString Text;
    QColor TextColor = Qt::black;
    QColor BackColor;      // the system button face unless set
    QColor BackBrushColor; // used instead of BackColor when UseBackBrush is set
    bool UseBackBrush = false;
    QString FaceName = QStringLiteral("宋体");
    int Height = 12;
    int Alignment = 0; // 0 left, 1 centred, 2 right
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Embossed = true;
    bool Transparent = false;
    QIcon Icon;

    // Rebuilds the font from the fields and repaints.
    void ApplyFont();
    const QFont& CurrentFont() const { return m_font; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
};
