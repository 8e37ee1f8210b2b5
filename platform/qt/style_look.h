// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/look.h"

namespace platform {

// Style code 3 is the Fusion style, so the fixed pixel layout looks the same on every desktop.
class StyleLook final : public Look {
public:
    void apply(StyleCode styleCode) override;
};

} // namespace platform
