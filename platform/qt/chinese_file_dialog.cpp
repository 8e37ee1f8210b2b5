// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/chinese_file_dialog.h"

#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QIdentityProxyModel>

namespace platform {

namespace {

// The type column: Qt has no Chinese word for a folder.
class FileTypes final : public QFileIconProvider {
public:
    QString type(const QFileInfo &info) const override {
        if (info.isDir() && !info.isRoot())
            return QStringLiteral("文件夹");
        return QFileIconProvider::type(info);
    }
};

// The file list's "大小" and "修改日期" columns in the Chinese way.
class ChineseFileColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!files || role != Qt::DisplayRole)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        switch (index.column()) {
        case sizeColumn:
            if (files->isDir(file))
                return QIdentityProxyModel::data(index, role);
            return ChineseFileDialog::chinese().formattedDataSize(files->size(file));
        case dateColumn:
            return ChineseFileDialog::chinese().toString(files->lastModified(file),
                                                         QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

    // The dialog's icon provider lives here, in a child the dialog makes after its file system
    // model: children go in the order they came, so the model, whose gatherer thread asks the
    // provider until the model ends, goes first.
    QFileIconProvider *fileTypes() { return &m_fileTypes; }

private:
    FileTypes m_fileTypes;
    // QFileSystemModel's columns: name, size, type, date modified.
    static constexpr int sizeColumn = 1;
    static constexpr int dateColumn = 3;
};

} // namespace

ChineseFileDialog::ChineseFileDialog(QWidget *parent)
    : QFileDialog(parent) {
    setOption(QFileDialog::DontUseNativeDialog);
    setLocale(chinese());
    auto *columns = new ChineseFileColumns(this);
    setIconProvider(columns->fileTypes());
    setProxyModel(columns);
}

QLocale ChineseFileDialog::chinese() {
    return QLocale(QLocale::Chinese, QLocale::China);
}

} // namespace platform
