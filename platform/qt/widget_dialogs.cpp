// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/widget_dialogs.h"

#include "platform/qt/chinese_file_dialog.h"
#include "platform/qt/dialog_title_bar.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFont>
#include <QMessageBox>
#include <QPixmapCache>
#include <QTimer>

namespace platform {

namespace {

// Centres a dialog over its owner window. Qt's own placement centres it a guessed decoration size
// (10 x 40) off when the owner has no frame, so the dialog first places itself as it would and is
// then moved, all before it is mapped.
class CentringOverOwner final : public QObject {
public:
    CentringOverOwner(QDialog &dialog, const QWidget &owner)
        : QObject(&dialog)
        , m_owner(owner) {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Show || m_forwarding || event->spontaneous())
            return false;
        auto *dialog = static_cast<QWidget *>(watched);
        m_forwarding = true;
        QCoreApplication::sendEvent(dialog, event); // it sizes and places itself
        m_forwarding = false;
        QRect placed(QPoint(), dialog->size());
        placed.moveCenter(m_owner.geometry().center());
        // move() places the frame: the part of it that Qt knows of lies before the dialog.
        dialog->move(placed.topLeft() - (dialog->geometry().topLeft() - dialog->pos()));
        return true;
    }

private:
    const QWidget &m_owner;
    bool m_forwarding = false;
};

// A dialog: a title and a close button, never minimise or maximise buttons. Without a shown
// owner it stays above other windows, so that it is not lost behind them. Where the window system
// draws no title bar, the dialog draws its own.
void makeDialogOf(QDialog &dialog, QWidget *owner, bool drawsOwnTitleBar) {
    Qt::WindowFlags flags =
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (!owner)
        flags |= Qt::WindowStaysOnTopHint;
    dialog.setWindowFlags(flags);
    if (drawsOwnTitleBar)
        new DialogTitleBar(dialog);
    if (owner)
        new CentringOverOwner(dialog, *owner);
}

// Notes the memory before a dialog is made, and once the dialog has gone (declare it first) and
// what it left for the event loop to delete has gone too, empties the caches that it filled and
// hands what it took back to the system. The pictures of its icons and buttons stay in Qt's
// picture cache otherwise, until the next 30 s clean-up of it; the font engines of the faces that
// only its texts needed (the fallback for characters that the program's own font lacks: a whole
// CJK face, megabytes) stay in Qt's font cache for good. The windows that stay find their fonts
// again, the same ones, at their next paint.
class MemoryReturnAfterDialog final {
public:
    explicit MemoryReturnAfterDialog(const WidgetDialogs::NoteMemory &noteMemory)
        : m_returnMemory(noteMemory ? noteMemory() : nullptr) {}
    ~MemoryReturnAfterDialog() {
        QTimer::singleShot(0, [returnMemory = std::move(m_returnMemory)] {
            QPixmapCache::clear();
            QFont::cleanup();
            if (returnMemory)
                returnMemory();
        });
    }
    Q_DISABLE_COPY_MOVE(MemoryReturnAfterDialog)

private:
    std::function<void()> m_returnMemory;
};

} // namespace

bool WidgetDialogs::drawsOwnTitleBars() {
    if (!m_windowSystemDrawsTitleBars.has_value())
        m_windowSystemDrawsTitleBars =
            !m_askWindowSystemDrawsTitleBars || m_askWindowSystemDrawsTitleBars();
    return !*m_windowSystemDrawsTitleBars;
}

QWidget *WidgetDialogs::shownOwner() const {
    return m_owner && m_owner->isVisible() && !m_owner->isMinimized() ? m_owner.data() : nullptr;
}

MessageBoxAnswer WidgetDialogs::messageBox(const QString &text, MessageBoxKind kind,
                                           const QString &title) {
    const MemoryReturnAfterDialog memoryReturn(m_noteMemory);
    const bool question = kind == MessageBoxKind::YesNoQuestion;
    QWidget *owner = shownOwner();
    QMessageBox box(question ? QMessageBox::NoIcon : QMessageBox::Information, title,
                    QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
    makeDialogOf(box, owner, drawsOwnTitleBars());
    box.setTextFormat(Qt::PlainText);
    if (question) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否"));
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    }
    ++m_openBoxes;
    const int answer = run(box);
    --m_openBoxes;
    if (!question)
        return MessageBoxAnswer::Ok;
    return answer == QMessageBox::Yes ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
}

int WidgetDialogs::run(QDialog &dialog) {
    m_openDialogs.append(&dialog);
    int result = QDialog::Rejected;
    do {
        m_mappingAgain = nullptr;
        result = dialog.exec();
    } while (m_mappingAgain == &dialog);
    m_openDialogs.removeAll(&dialog);
    return result;
}

void WidgetDialogs::bringOpenDialogsToFront() {
    for (const QPointer<QDialog> &dialog : qAsConst(m_openDialogs)) {
        // One being mapped again is shown by its modal loop, once it runs again.
        if (!dialog || dialog == m_mappingAgain)
            continue;
        dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    }
}

void WidgetDialogs::mapLastDialogAgain() {
    // Only the last one: hiding a dialog ends its modal loop, and the loop of one under another
    // would end, and show the dialog again, only once the one above it has closed.
    if (m_openDialogs.isEmpty() || !m_openDialogs.constLast() ||
        !m_openDialogs.constLast()->isVisible())
        return;
    m_mappingAgain = m_openDialogs.constLast();
    m_mappingAgain->hide();
}

QString WidgetDialogs::chooseFileToOpen() {
    const MemoryReturnAfterDialog memoryReturn(m_noteMemory);
    // Qt's own dialog, so that it speaks Chinese whatever the desktop's language.
    QWidget *owner = shownOwner();
    ChineseFileDialog dialog(owner);
    makeDialogOf(dialog, owner, drawsOwnTitleBars());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (run(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        return dialog.selectedFiles().constFirst();
    return {};
}

} // namespace platform
