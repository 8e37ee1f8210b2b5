// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace platform {

// The themed look of the controls.
class Look {
public:
    enum StyleCode : int { Themed = 3 };

    Look() = default;
    virtual ~Look() = default;
    Q_DISABLE_COPY_MOVE(Look)
    virtual void apply(StyleCode styleCode) = 0;
};

} // namespace platform
