#pragma once

#include <QStringList>

// The calls that the doubles received, in order, for tests of handler order.
using CallLog = QStringList;
