// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/graph_attributes_box.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <cstdio>

#include "settings/settings_file.h"
#include "text/control_names.h"
#include "text/language_texts.h"
#include "widgets/to_qstring.h"

namespace velunara {

namespace {

// Builds a group of four rows, each with a colour square, a label and a switch, and converts
// colours between packed integers, stored text and QColor. Stored settings enter through
// ApplyStoredSettings, which the constructor also runs with defaults once the controls exist. A
// square or its label leads to ShapeColorOnMouseUp, which runs the colour dialog, while a switch
// goes to its own handler; both write into attributes_ first and then emit AttributesChanged.
// loadedUserColors_ remembers what the dialog was given, so that StoreUserColors can tell edited
// slots from untouched ones.
constexpr int kRowTop[4] = {24, 52, 80, 108};
constexpr int kShapeLeft = 12;
constexpr int kShapeSize = 16;
constexpr int kLabelLeft = 44;
constexpr int kCheckBoxLeft = 200;
constexpr int kCheckBoxWidth = 97;
constexpr int kCheckBoxHeight = 17;
// Must equal the length of UserColorEntries and loadedUserColors_, since the loops index both
// without a range check.
constexpr int kUserColorCount = 16;

// Index i in these name tables belongs to row i + 1, so their order must follow the Row enum.
const char* const kShapeNames[4] = {names::ShapeColorFrame, names::ShapeColorLoan,
                                    names::ShapeColorInterest, names::ShapeColorRepayment};
const char* const kLabelNames[4] = {names::LabelColorFrame, names::LabelColorLoan,
                                    names::LabelColorInterest, names::LabelColorRepayment};
const char* const kCheckBoxNames[4] = {
    names::CheckBoxOuterFrameVisible, names::CheckBoxGraphBoldLoan,
    names::CheckBoxGraphBoldInterest, names::CheckBoxGraphBoldRepayment};

// The pointer leads into the given object and lives no longer than it. Callers here dereference it
// unchecked, so they must pass a row from 1 to 4.
ColorRef* ColorField(GraphAttributes& a, int row) {
    switch (row) {
        case GraphAttributesBox::kRowFrame:
            return &a.ColorFrame;
        case GraphAttributesBox::kRowLoan:
            return &a.ColorLoan;
        case GraphAttributesBox::kRowInterest:
            return &a.ColorInterest;
        case GraphAttributesBox::kRowRepayment:
            return &a.ColorRepayment;
        default:
            return nullptr;
    }
}

// The frame row has no bold flag and gives null like an unknown row, so the result must be checked
// before use.
bool* BoldField(GraphAttributes& a, int row) {
    switch (row) {
        case GraphAttributesBox::kRowLoan:
            return &a.GraphBoldLoan;
        case GraphAttributesBox::kRowInterest:
            return &a.GraphBoldInterest;
        case GraphAttributesBox::kRowRepayment:
            return &a.GraphBoldRepayment;
        default:
            return nullptr;
    }
}

}  // namespace

ColorShape::ColorShape(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void ColorShape::SetBrushColor(const QColor& color) {
    color_ = color;
    update();
}

void ColorShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(rect().adjusted(2, 2, -2, -2), color_);
    if (hasFocus()) {
        // The focus shows as a colour-independent dotted ring inside the outline.
        QPen pen(Qt::white, 1, Qt::DotLine);
        painter.setPen(pen);
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width, hence -4
        // against 3. In a 16-pixel square the ring runs from pixel 3 to 12, leaving three pixels
        // free on either side.
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
        pen.setColor(Qt::black);
        // Shifting the black dots against the white ones gives the ring both colours, so it shows
        // on light and dark fills alike.
        pen.setDashOffset(1);
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

void ColorShape::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (event->modifiers() == Qt::NoModifier &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // Accepted before the signal, because the connected handler runs a modal dialog and
        // returns only when that closes.
        event->accept();
        emit MouseReleased();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ColorShape::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void ColorShape::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void ColorShape::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // dragging off the square before letting go cancels the click.
    if (rect().contains(event->position().toPoint())) {
        emit MouseReleased();
    }
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Clicked();
    }
}

// Red sits in the lowest byte, the reverse of the usual RRGGBB order: 0x0080FF gives red 255,
// green 128, blue 0. Bits above the 24th are dropped.
QColor ColorFromRef(ColorRef color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// The inverse of ColorFromRef for opaque colours; alpha is not kept and the top byte stays zero,
// so the result never looks like an empty slot.
ColorRef RefFromColor(const QColor& color) {
    return static_cast<ColorRef>(color.red()) | (static_cast<ColorRef>(color.green()) << 8) |
           (static_cast<ColorRef>(color.blue()) << 16);
}

QColor UserColorFromText(const std::string& entry) {
    // The value stands after "ColorA=", at most eight hex digits.
    const auto equals = entry.find('=');
    // An entry without an equals sign is read as the bare value.
    const std::string value = equals == std::string::npos ? entry : entry.substr(equals + 1);
    if (value.empty() || value.size() > 8) {
        return {};
    }
    ColorRef color = 0;
    for (const char c : value) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        }
        if (digit < 0) {
            return {};
        }
        // Each digit moves the earlier ones up by four bits: "0080FF" ends as 0x0080FF. The length
        // check above limits this to 32 bits.
        color = (color << 4) | static_cast<ColorRef>(digit);
    }
    if (color > 0xFFFFFF) {
        return {};  // 1FFFFFFF: an empty slot
    }
    return ColorFromRef(color);
}

// Slot 0 becomes letter A and slot 15 letter P. Zero padding keeps six digits, so pure red in slot
// 2 gives "ColorC=0000FF".
std::string UserColorText(int index, const QColor& color) {
    char text[32];
    if (!color.isValid()) {
        std::snprintf(text, sizeof text, "Color%c=1FFFFFFF", 'A' + index);
    } else {
        std::snprintf(text, sizeof text, "Color%c=%06X", 'A' + index,
                      static_cast<unsigned>(RefFromColor(color)));
    }
    return text;
}

GraphAttributesBox::GraphAttributesBox(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QString::fromLatin1(names::GroupBoxGraphAttributes));
    for (int i = 0; i < 4; ++i) {
        const int row = i + 1;
        auto* shape = new ColorShape(this);
        shape->setObjectName(QString::fromLatin1(kShapeNames[i]));
        shape->setProperty("Tag", row);
        shape->setGeometry(kShapeLeft, kRowTop[i], kShapeSize, kShapeSize);
        // The row is captured by value, as the loop variable is gone when the signal arrives. The
        // controls belong to this group as their Qt parent, so the arrays hold plain pointers.
        connect(shape, &ColorShape::MouseReleased, this, [this, row] { ShapeColorOnMouseUp(row); });
        shapes_[i] = shape;

        auto* label = new ClickLabel(this);
        label->setObjectName(QString::fromLatin1(kLabelNames[i]));
        label->setProperty("Tag", row);
        label->move(kLabelLeft, kRowTop[i] + 1);
        label->resize(kCheckBoxLeft - kLabelLeft - 4, kShapeSize);
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &ClickLabel::Clicked, this, [this, row] { LabelColorOnClick(row); });
        labels_[i] = label;

        auto* box = new QCheckBox(this);
        box->setObjectName(QString::fromLatin1(kCheckBoxNames[i]));
        box->setProperty("Tag", row);
        box->setGeometry(kCheckBoxLeft, kRowTop[i], kCheckBoxWidth, kCheckBoxHeight);
        if (row == kRowFrame) {
            // The toggled signal also fires when setChecked changes the state from code, so these
            // handlers run during ApplyStoredSettings too.
            connect(box, &QCheckBox::toggled, this,
                    &GraphAttributesBox::CheckBoxOuterFrameVisibleOnClick);
        } else {
            connect(box, &QCheckBox::toggled, this,
                    [this, row](bool checked) { CheckBoxGraphBoldOnClick(row, checked); });
        }
        checkBoxes_[i] = box;
    }
    ApplyStoredSettings(GraphAttributes{}, Settings::DefaultUserColors());
}

void GraphAttributesBox::ApplyStoredSettings(const GraphAttributes& attributes,
                                             const UserColorEntries& userColors) {
    attributes_ = attributes;
    userColors_ = userColors;
    // Start-up step 11: the dialog's custom colours, in order; an empty slot shows white.
    for (int i = 0; i < kUserColorCount; ++i) {
        loadedUserColors_[i] = UserColorFromText(userColors_[i]);
        QColorDialog::setCustomColor(
            i, loadedUserColors_[i].isValid() ? loadedUserColors_[i] : QColor(Qt::white));
    }
    // Step 19: the squares show the stored colours.
    GraphAttributes a = attributes;
    for (int row = kRowFrame; row <= kRowRepayment; ++row) {
        Shape(row)->SetBrushColor(ColorFromRef(*ColorField(a, row)));
    }
    // Step 20: the switches. Their handlers store what the attributes already hold.
    CheckBox(kRowFrame)->setChecked(a.OuterFrameVisible);
    CheckBox(kRowLoan)->setChecked(a.GraphBoldLoan);
    CheckBox(kRowInterest)->setChecked(a.GraphBoldInterest);
    CheckBox(kRowRepayment)->setChecked(a.GraphBoldRepayment);
}

void GraphAttributesBox::StoreUserColors() {
    for (int i = 0; i < kUserColorCount; ++i) {
        const QColor shown = QColorDialog::customColor(i);
        const QColor loaded =
            loadedUserColors_[i].isValid() ? loadedUserColors_[i] : QColor(Qt::white);
        // Compares against white for an empty slot, because white is what the dialog was given for
        // it.
        if (shown.rgb() == loaded.rgb()) {
            continue;  // unchanged: keep the stored text, empty slots included
        }
        userColors_[i] = UserColorText(i, shown);
        // Makes the new colour the baseline, so the next call rewrites the slot only after another
        // edit.
        loadedUserColors_[i] = shown;
    }
}

void GraphAttributesBox::ShapeColorOnMouseUp(int row) {
    // Shape subtracts one and indexes without a check, so row 0 would read before the array.
    if (row < kRowFrame || row > kRowRepayment) {
        return;
    }
    ColorShape* shape = Shape(row);
    QColorDialog dialog(shape->BrushColor(), window());
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) {
        return;  // cancelled: nothing changes
    }
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid()) {
        return;
    }
    shape->SetBrushColor(chosen);
    *ColorField(attributes_, row) = RefFromColor(chosen);
    // Runs before the signal, so that a listener finds both the new attribute and the new custom
    // colours.
    StoreUserColors();
    emit AttributesChanged();
}

void GraphAttributesBox::LabelColorOnClick(int row) {
    ShapeColorOnMouseUp(row);
}

void GraphAttributesBox::CheckBoxOuterFrameVisibleOnClick(bool checked) {
    attributes_.OuterFrameVisible = checked;
    emit AttributesChanged();
}

void GraphAttributesBox::CheckBoxGraphBoldOnClick(int row, bool checked) {
    // A row without a bold flag stores nothing, yet the signal is still emitted.
    if (bool* field = BoldField(attributes_, row)) {
        *field = checked;
    }
    emit AttributesChanged();
}

void GraphAttributesBox::Retranslate(int languageIndex) {
    // The colour squares and their labels say that a click changes the colour.
    const QString colorHint = ToQString(Text(TextId::ChangeColorHint, languageIndex));
    for (int row = kRowFrame; row <= kRowRepayment; ++row) {
        Shape(row)->setToolTip(colorHint);
        Label(row)->setToolTip(colorHint);
    }
    // The bold switches of the three curves.
    const QString bold = ToQString(Text(TextId::Bold, languageIndex));
    const QString lineWidthHint = ToQString(Text(TextId::LineWidthHint, languageIndex));
    // Starts at the loan row because the first switch controls the outer frame and gets no visible
    // text here.
    for (int row = kRowLoan; row <= kRowRepayment; ++row) {
        CheckBox(row)->setText(bold);
        CheckBox(row)->setToolTip(lineWidthHint);
    }
    for (int row = kRowFrame; row <= kRowRepayment; ++row) {
        const QString caption = ToQString(CaptionOf(kLabelNames[row - 1], languageIndex));
        Shape(row)->setAccessibleName(caption);
        const QString box = ToQString(CaptionOf(kCheckBoxNames[row - 1], languageIndex));
        CheckBox(row)->setAccessibleName(caption + QStringLiteral(": ") + box);
    }
}

}  // namespace velunara
