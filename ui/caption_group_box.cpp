#include "ui/caption_group_box.h"

#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace ui {

CaptionGroupBox::CaptionGroupBox(const QString &caption, const QColor &captionColour,
                                 QWidget *parent)
    : QGroupBox(caption, parent)
    , m_captionColour(captionColour) {}

void CaptionGroupBox::paintEvent(QPaintEvent *) {
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // The colour goes into this drawing's palette only, so the controls inside keep their own.
    option.textColor = m_captionColour;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        option.palette.setColor(group, QPalette::WindowText, m_captionColour);
    // The caption keeps its colour when the box is disabled only to make it display-only.
    option.state |= QStyle::State_Enabled;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

} // namespace ui
