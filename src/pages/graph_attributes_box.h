// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <array>
#include <string>

#include "graph/graph_attributes.h"

namespace velunara {

// A 16 x 16 colour square with a 2-pixel black outline; reports the release of any mouse button,
// and of Space, Enter or Return while it has the focus.
class ColorShape : public QWidget {
    Q_OBJECT
  public:
    explicit ColorShape(QWidget* parent = nullptr);
    QColor BrushColor() const { return color_; }
    void SetBrushColor(const QColor& color);

  signals:
    void MouseReleased();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QColor color_ = Qt::white;
};

// A label that reports clicks.
class ClickLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  signals:
    void Clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The custom colours of the colour dialog in their stored text form "ColorA=1FFFFFFF": the hex
// value is 0x00BBGGRR, and 1FFFFFFF (or any value beyond 24 bits) marks an empty slot.
QColor ColorFromRef(ColorRef color);
ColorRef RefFromColor(const QColor& color);
// The colour of a stored entry, or an invalid colour for an empty or unreadable slot.
QColor UserColorFromText(const std::string& entry);
// The stored entry of slot index (0..15) for a colour.
std::string UserColorText(int index, const QColor& color);

// The group of graph attributes on the settings page: the four colours, the outer frame switch
// and the three bold switches. It keeps the attributes and the colour dialog's sixteen custom
// colours in their stored form, and reports every change at once.
class GraphAttributesBox : public QGroupBox {
    Q_OBJECT
  public:
    // Rows of the group, also the controls' tags.
    enum Row { kRowFrame = 1, kRowLoan = 2, kRowInterest = 3, kRowRepayment = 4 };

    using UserColorEntries = std::array<std::string, 16>;

    explicit GraphAttributesBox(QWidget* parent = nullptr);

    // Start-up: the dialog's sixteen custom colours from the stored entries, the square colours
    // and the switches from the stored attributes.
    void ApplyStoredSettings(const GraphAttributes& attributes, const UserColorEntries& userColors);
    // The dialog's custom colours back into the entries (at close, and after a colour was
    // chosen). Slots that still hold what was loaded keep their text, so an empty slot stays
    // marked empty.
    void StoreUserColors();

    const GraphAttributes& Attributes() const { return attributes_; }
    const UserColorEntries& UserColors() const { return userColors_; }

    // The hints of the colour squares and labels and the captions and hints of the bold switches
    // in a language; the accessible names of the squares (their rows' captions) and of the
    // switches (caption and switch, since three of them read "bold").
    void Retranslate(int languageIndex);

    ColorShape* Shape(int row) const { return shapes_[row - 1]; }
    ClickLabel* Label(int row) const { return labels_[row - 1]; }
    QCheckBox* CheckBox(int row) const { return checkBoxes_[row - 1]; }

    // Runs the colour dialog for the square of a row (1..4); other rows do nothing.
    void ShapeColorOnMouseUp(int row);
    void LabelColorOnClick(int row);
    void CheckBoxOuterFrameVisibleOnClick(bool checked);
    void CheckBoxGraphBoldOnClick(int row, bool checked);

  signals:
    // An attribute or a custom colour changed.
    void AttributesChanged();

  private:
    GraphAttributes attributes_;
    UserColorEntries userColors_;
    std::array<ColorShape*, 4> shapes_{};
    std::array<ClickLabel*, 4> labels_{};
    std::array<QCheckBox*, 4> checkBoxes_{};
    std::array<QColor, 16> loadedUserColors_{};
};

}  // namespace velunara
