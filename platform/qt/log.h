#pragma once

#include <QLoggingCategory>

namespace platform {

// The program's log category. Only the platform layer writes to it: no handler reads a result.
Q_DECLARE_LOGGING_CATEGORY(lcDoduvar)

} // namespace platform
