#pragma once
#include "Form.h"
#include "ReportTemplate.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTreeWidget;
class Report;
class ReportDesignCanvas;

// The report designer: a modal window in which the user changes the report's template by sight.
// Bands are added and removed from the toolbar; items are added to the selected band (text, field,
// variable, sum, or a field or variable double-clicked in the list of the bound datasets and the
// report's variables), moved and resized with the mouse, and edited in the property panel (text,
// field or expression, dataset, font, alignment, frame, number picture). "预览" shows the report on
// the caller's data. The template of the report holds the changes when the window closes.
class ReportDesigner : public Form {
    Q_OBJECT
public:
    explicit ReportDesigner(Report* report, QWidget* parent = nullptr);

    ReportDesignCanvas* canvas() const { return m_canvas; }
    ReportTemplate& templ();

    // The window's commands, callable directly.
    int addBand(ReportBandType type, int dataSet = 1);
    void removeBand(int band);
    int addItem(ReportItemKind kind, const QString& text);  // into the selected band; -1 without one
    void select(int band, int item);
    ReportItem* selectedItem();
    ReportBand* selectedBand();
    void moveSelected(const QPointF& topLeft);  // millimetres within the band
    void resizeSelected(const QSizeF& size);
    void deleteSelected();
    void setSelectedText(const QString& text);
    void setSelectedFont(const ReportFont& font);
    void setSelectedAlignment(int alignment);
    void setSelectedFrame(int frame);
    void setSelectedPicture(const QString& picture);
    bool pageSetup();
    void preview();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildUi();
    void fillFieldList();
    void loadPanel();
    void applyPanel();
    void changed();

    QPointer<Report> m_report;
    ReportDesignCanvas* m_canvas;
    QTreeWidget* m_fields;
    QGroupBox* m_bandBox;
    QLabel* m_bandType;
    QDoubleSpinBox* m_bandHeight;
    QSpinBox* m_bandDataSet;
    QLineEdit* m_groupField;
    QCheckBox* m_repeat;
    QGroupBox* m_itemBox;
    QComboBox* m_kind;
    QLineEdit* m_text;
    QSpinBox* m_itemDataSet;
    QComboBox* m_function;
    QDoubleSpinBox* m_x;
    QDoubleSpinBox* m_y;
    QDoubleSpinBox* m_w;
    QDoubleSpinBox* m_h;
    QFontComboBox* m_font;
    QDoubleSpinBox* m_fontSize;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QCheckBox* m_underline;
    QComboBox* m_align;
    QComboBox* m_frame;
    QLineEdit* m_picture;
    QCheckBox* m_wrap;
    bool m_loading = false;
};
