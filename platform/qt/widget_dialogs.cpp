#include "platform/qt/widget_dialogs.h"

#include "platform/qt/chinese_file_dialog.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>

namespace platform {

MessageBoxAnswer WidgetDialogs::messageBox(const QString &text, MessageBoxFlags flags,
                                           const QString &title) {
    const bool question = (flags & YesNoQuestion) != 0;
    QMessageBox box(question ? QMessageBox::NoIcon : QMessageBox::Information, title,
                    QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    if (question) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否"));
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    }
    ++m_openBoxes;
    const int answer = box.exec();
    --m_openBoxes;
    if (!question)
        return MessageBoxAnswer::Ok;
    return answer == QMessageBox::Yes ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
}

QString WidgetDialogs::chooseFileToOpen() {
    // Qt's own dialog, so that it speaks Chinese whatever the desktop's language.
    ChineseFileDialog dialog;
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace platform
