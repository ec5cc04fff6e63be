// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QImage>
#include <QStyledItemDelegate>
#include <array>

class QPainter;

namespace velunara {

// The two flag pictures, English (BANNER0) and German (BANNER1), from the program's resources.
// `prefix` followed by the digit names each picture. A picture that cannot be loaded sounds the
// default beep and stays empty; the caller goes on without it.
std::array<QImage, 2> LoadLanguagePictures(const QString& prefix = QStringLiteral(":/BANNER"));

// Draws one entry of the language selector into `rect`: the background in `background`, the
// picture 2 pixels from the left and centred vertically with its bottom-left pixel's colour
// replaced by the background, and the text 8 pixels right of the picture, top-aligned and clipped
// to the rest of the rectangle. Without a picture only the background is drawn.
void ComboBoxLanguageOnDrawItem(QPainter& painter, const QImage& picture, const QString& text,
                                QRect rect, const QColor& background, const QColor& textColor);

// The language selector: a drop-down list whose entries show a flag picture beside the name,
// both in the open list and in the closed box.
class LanguageComboBox : public QComboBox {
    Q_OBJECT
  public:
    // The data role under which an entry keeps its picture (a QImage).
    static constexpr int kPictureRole = Qt::UserRole + 1;
    static constexpr int kItemHeight = 18;

    explicit LanguageComboBox(QWidget* parent = nullptr);

    void AddLanguage(const QString& text, const QImage& picture);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// Draws the entries of the open list of LanguageComboBox.
class LanguageItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace velunara
