#include "platform/qt/log.h"

namespace platform {

Q_LOGGING_CATEGORY(lcDoduvar, "doduvar")

} // namespace platform
