#include "ui/program_icon.h"

namespace ui {

namespace {
const QString iconResource = QStringLiteral(":/ui/doduvar.ico");
}

QIcon programIcon() {
    return QIcon(iconResource);
}

QPixmap programPixmap() {
    return QPixmap(iconResource);
}

} // namespace ui
