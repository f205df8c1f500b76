// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window's own texts that more than one place uses.
namespace window::texts {

inline constexpr char WindowCaption[] = "رسم دالة رياضي";
inline constexpr char StartFormula[] = "جـا(س)ـ";

// The credit strip.
inline constexpr char CreditNotice[] =
    "هذه النسخة مقدَّمة من المؤلف إلى مكتب توجيه الحاسوب، وهي ليست للبيع - 2000م";

}  // namespace window::texts
