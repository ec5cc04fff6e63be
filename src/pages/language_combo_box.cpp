// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/language_combo_box.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "widgets/resource_image.h"

// Registers the resource file of the flag pictures; it lives in a static library, whose unused
// objects the linker would otherwise drop.
static void InitLanguagePictureResources() {
    Q_INIT_RESOURCE(language_pictures);
}

namespace velunara {

std::array<QImage, 2> LoadLanguagePictures(const QString& prefix) {
    InitLanguagePictureResources();
    std::array<QImage, 2> pictures;
    for (int i = 0; i < 2; ++i) {
        QImage picture = ReadResourceImage(prefix + QString::number(i), "XPM");
        if (picture.isNull()) {
            QApplication::beep();
            continue;
        }
        pictures[static_cast<size_t>(i)] = std::move(picture);
    }
    return pictures;
}

void ComboBoxLanguageOnDrawItem(QPainter& painter, const QImage& picture, const QString& text,
                                QRect rect, const QColor& background, const QColor& textColor) {
    painter.save();
    painter.fillRect(rect, background);
    if (picture.isNull()) {
        painter.restore();
        return;
    }
    const int w = picture.width();
    const int h = picture.height();
    // Integer division of top + bottom - h, with the bottom edge exclusive.
    const int top = (rect.top() + rect.top() + rect.height() - h) / 2;

    // The colour of the bottom-left pixel stands for "transparent": it takes the background.
    QImage shown = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = shown.pixel(0, h - 1);
    const QRgb fill = background.rgba();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (line[x] == transparent) {
                line[x] = fill;
            }
        }
    }
    painter.drawImage(QPoint(rect.left() + 2, top), shown);

    rect.setLeft(rect.left() + w + 8);
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setPen(textColor);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
}

LanguageComboBox::LanguageComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setMaxVisibleItems(4);
    setItemDelegate(new LanguageItemDelegate(this));
}

void LanguageComboBox::AddLanguage(const QString& text, const QImage& picture) {
    addItem(text);
    setItemData(count() - 1, picture, kPictureRole);
}

void LanguageComboBox::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    const int index = currentIndex();
    if (index < 0) {
        return;
    }
    // The entry in the closed box is an item of the list's height, centred in the edit field.
    QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (field.height() > kItemHeight) {
        field.setTop(field.top() + (field.height() - kItemHeight) / 2);
        field.setHeight(kItemHeight);
    }
    // The closed box shows its entry in the selection colours while it has the focus.
    const bool selected = hasFocus();
    const QPalette& pal = palette();
    ComboBoxLanguageOnDrawItem(
        painter, itemData(index, kPictureRole).value<QImage>(), itemText(index), field,
        selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base),
        selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
}

void LanguageItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QPalette& pal = option.palette;
    painter->setFont(option.font);
    ComboBoxLanguageOnDrawItem(
        *painter, index.data(LanguageComboBox::kPictureRole).value<QImage>(),
        index.data(Qt::DisplayRole).toString(), option.rect,
        selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base),
        selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
}

QSize LanguageItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(LanguageComboBox::kItemHeight);
    return size;
}

}  // namespace velunara
